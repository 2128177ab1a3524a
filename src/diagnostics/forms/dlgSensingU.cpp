// The sniffer dialog's controls, its buttons other than Start and Stop, and
// its closing rule. Listening, the timer and the logs: dlgSensingRun.cpp.
#include "diagnostics/forms/dlgSensingU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/MarqueeProgress.h"
#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "diagnostics/SniffFiles.h"
#include "diagnostics/forms/SniffLists.h"
#include "dongle/CaptureRing.h"
#include "dongle/Qmx2COM.h"
#include "platform/ProgramTimer.h"
#include "project/ProjectGlobals.h"
#include "app/forms/frmHelperStyle.h"

namespace {

constexpr int kClientWidth = 1016;
constexpr int kClientHeight = 741;
constexpr int kTopPanelHeight = 61;
constexpr int kGlyphButtonSize = 36;
constexpr int kRawSideWidth = 353;
constexpr int kHeaderHeight = 18;
// Worked out: 242 + 256 * 255 + 65536 * 255 = 16777202, so red is 242 and green and blue are both
// 255.
constexpr int kMemoColour = 16777202;  // R + 256 G + 65536 B: a pale cyan
constexpr int kMemoPointSize = 9;
constexpr int kLegendPointSize = 8;

QFont courier(int pointSize) {
  QFont font(QStringLiteral("Courier New"), pointSize);
  font.setStyleHint(QFont::TypeWriter);  // the installed substitute where it is missing
  return font;
}

// Stores the new button in the caller's member through the reference and also returns it, so
// buildTopPanel can create it and add it to the row in one expression. The parent widget owns it.
QPushButton* glyphButton(QPushButton*& button, const char* name, const char* hint,
                         QStyle::StandardPixmap glyph, QWidget* parent) {
  button = new QPushButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(glyph));
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(kGlyphButtonSize, kGlyphButtonSize);
  button->setToolTip(QLatin1String(hint));
  return button;
}

