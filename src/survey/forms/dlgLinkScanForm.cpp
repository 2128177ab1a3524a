// The controls of the link-scan dialog: the left-hand column (graph, values,
// survey buttons, admin fields) and the right-hand device column of VdS mode.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "platform/ProgramTimer.h"
#include "survey/forms/ImageButtonGroup.h"
#include "survey/forms/dlgLinkScanU.h"

namespace {

// Start position in m_icons for bgerror, as kQualityIconFirst is for bgquality. Both depend on the
// order of that icon list and have to follow if it changes.
constexpr int kErrorIconFirst = 14;
constexpr int kQualityIconFirst = 6;
constexpr int kGraphWidth = 398;
constexpr int kGraphHeight = 230;
constexpr int kValueWidth = 70;
constexpr int kAdminEditWidth = 46;
// The address lists hold 0 to 159, so that an entry's index equals its address.
constexpr int kAddresses = 160;

// Takes the member by reference, stores the new edit there and returns the same pointer, so one
// call can both fill the member and sit inside addWidget. The parent owns the widget. Being
// read-only blocks typing only; the code still sets the text.
QLineEdit* valueField(QLineEdit*& member, const char* name, QWidget* parent) {
  member = new QLineEdit(parent);
  member->setObjectName(QLatin1String(name));
  member->setReadOnly(true);
  member->setFixedWidth(kValueWidth);
  member->setAlignment(Qt::AlignRight);
  return member;
}

// Like valueField, but the user can type in it, and the width comes from the caller because the
// fields hold texts of different lengths.
QLineEdit* adminEdit(QLineEdit*& member, const char* name, QWidget* parent, int width) {
  member = new QLineEdit(parent);
  member->setObjectName(QLatin1String(name));
  member->setFixedWidth(width);
  return member;
}

// Creates the button, stores it in the member and returns it for direct use in a layout.
QPushButton* pushButton(QPushButton*& member, const char* name, const QString& caption,
                        const QString& hint, QWidget* parent) {
  member = new QPushButton(caption, parent);
  member->setObjectName(QLatin1String(name));
  member->setToolTip(hint);
  // In a dialog, Enter can press a button that has autoDefault set. Switching it off keeps Enter
  // in an edit field from starting a device operation.
  member->setAutoDefault(false);
  return member;
}

// The colour goes into the style sheet in its #rrggbb form: QColor(0x80, 0, 0) becomes #800000.
// The fixed-pitch font keeps the two legends equally spaced.
QLabel* legend(QLabel*& member, const char* name, const QString& text, const QColor& colour,
               QWidget* parent) {
  member = new QLabel(text, parent);
  member->setObjectName(QLatin1String(name));
  member->setStyleSheet(QStringLiteral("color:%1; font-family:'Courier New',monospace;")
                            .arg(colour.name()));
  return member;
}

}  // namespace

// Builds both columns whatever the mode, so code that reads a device control always finds it. The
// connections come last because they need the widgets and timers to exist.
void TdlgLinkScan::buildControls() {
  auto* layout = new QHBoxLayout(this);
  // Ties the dialog's size to its layout: the user cannot resize it, and it follows when a panel
  // is shown or hidden.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(10, 8, 10, 8);
  layout->addWidget(buildLeftColumn());
  pnlDevices = buildDeviceColumn();
  layout->addWidget(pnlDevices);
  // Hidden until layoutForMode decides on the mode.
  pnlDevices->setVisible(false);

  // None of the timers is started here. StartSurvey gives tmr and tmrCapture their intervals and
  // starts them once the survey command has gone out.
  tmr = new ProgramTimer(this);
  tmr->setObjectName(QStringLiteral("tmr"));
  tmrCapture = new ProgramTimer(this);
  tmrCapture->setObjectName(QStringLiteral("tmrCapture"));
  tmrSilentTimeout = new ProgramTimer(this);
  tmrSilentTimeout->setObjectName(QStringLiteral("tmrSilentTimeout"));
  // Fires once for each start, unlike the other two, which repeat.
  tmrSilentTimeout->setSingleShot(true);
  connect(tmr, &ProgramTimer::timeout, this, &TdlgLinkScan::tmrTime);
  connect(tmrCapture, &ProgramTimer::timeout, this, &TdlgLinkScan::tmrCaptureTimer);
  connect(tmrSilentTimeout, &ProgramTimer::timeout, this, &TdlgLinkScan::tmrSilentTimeoutTimer);
  connect(btnScanStart, &QPushButton::clicked, this, &TdlgLinkScan::btnScanStartClick);
  connect(btnScanStop, &QPushButton::clicked, this, &TdlgLinkScan::btnScanStopClick);
  connect(btnOk, &QPushButton::clicked, this, &TdlgLinkScan::btnOkClick);
  connect(btnrestart, &QPushButton::clicked, this, &TdlgLinkScan::btnrestartClick);
  // toggled also fires when code changes the box, so chkadminClick runs then too; clicked would
  // miss that.
  connect(chkadmin, &QCheckBox::toggled, this, &TdlgLinkScan::chkadminClick);
  // The lists were filled in buildDeviceColumn, and the first item added to an empty combo box
  // moves its index from -1 to 0. Connecting only now keeps these handlers from running while the
  // dialog is still being built.
  connect(cboType1, &QComboBox::currentIndexChanged, this, &TdlgLinkScan::cboType1Change);
  connect(cboType2, &QComboBox::currentIndexChanged, this, &TdlgLinkScan::cboType2Change);
  connect(cboAdd1, &QComboBox::currentIndexChanged, this, &TdlgLinkScan::cboAdd1Change);
  connect(cboAdd2, &QComboBox::currentIndexChanged, this, &TdlgLinkScan::cboAdd2Change);
  // Each lambda holds its own copy of b and passes it on, since btnManual1Click tells the six
  // operations apart by the button pointer.
  for (QPushButton* b : {btnManual1, btnManual2, btnRestart1, btnRestart2, btnComm, btnUncomm})
    connect(b, &QPushButton::clicked, this, [this, b] { btnManual1Click(b); });
}

