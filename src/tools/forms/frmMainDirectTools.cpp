// The DEVICE DIRECT COMMAND tab's presets and tool launchers: the SETTINGS
// presets, the tools that open from the tab (link survey, survey wizard,
// gateway wizards, clone wizard, un-commissioning tool, sensing tool,
// info-segment editor) and the single "." to the dongle.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "survey/forms/dlgLinkScanU.h"
#include "survey/forms/dlgLocLinkQwizardU.h"
#include "tools/DirectLaunch.h"
#include "tools/forms/dlgClonewizardU.h"
#include "tools/forms/dlgGtwLogWizardU.h"
#include "tools/forms/dlgGtwPrjWizardU.h"
#include "tools/forms/dlgInfoSegmentU.h"
#include "tools/forms/dlgUncToolU.h"

namespace {

// The common refusal of the tool launchers.
bool dongleConnected() {
  // A gComPort of -1 stands for no connected dongle. Callers return at once on false, so the
  // message shown here is the only answer the user gets.
  if (gComPort != -1) return true;
  ShowError(QStringLiteral("Dongle is not connected"));
  return false;
}

void showSyncWord(TfrmMain& w, int s1, int s2, int s3) {
  // Each box index is the sync value minus one: 0x11 is 17 and selects index 16, 0x22 selects 33
  // and 0x33 selects 50. A value of 0 would give index -1, which leaves a QComboBox with nothing
  // selected.
  w.cboOtherDcSync1->setCurrentIndex(s1 - 1);
  w.cboOtherDcSync2->setCurrentIndex(s2 - 1);
  w.cboOtherDcSync3->setCurrentIndex(s3 - 1);
}

}  // namespace

void TfrmMain::wireDirectCommands() {
  // The three presets share one handler that tells them apart by pointer, so each lambda captures
  // its own button and hands it over as the sender.
  for (QPushButton* preset : {btnOtherDcSetAsCurrCfg, btnOtherDcSetDfCfg, btnOtherDcSetDfCfgDev})
    connect(preset, &QPushButton::clicked, this,
            [this, preset] { btnOtherDcSetAsCurrCfgClick(preset); });
  connect(btnOtherDcSendDot, &QPushButton::clicked, this,
          [this] { btnOtherDcSendDotClick(btnOtherDcSendDot); });
  bindAction(btnOtherDcSendDot2, [this](QObject* s) { btnOtherDcSendDotClick(s); });
  bindAction(btnOtherDcLinkSurveyWiz, [this](QObject* s) { btnOtherDcLinkSurveyWizClick(s); });
  bindAction(btnOtherDcLinkSurvey, [this](QObject* s) { btnOtherDcLinkSurveyClick(s); });
  bindAction(btnOtherSniffer, [this](QObject* s) { btnOtherSnifferClick(s); });
  bindAction(btnOtherSnifferCfg, [this](QObject* s) { btnOtherSnifferCfgClick(s); });
  bindAction(btnOtherDcClone, [this](QObject* s) { btnOtherDcCloneClick(s); });
  bindAction(btnOtherDcRestoreWiz, [this](QObject* s) { btnOtherDcRestoreWizClick(s); });
  bindAction(btnOtherDcLogWiz, [this](QObject* s) { btnOtherDcLogWizClick(s); });
  bindAction(btnUncTool, [this](QObject* s) { btnUncToolClick(s); });
  bindAction(btnOtherDcInfoSegment, [this](QObject* s) { btnOtherDcInfoSegmentClick(s); });
  bindAction(btnOtherDcInfoSegment2, [this](QObject* s) { btnOtherDcInfoSegmentClick(s); });
  wireDirectCommandBoxes();
  wireDirectOperations();
  wireDongleConsole();
}

// Fills the tab's boxes from one of two sources. The two default buttons set fixed values and
// return before the site selection is read; the third takes the sync word and channel of the
// selected configuration.
void TfrmMain::btnOtherDcSetAsCurrCfgClick(QObject* sender) {
  if (sender == btnOtherDcSetDfCfg || sender == btnOtherDcSetDfCfgDev) {
    showSyncWord(*this, 0x11, 0x22, 0x33);
    cboOtherDcChannel->setCurrentIndex(0);
    // Only this button also puts the loop address and device type boxes back to their first entry;
    // the other default button leaves them as the user set them.
    if (sender == btnOtherDcSetDfCfgDev) {
      cboOtherDcLoopAdd->setCurrentIndex(0);
      cboOtherDcVtype->setCurrentIndex(0);
    }
    return;
  }
  if (sender != btnOtherDcSetAsCurrCfg) return;
  // The source is a hook that may be unset. A default selection then goes through the same check
  // as one the hook returned.
  const SiteRadioSelection selected = gSiteRadioSource ? gSiteRadioSource() : SiteRadioSelection{};
  if (selected.areaId == -1 || selected.cfgId == -1) {
    ShowWarning(QStringLiteral("No configuration selected!"));
    return;
  }
  // The design is loaded before the sync word is looked at, so a configuration without one is
  // loaded too.
  loadDesign(selected.cfgId);
  const CfgRadioIdentity identity = ReadCfgRadioIdentity(selected);
  if (identity.syncAssigned)
    showSyncWord(*this, identity.s1, identity.s2, identity.s3);
  else
    ShowWarning(QStringLiteral("Current configuration does not have a sync word assigned."));
  // The channel is itself the box index. With n entries 0 to n - 1 are taken; otherwise the box
  // keeps its choice. This also runs after the warning about a missing sync word.
  if (identity.channel >= 0 && identity.channel < cboOtherDcChannel->count())
    cboOtherDcChannel->setCurrentIndex(identity.channel);
}