QLabel* legend(QLabel*& label, const char* name, const char* text, QWidget* parent) {
  label = new QLabel(QLatin1String(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(courier(kLegendPointSize));
  return label;
}

}  // namespace

// The order matters: buildControls fills the widget pointers that the progress view, the list
// pair, the headers and the connections below then use. Init must still follow before sensing,
// since the channels and the sync word are only defaults here.
TdlgSensing::TdlgSensing(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgSensing"));
  setWindowTitle(QStringLiteral("Packets sensing"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma")));
  buildControls();
  // Keeps working on the label and the bar of the top panel. As a member it is destroyed before
  // the base class deletes the child widgets, so it does not outlive them.
  m_progress = std::make_unique<MarqueeProgress>(lblProgress, pbOperation);
  m_pair = new SniffListPair(memSniff, memSniffTranslated, this);
  memSniffHeader->follow(memSniff);
  memSniffTranslatedHeader->follow(memSniffTranslated);

  // The timer doubles as the sign that sensing is on: StartSensing starts it, StopSensing stops
  // it, and the destructor and FormCloseQuery ask isActive().
  QV_MAKE(tmrUpdateCSniffing, ProgramTimer, this);
  // Program time: under the test clock it ticks as tests wait.
  tmrUpdateCSniffing->setInterval(kTimerIntervalMs);
  connect(tmrUpdateCSniffing, &ProgramTimer::timeout, this, &TdlgSensing::tmrUpdateCSniffingTimer);
  connect(btnStart, &QPushButton::clicked, this, &TdlgSensing::btnStartClick);
  connect(btnStop, &QPushButton::clicked, this, &TdlgSensing::btnStopClick);
  connect(btnSave, &QPushButton::clicked, this, &TdlgSensing::btnSaveClick);
  connect(btnClear, &QPushButton::clicked, this, &TdlgSensing::btnClearClick);
  FormCreate();
}

// The child widgets are deleted only after this body, by the base class, so the timer can still be
// asked here.
TdlgSensing::~TdlgSensing() {
  // Only an owner that goes away takes a sensing dialog with it: the ring
  // and the pump must not keep capturing for nobody.
  if (tmrUpdateCSniffing->isActive()) {
    StopCapture();
    if (gDongle) gDongle->SetReceivePump(false);
  }
}

void TdlgSensing::buildControls() {
  setMinimumSize(kClientWidth, kClientHeight);
  resize(kClientWidth, kClientHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildTopPanel());

  QV_MAKE(splSniff, QSplitter, Qt::Horizontal, this);
  splSniff->setChildrenCollapsible(false);
  splSniff->addWidget(buildListSide(memSniffHeader, memSniff, "memSniffHeader", "memSniff"));
  splSniff->addWidget(buildListSide(memSniffTranslatedHeader, memSniffTranslated,
                                    "memSniffTranslatedHeader", "memSniffTranslated"));
  // Extra width goes to the decoded side (index 1); the raw side keeps its width when the dialog
  // grows.
  splSniff->setStretchFactor(1, 1);
  // The decoded side starts with 1016 - 353 = 663 pixels; the splitter adjusts both sizes to the
  // room it really has.
  splSniff->setSizes({kRawSideWidth, kClientWidth - kRawSideWidth});
  layout->addWidget(splSniff, 1);
}

QWidget* TdlgSensing::buildTopPanel() {
  QV_MAKE(pnlTop, QWidget, this);
  pnlTop->setFixedHeight(kTopPanelHeight);
  auto* row = new QHBoxLayout(pnlTop);
  row->setContentsMargins(8, 4, 8, 4);
  row->addWidget(glyphButton(btnStart, "btnStart", "Start sensing", QStyle::SP_MediaPlay, pnlTop));
  row->addWidget(glyphButton(btnStop, "btnStop", "Stop sensing", QStyle::SP_MediaStop, pnlTop));
  row->addWidget(glyphButton(btnSave, "btnSave", "Save log", QStyle::SP_DialogSaveButton, pnlTop));
  row->addWidget(
      glyphButton(btnClear, "btnClear", "Clear log", QStyle::SP_DialogDiscardButton, pnlTop));
  // The idle state that SetControlsIdle(true) also produces: Stop is enabled only while Start is
  // not.
  btnStop->setEnabled(false);
  row->addSpacing(8);
  QV_MAKE(cboAutosave, QCheckBox, QStringLiteral("Autosave"), pnlTop);
  row->addWidget(cboAutosave);
  row->addSpacing(8);

  auto* progress = new QVBoxLayout;
  QV_MAKE(lblProgress, QLabel, pnlTop);
  QV_MAKE(pbOperation, QProgressBar, pnlTop);
  pbOperation->setTextVisible(false);
  pbOperation->setFixedHeight(14);
  pbOperation->setRange(0, 100);
  pbOperation->reset();
  progress->addWidget(lblProgress);
  progress->addWidget(pbOperation);
  row->addLayout(progress, 1);
  row->addSpacing(8);

  auto* legends = new QVBoxLayout;
  legends->setSpacing(0);
  // The legends rely on runs of spaces in a fixed-pitch font to stand in columns, so changing a
  // text or the font shifts them.
  legends->addWidget(legend(lblLegend1, "lblLegend1",
                            "ML = message Lenght         Netstat = network state   ", pnlTop));
  legends->addWidget(
      legend(lblLegend2, "lblLegend2", "RID = receiver ID           SID = sender ID", pnlTop));
  legends->addWidget(legend(lblLegend3, "lblLegend3",
                            " SFCN = superframe counter   PB/CB = parent/child back-ack (o=ack)",
                            pnlTop));
  row->addLayout(legends);
  return pnlTop;
}

// Builds one side of the splitter and hands both widgets back through the references. Header and
// list get the same font and size, without which the column names would not stand above their
// columns.
QWidget* TdlgSensing::buildListSide(SniffHeader*& header, SniffList*& list,
                                    const char* headerName, const char* listName) {
  auto* side = new QWidget(this);
  auto* column = new QVBoxLayout(side);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header = new SniffHeader(side);
  header->setObjectName(QLatin1String(headerName));
  header->setFixedHeight(kHeaderHeight);
  header->setFont(courier(kMemoPointSize));
  setDesignColour(header, kMemoColour);
  list = new SniffList(side);
  list->setObjectName(QLatin1String(listName));
  list->setReadOnly(true);
  // One stored line is one row on both sides, however long it is; wrapping would break the
  // row-by-row match of the two lists.
  list->setLineWrapMode(QPlainTextEdit::NoWrap);
  list->setFont(courier(kMemoPointSize));
  list->setUndoRedoEnabled(false);
  // Both bars always: the two lists keep the same height of text.
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setDesignColour(list, kMemoColour);
  column->addWidget(header);
  column->addWidget(list, 1);
  return side;
}

void TdlgSensing::FormCreate() {
  StyleForm(this);
  TranslateComponents(this);
}

// Six entries of channels are read whatever channelCount says, so the caller must pass a full
// array. The input and output modes are copied from the globals here, and later changes to those
// do not reach this dialog.
void TdlgSensing::Init(const int channels[6], int channelCount, int s1, int s2, int s3) {
  for (int i = 0; i < 6; ++i) Channels[i] = channels[i];
  ChannelCount = channelCount;
  SyncWord[0] = s1;
  SyncWord[1] = s2;
  SyncWord[2] = s3;
  m_sensInput = gSensInput;
  m_sensOutput = gSensOutput;
  // Must come after the two mode flags, which multiDongle() reads. With either mode on, the
  // decoder gets the first channel; otherwise it gets -1.
  decoder.prefixChannel = multiDongle() ? Channels[0] : -1;
  // collectExchange uses the reader without a null check, and the timer handler calls it only when
  // m_sensInput is set.
  if (m_sensInput) m_exchange = std::make_unique<SniffExchangeReader>(gUserDir);
  memSniffHeader->clear();
  memSniffTranslatedHeader->clear();
  btnClearClick();
  // 0 means that no start sequence is running; runQueue and StopSensing decide by this tag.
  setTag(btnStop, 0);
  // The suffix is appended to the current title, so Init belongs once to each dialog. Input takes
  // precedence when both modes are on.
  if (m_sensInput)
    setWindowTitle(windowTitle() + Translate(QStringLiteral(" (sensing input)")));
  else if (m_sensOutput)
    setWindowTitle(windowTitle() + Translate(QStringLiteral(" (sensing output)")));
  memSniffHeader->setPlainText(QLatin1String(kSniffRawHeader));
  memSniffTranslatedHeader->setPlainText(QLatin1String(kSniffDecodedHeader));
}

// Clear is left out and stays usable while sensing. The state of Start also counts in
// FormCloseQuery, so passing false here keeps the dialog open too.
void TdlgSensing::SetControlsIdle(bool idle) {
  btnStart->setEnabled(idle);
  btnSave->setEnabled(idle);
  cboAutosave->setEnabled(idle);
  btnStop->setEnabled(!idle);
}

// Both lists are emptied together to keep their line counts equal. Log text still waiting in
// m_pendingLog is untouched, so when frameLine calls this with Autosave on, at the 32001st line,
// no log line is lost.
void TdlgSensing::btnClearClick() {
  m_linesPending = false;
  memSniff->clear();
  memSniffTranslated->clear();
}

void TdlgSensing::btnSaveClick() { SaveLogAs(QDateTime::currentDateTime()); }

void TdlgSensing::SaveLogAs(const QDateTime& when) {
  const QString path = RunSaveDialog(
      QStringLiteral("TXT files (*.TXT)|*.TXT"), QStringLiteral("Save log into TXT file"),
      QStringLiteral("TXT"), SniffSaveName(when), gProjectPath);
  // An empty path ends the save before anything is written.
  if (path.isEmpty()) return;
  // The stores already hold every line; this only brings the bars and views up to date with what
  // is saved.
  flushLists();
  // The lines straight from the lists' stores: no copy of them as strings.
  QByteArray text = SniffSaveText({memSniffHeader->toPlainText()},
                                  {memSniffTranslatedHeader->toPlainText()}, {}, {});
  const SniffLineStore& raw = memSniff->lines();
  const SniffLineStore& decoded = memSniffTranslated->lines();
  // The raw list sets the number of lines; a raw line without a decoded partner is written with an
  // empty decoded part.
  for (int i = 0; i < raw.size(); ++i)
    AppendSniffLogLine(text, raw.line(i), i < decoded.size() ? decoded.line(i) : QByteArrayView());
  if (WriteSniffText(path, text))
    ShowInfo(QStringLiteral("File saved!"));
  else
    ShowError(QStringLiteral("Operation failed!"));
}

// The conditions overlap on purpose. Between two attempts of the automatic restart the timer is
// stopped and m_queueRuns is 0, but m_inTick is still true because restartAfterSilence runs inside
// the timer handler. Closing then would let the caller delete the dialog under its own running
// code.
bool TdlgSensing::FormCloseQuery() const {
  // Not while sensing, and not while a start, stop or restart sequence runs
  // (the dialog's own code is then still on the way).
  return btnStart->isEnabled() && !tmrUpdateCSniffing->isActive() && m_queueRuns == 0 && !m_inTick;
}

void TdlgSensing::closeEvent(QCloseEvent* event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  // QDialog calls reject() from here for a visible dialog, so the closing rule is asked a second
  // time.
  QDialog::closeEvent(event);
}

// Escape arrives here without passing through closeEvent first, so the rule has to be checked here
// as well.
void TdlgSensing::reject() {
  if (FormCloseQuery()) QDialog::reject();
}
