/*
 * Builds a dialog with fixed coordinates, cuts it to fit the device type, and turns the clicked
 * button and the field values into one ManualChoice. The constructor lays everything out for the
 * gateway; Setup must follow once, before the dialog is shown, because it fills in the values,
 * moves the lower parts up for other types and records the height the advanced panel's toggle
 * works from. Clicks meet in actionClick, which stores the action and ends the dialog, and
 * GetChoice then reads that action and the controls. The radio group's handler keeps the channel
 * and sync lists, and the gateway's options, in step with the chosen settings.
 */
#include "commissioning/forms/dlgManDownloadDeviceU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "app/forms/Controls.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "commissioning/DeviceOperationRules.h"
#include "commissioning/forms/RadioGroup.h"
#include "design/DeviceTypes.h"
#include "app/forms/frmHelperStyle.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 539;
// The commissioning buttons' band, missing from a non-gateway device's form.
constexpr int kCommissioningBand = 139;
// The advanced panel's height, taken off when it is closed.
constexpr int kAdvancedHeight = 220;
// These tops are for the gateway's form. The button row starts at 267 and is 50 high, so it ends
// at 317, just above the advanced panel at 539 - 220 = 319.
constexpr int kSeparatorTop = 263;
constexpr int kButtonRowTop = 267;
constexpr int kAdvancedTop = kHeight - kAdvancedHeight;

// The parent owns the button. The caption is given in English; the constructor translates the
// finished form at its end.
QPushButton* actionButton(QWidget* parent, const char* name, const char* caption,
                          const QRect& geometry) {
  auto* button = new QPushButton(QLatin1String(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  button->setStyleSheet(QStringLiteral("text-align:left; padding-left:8px;"));
  return button;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, const QRect& geometry) {
  auto* l = new QLabel(QLatin1String(caption), parent);
  l->setObjectName(QLatin1String(name));
  l->setGeometry(geometry);
  return l;
}

QComboBox* list(QWidget* parent, const char* name, const QRect& geometry) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(geometry);
  return box;
}

}  // namespace

TdlgManDownloadDevice::TdlgManDownloadDevice(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgManDownloadDevice"));
  setWindowTitle(QStringLiteral("Manual upload"));
  // CustomizeWindowHint with the title hint alone leaves out the close button, so the user leaves
  // through a button or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kWidth, kHeight);
  // Must come before the connections, which use the control pointers it fills.
  buildControls();
  // Each button passes itself to actionClick, so the handler does not depend on QObject::sender()
  // and can also be called directly, as reject does.
  for (QPushButton* b : {btnCancel, btnOk, btnDownload, btnRssi, btnCommissioningCmd,
                         btnRestartGateway, btnCommissioningSensing, btnConfigureModule})
    connect(b, &QPushButton::clicked, this, [this, b] { actionClick(b); });
  connect(rgChannel, &RadioGroup::clicked, this, &TdlgManDownloadDevice::rgChannelClick);
  connect(btnEnlarge1, &QToolButton::clicked, this, &TdlgManDownloadDevice::btnEnlarge1Click);
  btnOk->setDefault(true);
  // FormCreate: the program's look and the user's language.
  StyleForm(this);
  ::TranslateComponents(this, nullptr);
}

void TdlgManDownloadDevice::buildControls() {
  btnDownload = actionButton(this, "btnDownload", "  UPLOAD", {10, 10, 400, 50});
  btnRssi =
      actionButton(this, "btnRssi", "   TEST DONGLE - DEVICE COMMUNICATION", {10, 66, 400, 50});
  rgOptions = new RadioGroup(QStringLiteral(" Options "),
                             {QStringLiteral("ONLY GATEWAY"), QStringLiteral("ALL DEVICES")}, this);
  rgOptions->setObjectName(QStringLiteral("rgOptions"));
  rgOptions->setGeometry(420, 6, 210, 110);
  rgOptions->setItemIndex(0);
  // Setup shows the group for a gateway; for other types it stays hidden on its first item.
  rgOptions->setVisible(false);
  btnCommissioningCmd =
      actionButton(this, "btnCommissioningCmd", " SEND MANUAL COMMISSIONING COMMAND TO GATEWAY",
                   {10, 128, 620, 56});
  btnCommissioningSensing = actionButton(this, "btnCommissioningSensing",
                                         "   MANUAL COMMISSIONING SENSING", {10, 192, 620, 56});
  shenlarge = new QFrame(this);
  shenlarge->setObjectName(QStringLiteral("shenlarge"));
  shenlarge->setFrameShape(QFrame::HLine);
  shenlarge->setGeometry(10, kSeparatorTop, 620, 2);
  pnlbtnadv = new QWidget(this);
  pnlbtnadv->setObjectName(QStringLiteral("pnlbtnadv"));
  pnlbtnadv->setGeometry(0, kButtonRowTop, kWidth, 50);
  btnEnlarge1 = new QToolButton(pnlbtnadv);
  btnEnlarge1->setObjectName(QStringLiteral("btnEnlarge1"));
  btnEnlarge1->setText(QStringLiteral("ADVANCED"));
  btnEnlarge1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnEnlarge1->setGeometry(10, 8, 160, 34);
  btnCancel = actionButton(pnlbtnadv, "btnCancel", "CANCEL", {390, 6, 115, 38});
  btnOk = actionButton(pnlbtnadv, "btnOk", "OK", {515, 6, 115, 38});
  // Takes back the left alignment set by actionButton, so these two captions are centred.
  for (QPushButton* b : {btnCancel, btnOk}) b->setStyleSheet(QString());
  chkNotCfg = new QCheckBox(QStringLiteral("Remove configured mark before uploading"), this);
  chkNotCfg->setObjectName(QStringLiteral("chkNotCfg"));
  chkNotCfg->setChecked(true);
  // Never shown by this code, so GetChoice reports clearMark as true unless other code changes the
  // tick.
  chkNotCfg->setVisible(false);
  pnladv = buildAdvancedPanel();
}

