// The wizard's form: its controls, the pages and the Next logic.
#include "commissioning/forms/dlgGtwPrecWizardU.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/dlgGtwPrecWizardHost.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "editor/forms/EditorDialog.h"
#include "survey/LocLinkQwizardSteps.h"
#include "survey/forms/DialogProgress.h"

namespace {

constexpr int kClientWidth = 860;
constexpr int kClientHeight = 600;
const char* const kPictureNames[] = {"img4", "img5", "img10", "img12", "img13"};

QPushButton* makeButton(QPushButton*& member, const char* name, const QString& caption,
                        QWidget* parent) {
  member = new QPushButton(caption, parent);
  member->setObjectName(QLatin1String(name));
  member->setAutoDefault(false);
  member->setMinimumHeight(34);
  return member;
}

}  // namespace

TdlgGtwPrecWizard::TdlgGtwPrecWizard(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgGtwPrecWizard"));
  setWindowTitle(QStringLiteral("Gateway pre-commissioning wizard"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(kClientWidth, kClientHeight);
  buildPage();
  m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  m_host = std::make_unique<PrecWizardWindowHost>(*this);

  measureLink = [](int i1, int i2, int a1, int t1, int a2, int t2, int ch, int s1, int s2, int s3,
                   int comm, bool& measured, QString& text, int& rssi, int& quality,
                   QLabel* picture) {
    if (!frmMain) return false;
    return frmMain->MeasureDeviceLinkQuality(i1, i2, a1, t1, a2, t2, ch, s1, s2, s3, comm,
                                             measured, text, rssi, quality, picture);
  };
  designDeviceCount = [] { return gDeviceCount; };

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(btnNext); });
  connect(btnSkip, &QPushButton::clicked, this, [this] { btnNextClick(btnSkip); });
  connect(btnOption1, &QPushButton::clicked, this, [this] { btnOption1Click(); });
  connect(btnOption2, &QPushButton::clicked, this, [this] { btnOption2Click(); });
  connect(btnOption3, &QPushButton::clicked, this, [this] { btnOption3Click(); });
  connect(btnCfgReport, &QPushButton::clicked, this, [this] { btnCfgReportClick(); });
  connect(btnUncTool, &QPushButton::clicked, this, [this] { btnUncToolClick(); });
  connect(btnunc2, &QPushButton::clicked, this, [this] { btnUncToolClick(); });
  connect(btnuncall, &QPushButton::clicked, this, [this] { btnuncallClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnScanStart, &QPushButton::clicked, this, [this] { btnScanStartClick(); });
  connect(btnScanStop, &QPushButton::clicked, this, [this] { btnScanStopClick(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(tmrflick, &QTimer::timeout, this, [this] { tmrflickTimer(); });
  connect(tmrunc, &QTimer::timeout, this, [this] { ++tmruncTag; });
  connect(sglinks, &StringGrid::doubleClicked, this, [this] { sglinksDblClick(); });
  connect(sglinks, &StringGrid::rowSelected, this, [this](int) { placeSurveyIcon(); });

  FormCreate();
  Step = 1;
  ShowStep();
  setControlsForStep();
}

TdlgGtwPrecWizard::~TdlgGtwPrecWizard() = default;

void TdlgGtwPrecWizard::buildPage() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(12, 10, 12, 10);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);

  // Left: the picture, the step, the method buttons, report and tool.
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  img = new QLabel(this);
  img->setObjectName(QStringLiteral("img"));
  img->setFixedSize(kWizardPictureWidth, kWizardPictureHeight);
  img->setAlignment(Qt::AlignCenter);
  img->setWordWrap(true);
  left->addWidget(img);
  for (const char* name : kPictureNames) {
    auto* holder = new QLabel(this);
    holder->setObjectName(QLatin1String(name));
    holder->setVisible(false);
    const QImage image = LoadWizardPictureFile(PrecPictureFile(QLatin1String(name)));
    if (!image.isNull()) holder->setPixmap(QPixmap::fromImage(image));
    pictures.append(holder);
  }
  lblStep = new QLabel(this);
  lblStep->setObjectName(QStringLiteral("lblStep"));
  QFont stepFont = lblStep->font();
  stepFont.setBold(true);
  lblStep->setFont(stepFont);
  left->addWidget(lblStep);
  auto* methods = new QHBoxLayout;
  for (QPushButton** b : {&btnOption1, &btnOption2, &btnOption3}) {
    const char* name = b == &btnOption1 ? "btnOption1" : b == &btnOption2 ? "btnOption2" : "btnOption3";
    methods->addWidget(makeButton(*b, name, QString(), this));
    (*b)->setMinimumSize(90, 40);
  }
  left->addLayout(methods);
  left->addStretch(1);
  // The report and tool buttons, with the blank panel that covers them on
  // the first pages.
  auto* tools = new QWidget(this);
  tools->setObjectName(QStringLiteral("pnlTools"));
  tools->setFixedSize(kWizardPictureWidth, 40);
  makeButton(btnCfgReport, "btnCfgReport", QStringLiteral("REPORT"), tools);
  btnCfgReport->setToolTip(QStringLiteral("Open report of current configuration"));
  btnCfgReport->setGeometry(0, 3, 150, 34);
  makeButton(btnUncTool, "btnUncTool", QStringLiteral("TOOL"), tools);
  btnUncTool->setToolTip(QStringLiteral("Un-commissioning tool"));
  btnUncTool->setGeometry(160, 3, 150, 34);
  btnUncTool->setVisible(false);
  Panel33 = new QWidget(tools);
  Panel33->setObjectName(QStringLiteral("Panel33"));
  Panel33->setGeometry(0, 0, kWizardPictureWidth, 40);
  Panel33->setAutoFillBackground(true);
  Panel33->raise();
  left->addWidget(tools);

  // Right: the page text with the panels that some pages add.
  auto* right = new QGridLayout;
  top->addLayout(right, 1);
  memNotes = new QPlainTextEdit(this);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setReadOnly(true);
  memNotes->setFrameShape(QFrame::NoFrame);
  right->addWidget(memNotes, 0, 0);
  right->setRowStretch(0, 1);
  makeButton(btnunc2, "btnunc2", QStringLiteral("Un-commissioning tool"), memNotes);
  btnunc2->setGeometry(120, 74, 240, 44);
  btnunc2->setVisible(false);
  pnlautounc = new QWidget(this);
  pnlautounc->setObjectName(QStringLiteral("pnlautounc"));
  buildOldNetworkPanel(pnlautounc);
  right->addWidget(pnlautounc, 1, 0);
  pnluncall = new QWidget(this);
  pnluncall->setObjectName(QStringLiteral("pnluncall"));
  auto* uncLayout = new QVBoxLayout(pnluncall);
  uncLayout->setContentsMargins(0, 0, 0, 0);
  memuncall = new QPlainTextEdit(pnluncall);
  memuncall->setObjectName(QStringLiteral("memuncall"));
  memuncall->setReadOnly(true);
  uncLayout->addWidget(memuncall);
  pnluncall->setVisible(false);
  pnluncall->setAutoFillBackground(true);
  right->addWidget(pnluncall, 1, 0);  // over the old network's fields
  makeButton(btnuncall, "btnuncall", QStringLiteral("Un-commission all nodes"), this);
  btnuncall->setVisible(false);
  right->addWidget(btnuncall, 2, 0);
  auto* links = new QWidget(this);
  links->setObjectName(QStringLiteral("pnlLinks"));
  buildLinkControls(links);
  right->addWidget(links, 3, 0);

  // Bottom: progress, CLOSE, Skip and Next.
  auto* progress = new QHBoxLayout;
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setRange(0, 100);
  pbOperation->setTextVisible(false);
  pbOperation->setValue(0);
  progress->addWidget(lblProgress, 1);
  progress->addWidget(pbOperation, 1);
  root->addLayout(progress);
  auto* buttons = new QHBoxLayout;
  makeButton(btnOk, "btnOk", QStringLiteral("CLOSE"), this);
  btnOk->setMinimumWidth(110);
  makeButton(btnSkip, "btnSkip", QStringLiteral("SKIP"), this);
  btnSkip->setToolTip(QStringLiteral("Next step (SKIP dongle operation)"));
  btnSkip->setVisible(false);
  btnNext = new QPushButton(this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  FormBuilder::styleGlyphButton(btnNext, QString(), QStringLiteral("Next step"),
                                style()->standardIcon(QStyle::SP_ArrowForward));
  btnNext->setMinimumSize(64, 34);
  btnNext->setAutoDefault(false);
  buttons->addWidget(btnOk);
  buttons->addSpacing(20);
  buildLinkButtons(buttons);
  buttons->addStretch(1);
  buttons->addWidget(btnSkip);
  buttons->addWidget(btnNext);
  root->addLayout(buttons);

  tmrunc = new QTimer(this);
  tmrunc->setObjectName(QStringLiteral("tmrunc"));
  tmrflick = new QTimer(this);
  tmrflick->setObjectName(QStringLiteral("tmrflick"));
  tmrflick->setInterval(100);
}

void TdlgGtwPrecWizard::buildOldNetworkPanel(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 4, 0, 4);
  const auto box = [panel](QComboBox*& member, const char* name, int first, int last, bool hex) {
    member = new QComboBox(panel);
    member->setObjectName(QLatin1String(name));
    for (int v = first; v <= last; ++v)
      member->addItem(hex ? QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper()
                          : QString::number(v));
    member->setCurrentIndex(-1);
    member->setFixedWidth(hex ? 64 : 60);
    return member;
  };
  const auto label = [panel](const char* text) { return FormBuilder::fieldLabel(QLatin1String(text), panel); };
  grid->addWidget(label("Sync word:"), 0, 0);
  auto* sync = new QHBoxLayout;
  sync->addWidget(box(cboOtherDcSync1, "cboOtherDcSync1", 1, kSyncItems, true));
  sync->addWidget(box(cboOtherDcSync2, "cboOtherDcSync2", 1, kSyncItems, true));
  sync->addWidget(box(cboOtherDcSync3, "cboOtherDcSync3", 1, kSyncItems, true));
  sync->addStretch(1);
  grid->addLayout(sync, 0, 1);
  grid->addWidget(label("Channels:"), 1, 0);
  auto* channels = new QHBoxLayout;
  channels->addWidget(box(cboOtherDcChannel, "cboOtherDcChannel", 1, kChannelItems, false));
  channels->addWidget(box(cboOtherDcChannel2, "cboOtherDcChannel2", 1, kChannelItems, false));
  const auto wrapped = [&](QWidget*& holder, const char* name, QComboBox*& member, const char* boxName) {
    holder = new QWidget(panel);
    holder->setObjectName(QLatin1String(name));
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box(member, boxName, 1, kChannelItems, false));
    channels->addWidget(holder);
  };
  wrapped(Panel17, "Panel17", cboOtherDcChannel3, "cboOtherDcChannel3");
  wrapped(Panel23, "Panel23", cboOtherDcChannel4, "cboOtherDcChannel4");
  wrapped(Panel28, "Panel28", cboOtherDcChannel5, "cboOtherDcChannel5");
  channels->addStretch(1);
  grid->addLayout(channels, 1, 1);
  grid->addWidget(label("Gateway address:"), 2, 0);
  grid->addWidget(box(cboOtherDcGtwLoopAdd, "cboOtherDcGtwLoopAdd", 1, kAddressItems, false), 2, 1,
                  Qt::AlignLeft);
  grid->addWidget(label("Backup node address:"), 3, 0);
  grid->addWidget(box(cboOtherDcBkLoopAdd, "cboOtherDcBkLoopAdd", 1, kAddressItems, false), 3, 1,
                  Qt::AlignLeft);
  grid->addWidget(label("Backup node type:"), 4, 0);
  cboOtherTypes = new QComboBox(panel);
  cboOtherTypes->setObjectName(QStringLiteral("cboOtherTypes"));
  cboOtherTypes->setMinimumWidth(200);
  grid->addWidget(cboOtherTypes, 4, 1, Qt::AlignLeft);
  panel->setVisible(false);
}

void TdlgGtwPrecWizard::FormCreate() {
  TfrmHelper::StyleForm(this);
  ::TranslateComponents(this, nullptr);
  QPalette palette = memNotes->palette();
  palette.setColor(QPalette::Base, this->palette().color(QPalette::Window));
  memNotes->setPalette(palette);
  QPalette step = lblStep->palette();
  step.setColor(QPalette::WindowText, QColor(0, 0, 255));
  lblStep->setPalette(step);
}

QList<QComboBox*> TdlgGtwPrecWizard::oldNetworkBoxes() const {
  return {cboOtherDcSync1,    cboOtherDcSync2,    cboOtherDcSync3,     cboOtherDcChannel,
          cboOtherDcChannel2, cboOtherDcChannel3, cboOtherDcChannel4,  cboOtherDcChannel5,
          cboOtherDcGtwLoopAdd, cboOtherDcBkLoopAdd, cboOtherTypes};
}

OldNetworkFields TdlgGtwPrecWizard::oldNetworkFields() const {
  OldNetworkFields f;
  const QList<QComboBox*> boxes = oldNetworkBoxes();
  for (int i = 0; i < 3; ++i) f.sync[i] = boxes.at(i)->currentIndex();
  for (int i = 0; i < 5; ++i) f.channel[i] = boxes.at(3 + i)->currentIndex();
  f.gateway = cboOtherDcGtwLoopAdd->currentIndex();
  f.backup = cboOtherDcBkLoopAdd->currentIndex();
  f.type = cboOtherTypes->currentIndex();
  return f;
}

OldNetwork TdlgGtwPrecWizard::oldNetwork() const {
  return OldNetworkValues(oldNetworkFields(), m_offeredTypes);
}

void TdlgGtwPrecWizard::clearOldNetwork() {
  for (QComboBox* b : oldNetworkBoxes()) b->setCurrentIndex(-1);
}

void TdlgGtwPrecWizard::Init(int gatewayAddress) {
  PrecConfiguration cfg;
  int channel = 0;
  if (frmMain) {
    const StringGrid* grid = frmMain->sgCfgs;
    const int row = grid->row();
    cfg.channel = grid->cell(0, row).toInt();
    cfg.backupChannels = grid->cell(1, row).toInt();
    for (int k = 0; k < 3; ++k) cfg.sync[k] = grid->cell(3 + k, row).toInt();
    channel = frmMain->edtCfgChannel->text().toInt();
  }
  Init(gatewayAddress, cfg, channel);
}

void TdlgGtwPrecWizard::Init(int gatewayAddress, const PrecConfiguration& given, int cfgChannel) {
  GatewayAddress = gatewayAddress;
  StartPreCommissioning = false;
  FreshInstallation = true;
  UncommissionAll = false;
  CfgChannel = cfgChannel;
  fillLinkGrid();

  PrecConfiguration cfg = given;
  cfg.gatewayAddress = gDeviceCount > 0 ? gDevAddress[0] : 0;
  const int backup = TfrmHelper::DeviceIndexBySlot(1);
  if (backup >= 0) {
    cfg.backupAddress = gDevAddress[backup];
    cfg.backupType = gDevType[backup];
  }
  m_offeredTypes.clear();
  cboOtherTypes->clear();
  for (int i = 0; i < gOfferedTypeCount && i < kPaletteSize; ++i) {
    const int type = gOfferedTypes[i];
    if (type < 0 || type >= kDeviceTypeCount) continue;
    m_offeredTypes.append(type);
    cboOtherTypes->addItem(TfrmHelper::DeviceTypeName(type));
  }
  const OldNetworkFields f = OldNetworkFromConfiguration(cfg, m_offeredTypes);
  const QList<QComboBox*> boxes = oldNetworkBoxes();
  for (int i = 0; i < 3; ++i) boxes.at(i)->setCurrentIndex(f.sync[i]);
  for (int i = 0; i < 5; ++i) boxes.at(3 + i)->setCurrentIndex(f.channel[i]);
  cboOtherDcGtwLoopAdd->setCurrentIndex(f.gateway);
  cboOtherDcBkLoopAdd->setCurrentIndex(f.backup);
  cboOtherTypes->setCurrentIndex(f.type);
  Panel17->setVisible(cfgVDSVER);
  Panel23->setVisible(cfgVDSVER);
  Panel28->setVisible(cfgVDSVER);
  ShowStep();
}

void TdlgGtwPrecWizard::GetResult(bool& startPreCommissioning) const {
  startPreCommissioning = StartPreCommissioning;
}

void TdlgGtwPrecWizard::ShowStep() {
  memNotes->setPlainText(PrecStepText(Step, UncommissionAll, cfgCOCDIW, GatewayAddress));
  const QString name = PrecStepPicture(Step);
  const QLabel* holder = nullptr;
  for (const QLabel* p : pictures)
    if (p->objectName() == name) holder = p;
  if (holder && !holder->pixmap().isNull()) {
    img->setPixmap(holder->pixmap());
  } else {
    // A missing picture file costs the picture, never the step.
    img->setText(Translate(QStringLiteral("Picture not found:")) + QLatin1Char(' ') +
                 PrecPictureFile(name));
  }
  lblStep->setText(PrecStepLabel(Step, UncommissionAll));
  if (PrecControlsFor(Step, UncommissionAll).uncToolLarge) placeLargeToolButton();
  if (Step == 1) {
    btnNext->setVisible(false);
    btnOption1->setText(QStringLiteral("[ A ]"));
    btnOption2->setText(QStringLiteral("[ B ]"));
    btnOption3->setText(QStringLiteral("[ C ]"));
    for (QPushButton* b : {btnOption1, btnOption2, btnOption3}) b->setVisible(true);
  }
}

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
  const QPoint origin = memNotes->viewport()->mapTo(memNotes, QPoint(0, 0));
  const int height = qMin(40, qMax(24, gapBottom - gapTop - 8));
  btnunc2->setGeometry((memNotes->width() - 240) / 2, origin.y() + (gapTop + gapBottom - height) / 2,
                       240, height);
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
    layout()->activate();
    fitQualityColumn();
  }
  btnScanStart->setVisible(c.links);
  btnClear->setVisible(c.links);
  btnScanStop->setVisible(false);
  Panel33->setVisible(c.cover);
  btnUncTool->setVisible(c.uncTool);
  btnunc2->setVisible(c.uncToolLarge);
  btnuncall->setVisible(c.uncAll);
}

