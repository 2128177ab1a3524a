// The link-scan dialog put to work for other features: the measurement of
// the link between two design devices (the wizard's link tests), and the
// VdS tool, which alternates between the dialog and pre-commissioning runs.
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <exception>

#include "app/MainWindowGlobals.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/DeviceOperationRules.h"
#include "dongle/DongleGlobals.h"
#include "platform/Clock.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperFormat.h"
#include "design/frmHelperDesign.h"

namespace {

constexpr int kPollMs = 100;
constexpr int kSettleMs = 500;
// A run that left the Tag requested although nothing runs (no operation
// busy, no Stop button) is taken as ended otherwise after this long, so
// that the tool never waits for good.
constexpr int kIdleRunGraceMs = 10000;

const int kFactorySync[3] = {0x11, 0x22, 0x33};

QString LinkMeasurementTitle(int index1, int index2) {
  return Translate(QStringLiteral("Link quality measurement")) + QStringLiteral(" #") +
         AddressLabel(index1 + 1) + QStringLiteral(" <-> #") +
         AddressLabel(index2 + 1);
}

// One poll of the wait; not cut short by the abort flag, which a stopped
// run leaves set.
void pollWait(int ms) {
  Clock::waitMs(ms);
  QApplication::processEvents();
}

}  // namespace

bool TfrmMain::MeasureDeviceLinkQuality(int index1, int index2, int address1, int type1,
                                        int address2, int type2, int channel, int s1, int s2,
                                        int s3, int commChannel, bool& measured,
                                        QString& resultText, int& rssi, int& quality,
                                        QLabel* qualityPicture) {
  measured = false;
  quality = -1;
  rssi = -1;
  resultText.clear();
  const QString title = LinkMeasurementTitle(index1, index2);
  const bool automatic = address2 < 0;
  if (!automatic && gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  TdlgLinkScan dialog(this);
  if (automatic && qualityPicture) dialog.SetQualityImage(qualityPicture);
  dialog.Init(address1, address2, type1, type2, 0, false, channel, s1, s2, s3, title, commChannel,
              -1.0, -1.0, false);
  if (automatic) {
    measured = !dialog.AutoFailed;
    resultText = dialog.ResultText;
    if (measured) dialog.GetResult(rssi, quality);
    return true;
  }
  if (RunModal(dialog) == mrOk) {
    measured = true;
    dialog.GetResult(rssi, quality);
    return true;
  }
  return dialog.SurveyStarted;
}

void TfrmMain::wireVdsTool() {
  connect(btnVDS, &QPushButton::clicked, this, [this] { btnVDSClick(btnVDS); });
}

void TfrmMain::btnVDSClick(QObject*) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  // The button stays off while the tool runs: its waits let the window's
  // events run, and a second tool must not start inside the first.
  btnVDS->setEnabled(false);
  const auto enableAgain = qScopeGuard([this] { btnVDS->setEnabled(true); });
  if (GridRowHasData(sgAreas) && GridRowHasData(sgCfgs))
    LoadDesign(sgCfgs->cell(8, sgCfgs->row()).toInt());
  TdlgLinkScan dialog(this);
  dialog.Init(-1, 2, 1, 1, 0, false, 0, kFactorySync[0], kFactorySync[1], kFactorySync[2],
              Translate(QStringLiteral("VDS Tool")), 0, -1.0, -1.0, true);
  dialog.Tag = 0;
  RunModal(dialog);
  while (dialog.Tag > 0) {
    const int requested = VdsRunTag(dialog.Tag);
    dialog.Tag = 0;
    {
      const auto resetTag = qScopeGuard([this] { setTag(btnVDS, kVdsNone); });
      try {
        if (pcMain->activePage() != tsConfiguration) {
          pcMain->setActivePage(tsConfiguration);
          pcMainChange(pcMain);
        }
        setTag(btnVDS, requested);
        if (vdsPreCommRun)
          vdsPreCommRun(btnPreCommManual);
        else
          btnPreCommClick(btnPreCommManual);
        qint64 idleSince = -1;
        while (VdsRunLasts(gBusy, tagOf(btnVDS), btnStopPreComm->isEnabled())) {
          const bool idle = !gBusy && !btnStopPreComm->isEnabled();
          if (!idle) {
            idleSince = -1;
          } else if (idleSince < 0) {
            idleSince = Clock::nowMs();
          } else if (Clock::nowMs() - idleSince >= kIdleRunGraceMs) {
            setTag(btnVDS, kVdsEndedOtherwise);
            break;
          }
          pollWait(kPollMs);
        }
        pollWait(kSettleMs);
        dialog.AddLogLine(Translate(VdsOutcomeLine(tagOf(btnVDS))));
      } catch (const std::exception&) {
        dialog.AddLogLine(Translate(VdsOutcomeLine(kVdsEndedOtherwise)));
      }
    }
    RunModal(dialog);
  }
}