// Stacks the column from top to bottom and fills the members on the way. The VdS and admin panels
// come from their own builders and take their places in the same layout.
QWidget* TdlgLinkScan::buildLeftColumn() {
  auto* column = new QWidget(this);
  column->setObjectName(QStringLiteral("pnlLeft"));
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(6);

  pnlGraph = new QWidget(column);
  pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
  // The size is fixed and the inner layout has no margins, so pb covers the full 398 by 230
  // pixels.
  pnlGraph->setFixedSize(kGraphWidth, kGraphHeight);
  pnlGraph->setAutoFillBackground(true);
  auto* g = new QVBoxLayout(pnlGraph);
  g->setContentsMargins(0, 0, 0, 0);
  pb = new PaintBox(pnlGraph);
  pb->setObjectName(QStringLiteral("pb"));
  // Drawing is handed to pbPaint, so pb->update() in StartSurvey and pb->repaint() in the capture
  // tick both end there.
  pb->setPaint([this](QPainter& p) { pbPaint(p); });
  g->addWidget(pb);
  v->addWidget(pnlGraph);

  auto* legends = new QHBoxLayout;
  legends->addWidget(legend(Label5, "Label5", QStringLiteral(" 001 <- 002 "), Qt::blue, column));
  legends->addWidget(
      legend(Label6, "Label6", QStringLiteral(" 002 <- 001"), QColor(0x80, 0, 0), column));
  legends->addStretch(1);
  lblsync = new QLabel(column);
  lblsync->setObjectName(QStringLiteral("lblsync"));
  legends->addWidget(lblsync);
  v->addLayout(legends);

  auto* values = new QGridLayout;
  values->setHorizontalSpacing(6);
  values->addWidget(FormBuilder::fieldLabel(QStringLiteral("Attenuation:"), column), 0, 0);
  values->addWidget(valueField(edtRssiAtt, "edtRssiAtt", column), 0, 1);
  values->addWidget(new QLabel(QStringLiteral("dB"), column), 0, 2);
  values->addWidget(FormBuilder::fieldLabel(QStringLiteral("RSSI:"), column), 0, 3);
  values->addWidget(valueField(edtRssi, "edtRssi", column), 0, 4);
  values->addWidget(new QLabel(QStringLiteral("dBm"), column), 0, 5);
  values->addWidget(FormBuilder::fieldLabel(QStringLiteral("Error rate:"), column), 1, 0);
  // Spans two columns because, unlike the fields above, it has no unit label. Its selected index
  // is also written to the survey log.
  bgerror = new ImageButtonGroup(&m_icons, kErrorIconFirst, 4, column);
  bgerror->setObjectName(QStringLiteral("bgerror"));
  values->addWidget(bgerror, 1, 1, 1, 2);
  values->addWidget(FormBuilder::fieldLabel(QStringLiteral("Time:"), column), 1, 3);
  values->addWidget(valueField(edtTime, "edtTime", column), 1, 4);
  values->addWidget(new QLabel(QStringLiteral("sec."), column), 1, 5);
  values->addWidget(FormBuilder::fieldLabel(QStringLiteral("Quality:"), column), 2, 0);
  bgquality = new ImageButtonGroup(&m_icons, kQualityIconFirst, 4, column);
  bgquality->setObjectName(QStringLiteral("bgquality"));
  values->addWidget(bgquality, 2, 1, 1, 2);
  // Columns 0 to 5 hold the values; the empty column 6 takes up spare width so that they stay
  // close together.
  values->setColumnStretch(6, 1);
  v->addLayout(values);
  // Added in both modes; while hidden it takes up no room in the layout.
  v->addWidget(buildVdsPanel());

  auto* buttons = new QHBoxLayout;
  // Start and stop share the row, but setSurveyControls shows only one of them at a time, so they
  // seem to swap in place.
  btnScanStart = new QPushButton(column);
  btnScanStart->setObjectName(QStringLiteral("btnScanStart"));
  FormBuilder::styleGlyphButton(btnScanStart, QString(), QStringLiteral("Start survey"),
                                style()->standardIcon(QStyle::SP_MediaPlay));
  btnScanStop = new QPushButton(column);
  btnScanStop->setObjectName(QStringLiteral("btnScanStop"));
  FormBuilder::styleGlyphButton(btnScanStop, QString(), QStringLiteral("Stop survey"),
                                style()->standardIcon(QStyle::SP_MediaStop));
  for (QPushButton* b : {btnScanStart, btnScanStop}) {
    b->setFixedSize(48, 34);
    // Keeps Enter in one of the edit fields from starting or stopping a survey.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  btnrestart = new QPushButton(column);
  btnrestart->setObjectName(QStringLiteral("btnrestart"));
  FormBuilder::styleGlyphButton(btnrestart, QString(), QStringLiteral("Restart devices"),
                                style()->standardIcon(QStyle::SP_BrowserReload));
  btnrestart->setFixedSize(48, 34);
  btnrestart->setAutoDefault(false);
  buttons->addWidget(btnrestart);
  buttons->addSpacing(12);
  // appendSurveyLog reads this box for every line, so logging can be switched on or off during a
  // survey.
  cbolog = new QCheckBox(QStringLiteral("survey.log"), column);
  cbolog->setObjectName(QStringLiteral("cbolog"));
  buttons->addWidget(cbolog);
  buttons->addStretch(1);
  chkadmin = new QCheckBox(QStringLiteral("admin"), column);
  chkadmin->setObjectName(QStringLiteral("chkadmin"));
  buttons->addWidget(chkadmin);
  v->addLayout(buttons);
  pnlAdminInfo = buildAdminPanel();
  v->addWidget(pnlAdminInfo);

  auto* progress = new QHBoxLayout;
  // Shows the step texts of AutoUncommission. The minimum width holds its place while the text is
  // empty or short.
  lblProgress = new QLabel(column);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->setMinimumWidth(150);
  pbOperation = new QProgressBar(column);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setTextVisible(false);
  pbOperation->setFixedHeight(14);
  progress->addWidget(lblProgress, 1);
  progress->addWidget(pbOperation, 1);
  v->addLayout(progress);
  v->addLayout(buttonRow());
  return column;
}

// These fields are the survey's real input, not just a display: readFields parses them for each
// start and for the restart of both devices, and StopSurvey reads the two addresses again.
QWidget* TdlgLinkScan::buildAdminPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlAdminInfo"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(4);
  // Labels need no member, so they are created in place with the panel as owner. The texts must
  // stay within Latin-1.
  const auto label = [panel](const char* text) { return new QLabel(QLatin1String(text), panel); };
  grid->addWidget(label("Dev. 1:"), 0, 0);
  grid->addWidget(adminEdit(edtAdd1, "edtAdd1", panel, kAdminEditWidth), 0, 1);
  grid->addWidget(adminEdit(edtType1, "edtType1", panel, 28), 0, 2);
  grid->addWidget(adminEdit(edtAnt1, "edtAnt1", panel, 28), 0, 3);
  grid->addWidget(label("Comm ch."), 0, 4);
  grid->addWidget(adminEdit(edtChComm, "edtChComm", panel, 34), 0, 5);
  grid->addWidget(label("Dev. 2:"), 1, 0);
  grid->addWidget(adminEdit(edtAdd2, "edtAdd2", panel, kAdminEditWidth), 1, 1);
  grid->addWidget(adminEdit(edtType2, "edtType2", panel, 28), 1, 2);
  grid->addWidget(label("Spd"), 1, 3);
  grid->addWidget(adminEdit(edtSpd, "edtSpd", panel, 28), 1, 4);
  grid->addWidget(label("Survey ch."), 2, 0);
  grid->addWidget(adminEdit(edtCh, "edtCh", panel, kAdminEditWidth), 2, 1);
  grid->addWidget(label("Sync:"), 2, 2);
  // One text holds all three sync values, which is why the field is wider and spans three columns;
  // ParseSurveySyncText splits it.
  grid->addWidget(adminEdit(edtSync, "edtSync", panel, 100), 2, 3, 1, 3);
  cboInverted = new QCheckBox(QStringLiteral("inv"), panel);
  cboInverted->setObjectName(QStringLiteral("cboInverted"));
  // Placed in row 1, in the free cell next to the speed field, although it is created after the
  // row 2 fields.
  grid->addWidget(cboInverted, 1, 5);
  grid->addWidget(label("Er filt."), 3, 0);
  grid->addWidget(adminEdit(edtErFilt, "edtErFilt", panel, kAdminEditWidth), 3, 1);
  grid->addWidget(adminEdit(edtErFilt2, "edtErFilt2", panel, 28), 3, 2);
  // readFields needs both texts to be whole numbers, so they start with usable values: filter
  // length 20 and hysteresis 0.
  edtErFilt->setText(QStringLiteral("20"));
  edtErFilt2->setText(QStringLiteral("0"));
  cboEx0A = new QCheckBox(QStringLiteral("ex-0A"), panel);
  cboEx0A->setObjectName(QStringLiteral("cboEx0A"));
  // Checked from the start; runOptions passes the state on at every capture tick.
  cboEx0A->setChecked(true);
  grid->addWidget(cboEx0A, 3, 3, 1, 2);
  grid->setColumnStretch(6, 1);
  return panel;
}