void TdlgGtwPrecWizard::btnNextClick(QObject* sender) {
  const bool skip = sender != nullptr && sender == btnSkip;
  if (Step == 3 && !OldNetworkComplete(oldNetworkFields(), cfgVDSVER)) {
    frmHelper->ShowWarning(QStringLiteral(
        "You should select the SYNC WORD, CHANNELS, ADDRESSES of gateway and backup node of the "
        "old network."));
    return;
  }
  if (skip && frmHelper->AskYesNo(QStringLiteral("Are you sure to skip the dongle operation?")) !=
                  mrYes)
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
        StartPreCommissioning = true;
        close();
        return;
      case PrecOperation::None:
        break;
    }
  }
  Step = PrecNextStep(Step, skip ? PrecButton::Skip : PrecButton::Next, FreshInstallation,
                      cfgSKS13GPW);
  setControlsForStep();
  ShowStep();
}

void TdlgGtwPrecWizard::chooseMethod(int option) {
  if (Step != 1) return;
  const PrecMethodChoice m = PrecMethod(option, cfgCOCDIW);
  FreshInstallation = m.freshInstallation;
  UncommissionAll = m.uncommissionAll;
  Step = m.step;
  if (m.clearOldNetwork) clearOldNetwork();
  for (QPushButton* b : {btnOption1, btnOption2, btnOption3}) b->setVisible(false);
  btnNext->setVisible(!m.uncommissionAll);
  if (m.uncommissionAll) btnSkip->setVisible(false);
  btnNextClick(nullptr);
}