QWidget* TdlgManDownloadDevice::buildAdvancedPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnladv"));
  panel->setGeometry(0, kAdvancedTop, kWidth, kAdvancedHeight);
  rgChannel =
      new RadioGroup(QStringLiteral(" Communication settings "),
                     {QStringLiteral("CH. 0 - DEFAULT SYNC"), QStringLiteral("CUSTOM:")}, panel);
  rgChannel->setObjectName(QStringLiteral("rgChannel"));
  rgChannel->setGeometry(10, 4, 300, 150);
  rgChannel->setItemIndex(0);
  // The labels and lists are children of the radio group, so their coordinates count from its
  // corner and not from the panel's.
  lblChannel = label(rgChannel, "lblChannel", "Channel:", {30, 84, 90, 24});
  cboChannel = list(rgChannel, "cboChannel", {120, 84, 70, 26});
  // The lists are filled here because Setup selects by index and needs the items to be there.
  fillChannelList(cboChannel);
  lblSync = label(rgChannel, "lblSync", "Sync word:", {30, 114, 90, 24});
  cboSync1 = list(rgChannel, "cboSync1", {120, 114, 52, 26});
  cboSync2 = list(rgChannel, "cboSync2", {176, 114, 52, 26});
  cboSync3 = list(rgChannel, "cboSync3", {232, 114, 52, 26});
  for (QComboBox* b : {cboSync1, cboSync2, cboSync3}) fillSyncList(b);
  btnRestartGateway =
      actionButton(panel, "btnRestartGateway", "   RESTART DEVICE", {320, 8, 310, 44});
  btnConfigureModule =
      actionButton(panel, "btnConfigureModule", "  CONFIGURE MODULE", {320, 56, 310, 44});
  btnConfigureModule->setVisible(false);
  chkRestart = new QCheckBox(QStringLiteral("Restart node after upload"), panel);
  chkRestart->setObjectName(QStringLiteral("chkRestart"));
  chkRestart->setGeometry(320, 108, 310, 24);
  chkRestart->setChecked(true);
  chkConfigured = new QCheckBox(QStringLiteral("Mark device as configured"), panel);
  chkConfigured->setObjectName(QStringLiteral("chkConfigured"));
  chkConfigured->setGeometry(10, 164, 300, 24);
  lblPosition = label(panel, "lblPosition", "Info position", {320, 164, 110, 24});
  cboPosition = list(panel, "cboPosition", {430, 162, 200, 26});
  // The order is the code: infoPosition 0 is BOTTOM and 3 is RIGHT. Setup selects by it and
  // GetChoice returns the index, so moving an item changes the meaning of the values.
  cboPosition->addItems({QStringLiteral("BOTTOM"), QStringLiteral("TOP"), QStringLiteral("LEFT"),
                         QStringLiteral("RIGHT")});
  return panel;
}

// Call it once per dialog: for a device other than a gateway the height and positions are reduced
// from their current values, so a second call would take the band off again.
void TdlgManDownloadDevice::Setup(int configured, int infoPosition, int channel, int deviceType,
                                  const QString& caption, int s1, int s2, int s3) {
  setWindowTitle(caption);
  m_deviceType = deviceType;
  // The lists are selected by value less one: sync byte 0x11 (17) picks index 16, and channel 1
  // picks index 0.
  selectItem(cboSync1, s1 - 1);
  selectItem(cboSync2, s2 - 1);
  selectItem(cboSync3, s3 - 1);
  selectItem(cboChannel, channel - 1);
  chkConfigured->setChecked(configured == 1);
  selectItem(cboPosition, infoPosition);
  btnRssi->setVisible(true);
  btnConfigureModule->setVisible(ConfigureModuleOffered(deviceType));
  if (deviceType == kTypeGateway) {
    rgOptions->setVisible(true);
    btnRestartGateway->setText(QStringLiteral("  ") + Translate(QStringLiteral("RESTART GATEWAY")));
    btnCommissioningCmd->setVisible(true);
    btnCommissioningSensing->setVisible(true);
  } else {
    // 539 - 139 = 400. The separator moves from 263 to 124, below the test button's end at 116,
    // and the advanced panel from 319 to 180, so that it still ends at the form's bottom edge (180
    // + 220 = 400).
    setFixedHeight(height() - kCommissioningBand);
    for (QWidget* w : {static_cast<QWidget*>(shenlarge), pnlbtnadv, pnladv})
      w->move(w->x(), w->y() - kCommissioningBand);
    btnCommissioningCmd->setVisible(false);
    btnCommissioningSensing->setVisible(false);
    // The hidden options group leaves its place free, so the two top buttons grow from 400 to the
    // 620 of the commissioning buttons.
    btnDownload->resize(btnCommissioningCmd->width(), btnDownload->height());
    btnRssi->resize(btnCommissioningCmd->width(), btnRssi->height());
  }
  // Needs m_deviceType set above, since it leaves the options group alone for anything but a
  // gateway.
  rgChannelClick();
  // Taken after the cut and before the panel closes: 539 for a gateway, 400 for other devices.
  m_fullHeight = height();
  // Tag 1 means open, so the toggle called next closes the panel and the dialog starts 319 or 180
  // high.
  setTag(btnEnlarge1, 1);
  btnEnlarge1Click();
}