// Stores the panel in pnlVds and returns it as well, so the caller can add it straight to its
// layout. It starts hidden, and layoutForMode shows it in VdS mode.
QWidget* TdlgLinkScan::buildVdsPanel() {
  pnlVds = new QFrame(this);
  pnlVds->setObjectName(QStringLiteral("pnlVds"));
  auto* h = new QHBoxLayout(pnlVds);
  h->setContentsMargins(4, 2, 4, 2);
  sh80p = new QWidget(pnlVds);
  sh80p->setObjectName(QStringLiteral("sh80p"));
  sh80p->setFixedSize(28, 28);
  // Lets this plain widget draw a background set through a style sheet.
  sh80p->setAttribute(Qt::WA_StyledBackground, true);
  lbl80p = new QLabel(QStringLiteral("NO INFORMATION"), pnlVds);
  lbl80p->setObjectName(QStringLiteral("lbl80p"));
  // font() gives read-only access, so the bold weight is set on a copy and the copy is assigned
  // back.
  QFont bold = lbl80p->font();
  bold.setBold(true);
  lbl80p->setFont(bold);
  h->addWidget(sh80p);
  h->addWidget(lbl80p, 1);
  pnlVds->setVisible(false);
  return pnlVds;
}

// Creates all device controls, but does not decide whether they can be used: that is left to
// EnableDevicePanel.
QWidget* TdlgLinkScan::buildDeviceColumn() {
  auto* column = new QFrame(this);
  column->setObjectName(QStringLiteral("pnlDevices"));
  column->setFrameShape(QFrame::StyledPanel);
  auto* v = new QVBoxLayout(column);
  v->setContentsMargins(8, 6, 8, 6);
  auto* grid = new QGridLayout;
  // Creates the list, stores it in the member and returns it, so cboch can already be filled right
  // after the addWidget call that creates it.
  const auto combo = [column](QComboBox*& member, const char* name) {
    member = new QComboBox(column);
    member->setObjectName(QLatin1String(name));
    return member;
  };
  grid->addWidget(FormBuilder::fieldLabel(QStringLiteral("Channel:"), column), 0, 0);
  grid->addWidget(combo(cboch, "cboch"), 0, 1);
  // OperateDevice takes the channel from the text, not the index. With the entry 0 selected it
  // keeps the dialog's own sync word.
  cboch->addItem(QStringLiteral("0"));
  grid->addWidget(FormBuilder::fieldLabel(QStringLiteral("Device #1 address:"), column), 1, 0);
  grid->addWidget(combo(cboAdd1, "cboAdd1"), 1, 1);
  grid->addWidget(FormBuilder::fieldLabel(QStringLiteral("Device #1 type:"), column), 2, 0);
  grid->addWidget(combo(cboType1, "cboType1"), 2, 1);
  grid->addWidget(FormBuilder::fieldLabel(QStringLiteral("Device #2 address:"), column), 3, 0);
  grid->addWidget(combo(cboAdd2, "cboAdd2"), 3, 1);
  grid->addWidget(FormBuilder::fieldLabel(QStringLiteral("Device #2 type:"), column), 4, 0);
  grid->addWidget(combo(cboType2, "cboType2"), 4, 1);
  // Must stay unsorted and without gaps: btnManual1Click uses the index as the address, so entry
  // 17 has to be address 17.
  for (QComboBox* c : {cboAdd1, cboAdd2})
    for (int a = 0; a < kAddresses; ++a) c->addItem(QString::number(a));
  // Fixes index 0 as Module and 1 as Sensor for both devices; code that works with the index
  // depends on this order.
  for (QComboBox* c : {cboType1, cboType2}) c->addItems({QStringLiteral("Module"), QStringLiteral("Sensor")});
  v->addLayout(grid);
  const QString manual = QStringLiteral("manual un-commissioning");
  const QString restart = QStringLiteral("manual restart");
  auto* ops = new QGridLayout;
  // Column 0 belongs to device #1 and column 1 to device #2, as the labels in row 2 show. The
  // captions are the same in both columns, so only the members tell the buttons apart.
  ops->addWidget(pushButton(btnManual1, "btnManual1", manual,
                            QStringLiteral("Manual un-commissioning"), column), 0, 0);
  ops->addWidget(pushButton(btnManual2, "btnManual2", manual,
                            QStringLiteral("Manual un-commissioning"), column), 0, 1);
  ops->addWidget(pushButton(btnRestart1, "btnRestart1", restart,
                            QStringLiteral("Restart devices"), column), 1, 0);
  ops->addWidget(pushButton(btnRestart2, "btnRestart2", restart,
                            QStringLiteral("Restart devices"), column), 1, 1);
  ops->addWidget(new QLabel(QStringLiteral("#1"), column), 2, 0, Qt::AlignHCenter);
  ops->addWidget(new QLabel(QStringLiteral("#2"), column), 2, 1, Qt::AlignHCenter);
  v->addLayout(ops);
  // This button and btnComm need m_autoCommissionAllowed as well as an enabled panel.
  v->addWidget(pushButton(btnUncomm, "btnUncomm",
                          QStringLiteral("  PERFORM AUTOMATIC UN-COMMISSIONING"),
                          QStringLiteral("Perform un-commissioning of commissioned devices"),
                          column));
  v->addWidget(pushButton(btnComm, "btnComm", QStringLiteral("PERFORM AUTOMATIC COMMISSIONING"),
                          QStringLiteral("Perform commissioning of un-commissioned devices"),
                          column));
  // Read only when the automatic commissioning is handed over, where it makes Tag 2 instead of 1.
  cboidle = new QCheckBox(QStringLiteral("GATEWAY un-commissioned + DEVICE #2 commissioned"),
                          column);
  cboidle->setObjectName(QStringLiteral("cboidle"));
  v->addWidget(cboidle);
  memCfgCommLog = new QPlainTextEdit(column);
  memCfgCommLog->setObjectName(QStringLiteral("memCfgCommLog"));
  memCfgCommLog->setReadOnly(true);
  // The fixed height overrides the stretch factor given below, so the log does not grow with the
  // column.
  memCfgCommLog->setFixedHeight(191);
  v->addWidget(memCfgCommLog, 1);
  return column;
}

// Outside VdS mode only the left-hand column shows; VdS mode adds the
// device column and the status panel, and lets the device panel work.
void TdlgLinkScan::layoutForMode() {
  // Needs m_vds to be set beforehand, and m_autoCommissionAllowed for the call after the next
  // line.
  pnlDevices->setVisible(m_vds);
  pnlVds->setVisible(m_vds);
  EnableDevicePanel(true);
  // Comes last, because the size depends on which panels are now visible.
  adjustSize();
}

// The one place that switches the device controls, used by the survey and by the device
// operations. The log stays out of the list, so it can be scrolled while an operation runs.
void TdlgLinkScan::EnableDevicePanel(bool enable) {
  // The list type is spelled out because the controls are of different classes and the compiler
  // could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{cboAdd1, cboAdd2, cboch, cboType1, cboType2,
                                                    btnManual1, btnManual2, btnRestart1,
                                                    btnRestart2, cboidle})
    w->setEnabled(enable);
  // Both conditions must hold: after an operation the panel is enabled again, but with
  // m_autoCommissionAllowed false these two buttons stay disabled.
  btnComm->setEnabled(enable && m_autoCommissionAllowed);
  btnUncomm->setEnabled(enable && m_autoCommissionAllowed);
}