void TfrmMain::btnOtherDcLinkSurveyClick(QObject*) {
  if (!dongleConnected()) return;
  DirectTarget target;
  // On false the command ends here, before the target is used or a dialog is made.
  if (!ReadDirectCommandTarget(&target)) return;
  const LinkSurveySetup s = DirectLinkSurveySetup(target.channel);
  TdlgLinkScan dialog(this);
  dialog.Init(s.addressA, s.addressB, s.typeA, s.typeB, s.antenna, false, s.surveyChannel, s.s1,
              s.s2, s.s3, s.title, s.communicationChannel, s.powerA, s.powerB, s.remainingFlag);
  RunModal(dialog);
}

void TfrmMain::btnOtherDcLinkSurveyWizClick(QObject*) {
  if (!dongleConnected()) return;
  TdlgLocLinkQwizard wizard(this);
  RunModal(wizard);
}

void TfrmMain::btnOtherDcRestoreWizClick(QObject*) {
  if (!dongleConnected()) return;
  TdlgGtwPrjWizard wizard(this);
  RunModal(wizard);
}

void TfrmMain::btnOtherDcLogWizClick(QObject*) {
  if (!dongleConnected()) return;
  // The selected configuration can name the devices in the report.
  TdlgGtwLogWizard wizard(this, selectedCfgId());
  RunModal(wizard);
}

void TfrmMain::btnOtherDcCloneClick(QObject*) {
  if (!dongleConnected()) return;
  TdlgCloneWizard wizard(this);
  RunModal(wizard);
}

// The sync word and channel come from the tab's boxes, not from the selected configuration as in
// the report wizard.
void TfrmMain::btnUncToolClick(QObject*) {
  if (!dongleConnected()) return;
  DirectTarget target;
  if (!ReadDirectCommandTarget(&target)) return;
  RunUncToolFromTab(this, target.s1, target.s2, target.s3, target.channel);
}

// Names its own button as the sender whatever object triggered it, because the shared handler
// recognises configuration mode by that pointer.
void TfrmMain::btnOtherSnifferCfgClick(QObject*) { btnOtherSnifferClick(btnOtherSnifferCfg); }

// Opens the sensing tool with a setup from either the selected configuration or the tab's boxes.
// Both paths fill the same SensingSetup, so the dialog does not know the source.
void TfrmMain::btnOtherSnifferClick(QObject* sender) {
  if (!dongleConnected()) return;
  const SiteRadioSelection selected = gSiteRadioSource ? gSiteRadioSource() : SiteRadioSelection{};
  // All three conditions are needed. The configuration button with no area or configuration
  // selected therefore falls back to the tab's values.
  const bool cfgMode = sender == btnOtherSnifferCfg && selected.areaId != -1 && selected.cfgId != -1;
  SensingSetup setup;
  if (cfgMode) {
    setup = CfgSensingSetup(selected);
    // Once configuration mode is chosen there is no such fallback: an invalid setup ends the
    // command.
    if (!setup.valid) {
      ShowError(QStringLiteral("Configuration must be locked. Missing sync-word."));
      return;
    }
  } else {
    DirectTarget target;
    if (!ReadDirectCommandTarget(&target)) return;
    setup = TabSensingSetup(target);
  }
  auto dialog = std::make_unique<TdlgSensing>(this);
  dialog->Init(setup.channels, setup.count, setup.s1, setup.s2, setup.s3);
  RunModal(*dialog);
}

// Unlike the wizards the editor is not modal and is not destroyed on return: both buttons bring
// the same instance to the front, made on first need.
void TfrmMain::btnOtherDcInfoSegmentClick(QObject*) {
  if (!dongleConnected()) return;
  ShowInfoSegmentEditor();
}

// Does not ask for a connected dongle as the launchers do. The dot is logged first and is sent
// only if a dongle object exists.
void TfrmMain::btnOtherDcSendDotClick(QObject*) {
  memOtherDcLog->appendPlainText(Translate(QStringLiteral(".")));
  if (gDongle) gDongle->SendCommand(QByteArrayLiteral("."), false);
}
