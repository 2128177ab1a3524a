// The wizard's pages, the old network's fields, the Next logic and closing.
#include "commissioning/forms/dlgGtwPrecWizardU.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/dlgGtwPrecWizardHost.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

constexpr int kClientWidth = 860;
constexpr int kClientHeight = 600;

}  // namespace

TdlgGtwPrecWizard::TdlgGtwPrecWizard(QWidget* owner)
    : WizardFrame(owner, QStringLiteral("dlgGtwPrecWizard"),
                  QStringLiteral("Gateway pre-commissioning wizard"),
                  QSize(kClientWidth, kClientHeight), PrecPictureFile) {
  buildPage();
  m_host = std::make_unique<PrecWizardWindowHost>(*this);

  // Held as a replaceable callable that forwards to the main window by default. Without a main
  // window it reports false, and measureRow then leaves the grid unchanged.
  measureLink = [](int i1, int i2, int a1, int t1, int a2, int t2, int ch, int s1, int s2, int s3,
                   int comm, bool& measured, QString& text, int& rssi, int& quality,
                   QLabel* picture) {
    if (!frmMain) return false;
    return frmMain->MeasureDeviceLinkQuality(i1, i2, a1, t1, a2, t2, ch, s1, s2, s3, comm, measured,
                                             text, rssi, quality, picture);
  };
  designDeviceCount = [] { return gDeviceCount; };

  // Next and SKIP share one handler, which recognises SKIP by the pointer passed in.
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(btnNext); });
  connect(btnSkip, &QPushButton::clicked, this, [this] { btnNextClick(btnSkip); });
  connect(btnOption1, &QPushButton::clicked, this, [this] { btnOption1Click(); });
  connect(btnOption2, &QPushButton::clicked, this, [this] { btnOption2Click(); });
  connect(btnOption3, &QPushButton::clicked, this, [this] { btnOption3Click(); });
  connect(btnCfgReport, &QPushButton::clicked, this, [this] { btnCfgReportClick(); });
  connect(btnUncTool, &QPushButton::clicked, this, [this] { btnUncToolClick(); });
  connect(btnunc2, &QPushButton::clicked, this, [this] { btnUncToolClick(); });
  connect(btnuncall, &QPushButton::clicked, this, [this] { btnuncallClick(); });
  connect(btnScanStart, &QPushButton::clicked, this, [this] { btnScanStartClick(); });
  // STOP acts as it goes down: a series must not run on while the button is
  // held or its release comes late (a slow click, a touchpad's tap).
  connect(btnScanStop, &QPushButton::pressed, this, [this] { btnScanStopClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(tmrflick, &ProgramTimer::timeout, this, [this] { tmrflickTimer(); });
  connect(tmrunc, &ProgramTimer::timeout, this, [this] { ++tmruncTag; });
  connect(sglinks, &StringGrid::doubleClicked, this, [this] { sglinksDblClick(); });
  // Moves the icon as soon as the row changes, including when a running series selects the next
  // link.
  connect(sglinks, &StringGrid::rowSelected, this, [this](int) { placeSurveyIcon(); });

  FormCreate();
  Step = 1;
  ShowStep();
  setControlsForStep();
}

TdlgGtwPrecWizard::~TdlgGtwPrecWizard() = default;

// The order matters: oldNetworkFields and Init address the sync boxes as positions 0 to 2 and the
// channel boxes as 3 to 7. A new box must not shift them.
QList<QComboBox*> TdlgGtwPrecWizard::oldNetworkBoxes() const {
  return {cboOtherDcSync1,      cboOtherDcSync2,     cboOtherDcSync3,    cboOtherDcChannel,
          cboOtherDcChannel2,   cboOtherDcChannel3,  cboOtherDcChannel4, cboOtherDcChannel5,
          cboOtherDcGtwLoopAdd, cboOtherDcBkLoopAdd, cboOtherTypes};
}

// Collects list positions, not values; -1 stands for a box without a choice.
OldNetworkFields TdlgGtwPrecWizard::oldNetworkFields() const {
  OldNetworkFields f;
  const QList<QComboBox*> boxes = oldNetworkBoxes();
  for (int i = 0; i < 3; ++i) f.sync[i] = boxes.at(i)->currentIndex();
  // With i = 4 this reads position 7, cboOtherDcChannel5.
  for (int i = 0; i < 5; ++i) f.channel[i] = boxes.at(3 + i)->currentIndex();
  f.gateway = cboOtherDcGtwLoopAdd->currentIndex();
  f.backup = cboOtherDcBkLoopAdd->currentIndex();
  f.type = cboOtherTypes->currentIndex();
  return f;
}

OldNetwork TdlgGtwPrecWizard::oldNetwork() const {
  // The type box only yields a position in the offered list, so m_offeredTypes is needed to turn
  // it back into a device type.
  return OldNetworkValues(oldNetworkFields(), m_offeredTypes);
}

void TdlgGtwPrecWizard::clearOldNetwork() {
  for (QComboBox* b : oldNetworkBoxes()) b->setCurrentIndex(-1);
}

// Takes the configuration from the selected row of the main window's grid and passes it to the
// full Init. Without a main window the defaults and channel 0 are used.
void TdlgGtwPrecWizard::Init(int gatewayAddress) {
  PrecConfiguration cfg;
  int channel = 0;
  if (frmMain) {
    const StringGrid* grid = frmMain->sgCfgs;
    const int row = grid->row();
    cfg.channel = grid->cell(0, row).toInt();
    cfg.backupChannels = grid->cell(1, row).toInt();
    // The sync word is in columns 3 to 5. Text that is not a number becomes 0.
    for (int k = 0; k < 3; ++k) cfg.sync[k] = grid->cell(3 + k, row).toInt();
    channel = frmMain->edtCfgChannel->text().toInt();
  }
  Init(gatewayAddress, cfg, channel);
}

// Resets the wizard's choices and results, refills the link grid and presets the old network's
// fields from the given configuration. The gateway and backup addresses are taken from the design
// instead, where the design has those devices.
void TdlgGtwPrecWizard::Init(int gatewayAddress, const PrecConfiguration& given, int cfgChannel) {
  GatewayAddress = gatewayAddress;
  StartPreCommissioning = false;
  FreshInstallation = true;
  UncommissionAll = false;
  CfgChannel = cfgChannel;
  fillLinkGrid();

  PrecConfiguration cfg = given;
  // Entry 0 of the device table serves as the gateway; an empty design gives address 0.
  cfg.gatewayAddress = gDeviceCount > 0 ? gDevAddress[0] : 0;
  const int backup = DeviceIndexBySlot(1);
  if (backup >= 0) {
    cfg.backupAddress = gDevAddress[backup];
    cfg.backupType = gDevType[backup];
  }
  m_offeredTypes.clear();
  cboOtherTypes->clear();
  // Bounded by the palette size as well as the count, so a larger count cannot run past that
  // limit.
  for (int i = 0; i < gOfferedTypeCount && i < kPaletteSize; ++i) {
    const int type = gOfferedTypes[i];
    // Types outside the table are left out of both m_offeredTypes and the combo box, which keeps
    // their positions equal. Offered types 5, -1 and 9 become entries 0 and 1, standing for 5 and
    // 9.
    if (type < 0 || type >= kDeviceTypeCount) continue;
    m_offeredTypes.append(type);
    cboOtherTypes->addItem(DeviceTypeName(type));
  }
  const OldNetworkFields f = OldNetworkFromConfiguration(cfg, m_offeredTypes);
  const QList<QComboBox*> boxes = oldNetworkBoxes();
  for (int i = 0; i < 3; ++i) boxes.at(i)->setCurrentIndex(f.sync[i]);
  for (int i = 0; i < 5; ++i) boxes.at(3 + i)->setCurrentIndex(f.channel[i]);
  cboOtherDcGtwLoopAdd->setCurrentIndex(f.gateway);
  cboOtherDcBkLoopAdd->setCurrentIndex(f.backup);
  cboOtherTypes->setCurrentIndex(f.type);
  // The same flag goes to OldNetworkComplete in btnNextClick, so the fields shown and the check
  // made there depend on one setting.
  Panel17->setVisible(cfgVDSVER);
  Panel23->setVisible(cfgVDSVER);
  Panel28->setVisible(cfgVDSVER);
  // The constructor has already shown the page, but without this gateway address, which goes into
  // the text.
  ShowStep();
}

void TdlgGtwPrecWizard::GetResult(bool& startPreCommissioning) const {
  startPreCommissioning = StartPreCommissioning;
}

void TdlgGtwPrecWizard::ShowStep() {
  memNotes->setPlainText(PrecStepText(Step, UncommissionAll, cfgCOCDIW, GatewayAddress));
  showStepPicture(PrecStepPicture(Step));
  lblStep->setText(PrecStepLabel(Step, UncommissionAll));
  // Comes after the text is set, because the button's place is measured from the text's
  // paragraphs.
  if (PrecControlsFor(Step, UncommissionAll).uncToolLarge) placeLargeToolButton();
  // Step 1 offers the three methods instead of Next. setControlsForStep leaves these buttons alone
  // on that step, so both functions are needed for a complete page.
  if (Step == 1) {
    btnNext->setVisible(false);
    btnOption1->setText(QStringLiteral("[ A ]"));
    btnOption2->setText(QStringLiteral("[ B ]"));
    btnOption3->setText(QStringLiteral("[ C ]"));
    for (QPushButton* b : {btnOption1, btnOption2, btnOption3}) b->setVisible(true);
  }
}

// Fits the button between the first paragraph and the next one that is not blank. If no such
// paragraph follows, the button keeps its last position.
void TdlgGtwPrecWizard::placeLargeToolButton() {
  // The page text leaves blank lines after its first paragraph for the button.
  const QTextBlock first = memNotes->document()->firstBlock();
  QTextBlock next = first.next();
  while (next.isValid() && next.text().trimmed().isEmpty()) next = next.next();
  if (!next.isValid()) return;
  QTextCursor end(first);
  end.movePosition(QTextCursor::EndOfBlock);
  const int gapTop = memNotes->cursorRect(end).bottom();
  const int gapBottom = memNotes->cursorRect(QTextCursor(next)).top();
  // Cursor rectangles are in viewport coordinates, while the button is a child of memNotes itself,
  // so the viewport's offset is added.
  const QPoint origin = memNotes->viewport()->mapTo(memNotes, QPoint(0, 0));
  // Leaves 8 pixels of air within limits of 24 and 40: a gap of 40 gives a height of 32, a gap of
  // 60 gives 40 and a gap of 20 still gives 24.
  const int height = qMin(40, qMax(24, gapBottom - gapTop - 8));
  btnunc2->setGeometry((memNotes->width() - 240) / 2,
                       origin.y() + (gapTop + gapBottom - height) / 2, 240, height);
}

void TdlgGtwPrecWizard::setControlsForStep() {
  const PrecPageControls c = PrecControlsFor(Step, UncommissionAll);
  if (Step != 1) {
    btnNext->setVisible(c.next);
    for (QPushButton* b : {btnOption1, btnOption2, btnOption3}) b->setVisible(false);
  }
  btnSkip->setVisible(c.skip);
  pnlautounc->setVisible(c.oldNetwork);
  sglinks->parentWidget()->setVisible(c.links);
  if (c.links) {
    // The grid may only just have become visible. Activating the layout first gives its viewport
    // the current width, from which the quality column is computed.
    layout()->activate();
    fitQualityColumn();
  }
  btnScanStart->setVisible(c.links);
  btnClear->setVisible(c.links);
  // STOP never shows merely because a page opens; a running operation brings it up.
  btnScanStop->setVisible(false);
  Panel33->setVisible(c.cover);
  btnUncTool->setVisible(c.uncTool);
  btnunc2->setVisible(c.uncToolLarge);
  btnuncall->setVisible(c.uncAll);
}

// Checks the page, runs its dongle operation unless skipped and only then moves on. Each early
// return leaves Step as it was, so the user stays on the page and can try again.
void TdlgGtwPrecWizard::btnNextClick(QObject* sender) {
  const bool skip = sender != nullptr && sender == btnSkip;
  // Applies to SKIP as well, since it is tested before the two buttons are treated differently.
  if (Step == 3 && !OldNetworkComplete(oldNetworkFields(), cfgVDSVER)) {
    ShowWarning(QStringLiteral(
        "You should select the SYNC WORD, CHANNELS, ADDRESSES of gateway and backup node of the "
        "old network."));
    return;
  }
  if (skip &&
      AskYesNo(QStringLiteral("Are you sure to skip the dongle operation?")) != mrYes)
    return;
  if (!skip) {
    switch (PrecStepOperation(Step)) {
      case PrecOperation::AutoUncommission:
        if (!AutoUncommission(false)) return;
        break;
      case PrecOperation::UncommissionGateway:
        if (!UncommissionAtAddressZero(kTypeGateway)) return;
        break;
      case PrecOperation::UncommissionEither:
        if (!UncommissionAtAddressZero(-1)) return;
        break;
      case PrecOperation::StartPreCommissioning:
        // Only records the wish and closes. The caller reads it through GetResult once the modal
        // loop has ended.
        StartPreCommissioning = true;
        close();
        return;
      case PrecOperation::None:
        break;
    }
  }
  // The next page depends on how this one was left and on the method chosen at step 1, not just on
  // the step number.
  Step = PrecNextStep(Step, skip ? PrecButton::Skip : PrecButton::Next, FreshInstallation,
                      cfgSKS13GPW);
  setControlsForStep();
  ShowStep();
}

// Stores the chosen method and then takes the normal Next path. m.step is therefore the step to
// advance from, and the page shown is the one PrecNextStep gives for it.
void TdlgGtwPrecWizard::chooseMethod(int option) {
  if (Step != 1) return;
  const PrecMethodChoice m = PrecMethod(option, cfgCOCDIW);
  FreshInstallation = m.freshInstallation;
  UncommissionAll = m.uncommissionAll;
  Step = m.step;
  // Drops the values Init preset from the current configuration, so the old network's fields must
  // be chosen anew.
  if (m.clearOldNetwork) clearOldNetwork();
  for (QPushButton* b : {btnOption1, btnOption2, btnOption3}) b->setVisible(false);
  btnNext->setVisible(!m.uncommissionAll);
  if (m.uncommissionAll) btnSkip->setVisible(false);
  // A null sender is not SKIP, so no confirmation is asked.
  btnNextClick(nullptr);
}

void TdlgGtwPrecWizard::btnOption1Click() { chooseMethod(1); }
void TdlgGtwPrecWizard::btnOption2Click() { chooseMethod(2); }
void TdlgGtwPrecWizard::btnOption3Click() { chooseMethod(3); }

// Locks paging, closing and the fields during an operation. STOP is deliberately absent from the
// list, because a running link series can be ended early only through it.
void TdlgGtwPrecWizard::EnableControls(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnSkip),
                     static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnUncTool),
                     static_cast<QWidget*>(btnCfgReport), static_cast<QWidget*>(sglinks),
                     static_cast<QWidget*>(btnClear)})
    w->setEnabled(enabled);
  for (QComboBox* b : oldNetworkBoxes()) b->setEnabled(enabled);
}

// Runs the wizard modally and returns true only if the user reached the step that starts
// pre-commissioning. A missing dongle and a wizard closed early both give false.
bool OpenGtwPrecWizard(QWidget* owner, int gatewayAddress) {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  TdlgGtwPrecWizard wizard(owner);
  wizard.Init(gatewayAddress);
  RunModal(wizard);
  bool start = false;
  wizard.GetResult(start);
  return start;
}
