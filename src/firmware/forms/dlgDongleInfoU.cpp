#include "firmware/forms/dlgDongleInfoU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "firmware/InfoSegmentTransfer.h"
#include "firmware/forms/dlgHardwareU.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "app/forms/DialogProgress.h"
#include "app/forms/frmHelperStyle.h"
#include "dongle/frmHelperDongle.h"

namespace {

constexpr int kRestartPauseMs = 200;

QFrame* rule(QFrame*& frame, const char* name, QWidget* parent, const QRect& where) {
  QV_MAKE(frame, QFrame, parent);
  frame->setObjectName(QLatin1String(name));
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(where);
  return frame;
}

}  // namespace

TdlgDongleInfo::TdlgDongleInfo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgDongleInfo"));
  setWindowTitle(QStringLiteral("Dongle management"));
  // A fixed border without title-bar buttons: only CLOSE ends the dialog.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(kClientWidth, kClientHeight);
  buildControls();
  m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  m_transfer = std::make_unique<InfoSegmentTransfer>(
      gDongle, [this](const QString& line) { AppendMemo(line); }, m_progress.get());
  m_transfer->setStopFlag(&m_stopRequested);
  connect(btnOk, &QPushButton::clicked, this, &TdlgDongleInfo::btnOkClick);
  connect(btnRestartDongle, &QPushButton::clicked, this, &TdlgDongleInfo::btnRestartDongleClick);
  connect(btnShowDevMan, &QToolButton::clicked, this, &TdlgDongleInfo::btnShowDevManClick);
  connect(btnDisconnect, &QToolButton::clicked, this, &TdlgDongleInfo::btnDisconnectClick);
  connect(btnFirmwareUpgrade, &QPushButton::clicked, this, &TdlgDongleInfo::btnDownloadClick);
  connect(btnStop, &QPushButton::clicked, this, &TdlgDongleInfo::btnStopClick);
  FormCreate();
  showDescription(kCrLf + kCrLf);
  const bool expert = cfgUSRLVL != 0;
  btnDisconnect->setVisible(expert);
  chkMassErase->setVisible(expert);
}

TdlgDongleInfo::~TdlgDongleInfo() = default;

void TdlgDongleInfo::buildControls() {
  const int width = kClientWidth - 16;
  rule(Shape1, "Shape1", this, QRect(8, 378, width, 2));
  QV_MAKE(btnOk, QPushButton, QStringLiteral("CLOSE"), this);
  btnOk->setGeometry(kClientWidth - 8 - 110, 384, 110, 26);
  btnOk->setDefault(true);
  btnOk->setAutoDefault(true);
  QV_MAKE(btnStop, QPushButton, QStringLiteral("STOP"), this);
  btnStop->setGeometry(8, 384, 110, 26);
  btnStop->setAutoDefault(false);
  btnStop->hide();

  QV_MAKE(memNotes, QPlainTextEdit, this);
  memNotes->setGeometry(8, 8, width, 184);
  // Read-only, so a length limit could only cut the program's own progress
  // lines, the newest ("Upgrade successful!") first: there is none.
  memNotes->setReadOnly(true);

  QV_MAKE(lblProgress, QLabel, this);
  lblProgress->setGeometry(8, 344, width, 16);
  lblProgress->setAlignment(Qt::AlignCenter);
  QV_MAKE(pbOperation, QProgressBar, this);
  pbOperation->setGeometry(8, 362, width, 10);
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setTextVisible(false);
  pbOperation->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: lime; }"));

  rule(Shape2, "Shape2", this, QRect(8, 207, 148, 2));
  QV_MAKE(btnShowDevMan, QToolButton, this);
  FormBuilder::styleToolButton(btnShowDevMan, QStringLiteral("Open hardware manager"),
                               DeferredStandardIcon(QStyle::SP_ComputerIcon), 30);
  btnShowDevMan->move((kClientWidth - 30) / 2, 193);
  rule(Shape3, "Shape3", this, QRect(kClientWidth - 8 - 148, 207, 148, 2));

  QV_MAKE(btnFirmwareUpgrade, QPushButton, this);
  FormBuilder::styleGlyphButton(btnFirmwareUpgrade, QStringLiteral("   FIRMWARE UPGRADE"), QString(),
                                DeferredStandardIcon(QStyle::SP_ArrowUp), 40);
  btnFirmwareUpgrade->setGeometry(8, 228, width, 40);
  QV_MAKE(btnRestartDongle, QPushButton, this);
  FormBuilder::styleGlyphButton(btnRestartDongle, QStringLiteral("   RESTART DONGLE"), QString(),
                                DeferredStandardIcon(QStyle::SP_BrowserReload), 40);
  btnRestartDongle->setGeometry(8, 274, width, 40);

  QV_MAKE(chkMassErase, QCheckBox, QStringLiteral("MASS ERASE"), this);
  chkMassErase->setGeometry(8, 320, 200, 20);
  chkMassErase->setChecked(true);
  QV_MAKE(btnDisconnect, QToolButton, this);
  FormBuilder::styleToolButton(btnDisconnect, QStringLiteral("Disconnect dongle"),
                               DeferredStandardIcon(QStyle::SP_DialogCloseButton), 24);
  btnDisconnect->move(kClientWidth - 8 - 24, 318);
}