void TdlgGtwPrecWizard::btnOption1Click() { chooseMethod(1); }
void TdlgGtwPrecWizard::btnOption2Click() { chooseMethod(2); }
void TdlgGtwPrecWizard::btnOption3Click() { chooseMethod(3); }

void TdlgGtwPrecWizard::EnableControls(bool enabled) {
  for (QWidget* w : {static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnSkip),
                     static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnUncTool),
                     static_cast<QWidget*>(btnCfgReport), static_cast<QWidget*>(sglinks),
                     static_cast<QWidget*>(btnClear)})
    w->setEnabled(enabled);
  for (QComboBox* b : oldNetworkBoxes()) b->setEnabled(enabled);
}

void TdlgGtwPrecWizard::btnOkClick() { close(); }

bool TdlgGtwPrecWizard::FormCloseQuery() const { return btnOk->isEnabled(); }

void TdlgGtwPrecWizard::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
  done(QDialog::Accepted);
}

void TdlgGtwPrecWizard::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

bool OpenGtwPrecWizard(QWidget* owner, int gatewayAddress) {
  if (gComPort == -1) {
    frmHelper->ShowError(QStringLiteral("Dongle is not connected"));
    return false;
  }
  TdlgGtwPrecWizard wizard(owner);
  wizard.Init(gatewayAddress);
  RunModal(wizard);
  bool start = false;
  wizard.GetResult(start);
  return start;
}