ManualChoice TdlgManDownloadDevice::GetChoice() const {
  ManualChoice c;
  c.action = m_action;
  c.configured = chkConfigured->isChecked() ? 1 : 0;
  c.infoPosition = cboPosition->currentIndex();
  c.restart = chkRestart->isChecked();
  c.clearMark = chkNotCfg->isChecked();
  c.defaultSettings = rgChannel->itemIndex() == 0;
  // The group is hidden for other device types and keeps item 0, which gives false.
  c.allDevices = rgOptions->itemIndex() == 1;
  // These are list indexes, not sync values; ChosenCommSettings turns them and the channel index
  // into the settings, or gives the default ones.
  const int sync[3] = {cboSync1->currentIndex(), cboSync2->currentIndex(),
                       cboSync3->currentIndex()};
  const CommSettings s = ChosenCommSettings(c.defaultSettings, cboChannel->currentIndex(), sync);
  c.channel = s.channel;
  c.s1 = s.sync[0];
  c.s2 = s.sync[1];
  c.s3 = s.sync[2];
  return c;
}

// A sender that matches none of the buttons, null included, counts as cancel.
void TdlgManDownloadDevice::actionClick(QObject* sender) {
  if (sender == btnOk)
    m_action = kActionOk;
  else if (sender == btnDownload)
    m_action = kActionUpload;
  else if (sender == btnRssi)
    m_action = kActionRssi;
  else if (sender == btnCommissioningCmd)
    m_action = kActionCommissioningCommand;
  else if (sender == btnRestartGateway)
    m_action = kActionRestart;
  else if (sender == btnCommissioningSensing)
    m_action = kActionCommissioningSensing;
  else if (sender == btnConfigureModule)
    m_action = kActionConfigureModule;
  else
    m_action = kActionCancel;
  // Only OK ends as Accepted; UPLOAD and the other actions end as Rejected too, so the caller must
  // look at the action and not at the dialog's result. It calls done and not reject, because
  // reject is overridden to come back here and would recurse.
  done(m_action == kActionOk ? QDialog::Accepted : QDialog::Rejected);
}

void TdlgManDownloadDevice::rgChannelClick() {
  const bool custom = rgChannel->itemIndex() == 1;
  for (QWidget* w : {static_cast<QWidget*>(cboChannel), static_cast<QWidget*>(cboSync1),
                     static_cast<QWidget*>(cboSync2), static_cast<QWidget*>(cboSync3)})
    w->setEnabled(custom);
  // The fields above follow the radio choice for each device type; the options group belongs to
  // the gateway alone.
  if (m_deviceType != kTypeGateway) return;
  const OptionsState o = GatewayOptionsFor(custom);
  rgOptions->setItemText(1, Translate(o.secondItem));
  // The selection moves only when the second item is forced. Going back to the default settings
  // does not return it to the first item.
  if (o.forceSecond) rgOptions->setItemIndex(1);
  rgOptions->setEnabled(o.enabled);
}

void TdlgManDownloadDevice::btnEnlarge1Click() {
  // The tag holds the state before the click, so anything but 1 opens the panel.
  const bool open = tagOf(btnEnlarge1) != 1;
  setTag(btnEnlarge1, open ? 1 : 0);
  // The panel is the lowest part of the form, so taking its 220 pixels off the full height cuts
  // away exactly that part. Both heights come from m_fullHeight, so repeated clicks do not add up.
  setFixedHeight(open ? m_fullHeight : m_fullHeight - kAdvancedHeight);
  btnEnlarge1->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
  pnladv->setVisible(open);
}

void TdlgManDownloadDevice::FormActivate() {
  const QScreen* s = screen();
  // Without a screen the top limit is taken as 0.
  const int availableTop = s ? s->availableGeometry().top() : 0;
  move(x(), ActivatedTop(y(), availableTop));
}

bool TdlgManDownloadDevice::event(QEvent* e) {
  // The move is done first and the event still goes on to QDialog, which needs it for its own
  // handling.
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(e);
}

// The base version would close the dialog without storing the cancel code in m_action.
void TdlgManDownloadDevice::reject() { actionClick(btnCancel); }