void TdlgDongleInfo::FormCreate() {
  StyleForm(this);
  TranslateComponents(this);
}

void TdlgDongleInfo::SetBlankMode(bool on) {
  setTag(btnRestartDongle, 0);
  if (!on) return;
  setWindowTitle(QStringLiteral("Quorvel - ") +
                 Translate(QStringLiteral("Blank dongle firmware upgrade")));
  btnRestartDongle->setEnabled(false);
  setTag(btnRestartDongle, 1);
}

bool TdlgDongleInfo::blankMode() const { return tagOf(btnRestartDongle) == 1; }

// The banner and the status line, trimmed.
void TdlgDongleInfo::showDescription(const QString& separator) {
  const QString text =
      gDongleBanner.isEmpty() ? gDongleStatus : gDongleBanner + separator + gDongleStatus;
  memNotes->setPlainText(text.trimmed());
}

void TdlgDongleInfo::btnOkClick() {
  if (m_readStoppable) {
    // The reading ends first; the upgrade then closes the dialog.
    m_closeWhenStopped = true;
    btnStopClick();
    return;
  }
  m_closing = true;
  done(QDialog::Rejected);
}

void TdlgDongleInfo::btnStopClick() {
  if (!m_readStoppable) return;
  m_stopRequested = true;
  gUserAbort = true;  // ends the command run that waits for the dongle
  btnStop->setEnabled(false);
}

void TdlgDongleInfo::SetReadStoppable(bool on) {
  if (on == m_readStoppable) return;
  m_readStoppable = on;
  if (on) {
    m_stopRequested = false;
    m_closeEnabledBeforeRead = btnOk->isEnabled();
    btnOk->setEnabled(true);
    btnStop->setEnabled(true);
    btnStop->show();
    pbOperation->setRange(0, 0);  // busy: the answer's time is not known
    return;
  }
  btnStop->hide();
  btnOk->setEnabled(m_closeEnabledBeforeRead);
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  if (m_stopRequested) gUserAbort = false;  // the stop has been served
}

void TdlgDongleInfo::btnDisconnectClick() {
  DongleDisconnected();
  showDescription(kCrLf);
}

void TdlgDongleInfo::btnRestartDongleClick() {
  btnDisconnectClick();
  if (AskOkCancel(QStringLiteral("Please detach and attach the dongle from the USB port.")) !=
      mrOk)
    return;
  gDongleOemCode = -1;
  memNotes->setPlainText(Translate(QStringLiteral("Restarting...")));
  Clock::sleepMs(kRestartPauseMs);  // the buttons are still enabled: no events here
  SetButtonStates({false, false, false});
  {
    struct Enable {
      TdlgDongleInfo* dialog;
      ~Enable() { dialog->SetButtonStates({true, true, true}); }
    } enable{this};
    ConnectDongle();
    AddOemInfo();
    const QString text = gDongleStatus.isEmpty() ? gDongleBanner
                                                 : gDongleBanner + kCrLf + kCrLf + gDongleStatus;
    memNotes->setPlainText(text.trimmed());
  }
  OfferSavedSegments();
}

void TdlgDongleInfo::btnShowDevManClick() {
  TdlgHardware hardware(this);
  RunModal(hardware);
}

void TdlgDongleInfo::btnDownloadClick() {
  {
    DongleUpgrade upgrade(*this);
    upgrade.Run();
  }
  if (m_closeWhenStopped) {
    m_closeWhenStopped = false;
    btnOkClick();
  }
}

bool TdlgDongleInfo::OfferSavedSegments() {
  DongleUpgrade upgrade(*this);
  return upgrade.OfferSavedSegments();
}

bool TdlgDongleInfo::ReadInfoSegment(char letter, QByteArray* text) {
  return m_transfer->Read(letter, text);
}

bool TdlgDongleInfo::WriteInfoSegment(char letter, const QByteArray& text) {
  return m_transfer->Write(letter, text);
}

QByteArray TdlgDongleInfo::savedCommandPrefix() const { return m_transfer->savedCommandPrefix; }

bool TdlgDongleInfo::MassErase() const { return chkMassErase->isChecked(); }

void TdlgDongleInfo::ClearMemo() { memNotes->clear(); }

void TdlgDongleInfo::AppendMemo(const QString& line) { memNotes->appendPlainText(line); }

DongleManagerView::Buttons TdlgDongleInfo::ButtonStates() const {
  return {btnRestartDongle->isEnabled(), btnFirmwareUpgrade->isEnabled(), btnOk->isEnabled()};
}

void TdlgDongleInfo::SetButtonStates(const Buttons& states) {
  // In blank-dongle mode RESTART DONGLE stays disabled for good.
  btnRestartDongle->setEnabled(states.restart && !blankMode());
  btnFirmwareUpgrade->setEnabled(states.upgrade);
  btnOk->setEnabled(states.close);
}

void TdlgDongleInfo::reject() {}

void TdlgDongleInfo::closeEvent(QCloseEvent* event) {
  if (!m_closing) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TdlgDongleInfo::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (m_offered || blankMode()) return;
  m_offered = true;
  QTimer::singleShot(0, this, [this] { OfferSavedSegments(); });
}
