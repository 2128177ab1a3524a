// The un-commissioning tool's controls and their places. Init, the handlers
// and the cell painting: dlgUncToolHandlers.cpp.
#include "tools/forms/dlgUncToolU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmMainU.h"
#include "app/forms/DialogProgress.h"
#include "tools/forms/UncGridView.h"
#include "app/forms/frmHelperStyle.h"

namespace {

// All controls stand at fixed pixel positions within this client area, measured from the constants
// below. kBottomTop is where the part under the grids begins; moving it shifts the identity panel,
// the action buttons and the legend together.
constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 699;
constexpr int kLeft = 8;
constexpr int kBottomTop = 492;
constexpr int kLegendRow = 22;
// The two main buttons lie at 496 and 544. At 44 pixels high, the first ends at 540 and leaves a
// gap of 4.
constexpr int kUncTop = kBottomTop + 4;
constexpr int kScanTop = kBottomTop + 52;

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel positions
// whatever the screen's resolution setting.
QFont arial(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QLabel* heading(const char* text, const char* name, int y, QWidget* parent) {
  auto* label = new QLabel(QLatin1String(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(arial(15, true));
  label->setGeometry(kLeft, y, 900, 18);
  return label;
}

// Fills the box with first..last in order, so an entry's index is its value minus first. setSync,
// setChannel and options() all depend on that. In hex the text has two capital digits: 10 is shown
// as 0A.
QComboBox* list(QComboBox*& box, const char* name, int first, int last, bool hex,
                QWidget* parent) {
  box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  for (int v = first; v <= last; ++v)
    box->addItem(hex ? QString::number(v, 16).toUpper().rightJustified(2, u'0')
                     : QString::number(v));
  return box;
}

// Stores the new button in the caller's field through the reference. A button with an empty
// caption shows its glyph only and relies on the hint to explain it.
QPushButton* button(QPushButton*& b, const char* name, const char* caption, const char* hint,
                    QStyle::StandardPixmap glyph, const QRect& place, QWidget* parent) {
  b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  FormBuilder::styleGlyphButton(b, QLatin1String(caption), QLatin1String(hint),
                                parent->style()->standardIcon(glyph), place.height());
  b->setGeometry(place);
  return b;
}

QCheckBox* check(QCheckBox*& box, const char* name, const char* caption, const QRect& place,
                 QWidget* parent) {
  box = new QCheckBox(QLatin1String(caption), parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(place);
  return box;
}

}  // namespace

// Builds the controls, then the progress view on top of the label and bar among them, then styles
// and translates everything. The window is not ready for use until Init has filled in the values
// and set what is visible.
TdlgUncTool::TdlgUncTool(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgUncTool"));
  setWindowTitle(QStringLiteral("Un-commissioning tool"));
  // CustomizeWindowHint drops the platform's default decorations, so just the title and the close
  // button named here are requested.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The size cannot change because no layout would move the controls along with it.
  setFixedSize(kClientWidth, kClientHeight);
  setFont(arial(15));
  // Both outside connections are replaceable functions with the main window as their default.
  // loadConfiguration and btnCfgReportClick test them before the call, so either may also be left
  // empty.
  selectedConfiguration = MainWindowConfiguration;
  openConfigurationReport = [] {
    if (frmMain) frmMain->btnCfgReportClick(nullptr);
  };
  buildControls();
  m_progress = std::make_unique<DialogProgress>(lblProgress, pbOperation);
  FormCreate();
}

TdlgUncTool::~TdlgUncTool() = default;

void TdlgUncTool::FormCreate() {
  StyleForm(this);
  TranslateComponents(this);
}

// The parts are placed independently of each other, but all must exist before Init. The label and
// the bar made at the end are needed by the progress view that the constructor creates next.
void TdlgUncTool::buildControls() {
  buildGrids();
  buildIdentity();
  buildActions();
  buildLegend();
  lblProgress = new QLabel(this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->setAlignment(Qt::AlignCenter);
  // The progress lines are measured from the bottom edge: the label starts at 699 - 44 = 655 and
  // the bar at 675. Both span the width less a margin on each side.
  lblProgress->setGeometry(kLeft, kClientHeight - 44, kClientWidth - 2 * kLeft, 18);
  pbOperation = new QProgressBar(this);
  pbOperation->setObjectName(QStringLiteral("pbOperation"));
  pbOperation->setTextVisible(false);
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: lime; }"));
  pbOperation->setGeometry(kLeft, kClientHeight - 24, kClientWidth - 2 * kLeft, 16);
}

void TdlgUncTool::buildGrids() {
  // One row per grid: the field to fill, the object names, the heading, the number of cell rows
  // and the top position. Each heading stands at top and its grid 20 pixels lower, so the grids
  // start at 24, 204 and 384.
  const struct {
    UncGridView** grid;
    const char* name;
    const char* headingName;
    const char* text;
    int rows;
    int top;
  } grids[] = {
      {&sgsens, "sgsens", "lblSensors", "SENSORS ADDRESSES", 8, 4},
      {&sgmod, "sgmod", "lblModules",
       "GATEWAY, REPEATERS, CALL POINTS, DKM, MODULES, SOUNDERS ADDRESSES", 8, 184},
      {&sgrem, "sgrem", "lblRemotes", "REMOTE INDICATORS", 5, 364},
  };
  for (const auto& g : grids) {
    heading(g.text, g.headingName, g.top, this);
    *g.grid = new UncGridView(g.rows, this);
    (*g.grid)->setObjectName(QLatin1String(g.name));
    (*g.grid)->move(kLeft, g.top + 20);
    (*g.grid)->setDrawCell([this](UncGridView* grid, int col, int row, const QRect& rect,
                                  QPainter& painter) {
      sgsensDrawCell(grid, col, row, rect, painter);
    });
    (*g.grid)->setSelectCell(
        [this](UncGridView* grid, int col, int row) { return sgsensSelectCell(grid, col, row); });
    // The slot takes no grid argument, so a double click relies on the selection that
    // sgsensSelectCell keeps in the model.
    connect(*g.grid, &UncGridView::doubleClicked, this, &TdlgUncTool::sgsensDblClick);
  }
}

void TdlgUncTool::buildIdentity() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnlSync"));
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setGeometry(kLeft, kBottomTop, 370, 150);
  auto* syncLabel = new QLabel(QStringLiteral("Sync word:"), panel);
  syncLabel->setObjectName(QStringLiteral("lblSync"));
  syncLabel->setGeometry(8, 6, 100, 20);
  QComboBox** syncs[3] = {&cbosync1, &cbosync2, &cbosync3};
  const char* syncNames[3] = {"cbosync1", "cbosync2", "cbosync3"};
  // The range 1 to 255 fixes the offset of one between index and value that setSync and options()
  // use. The boxes stand 62 pixels apart, at 110, 172 and 234.
  for (int i = 0; i < 3; ++i)
    list(*syncs[i], syncNames[i], 1, 255, true, panel)->setGeometry(110 + 62 * i, 4, 58, 24);
  Label18 = new QLabel(QStringLiteral("Channels:"), panel);
  Label18->setObjectName(QStringLiteral("Label18"));
  Label18->setGeometry(8, 36, 100, 20);
  // A QLabel has no clicked signal, so eventFilter watches this one for mouse releases.
  Label18->installEventFilter(this);
  QComboBox** channels[5] = {&cboch, &cboch2, &cboch3, &cboch4, &cboch5};
  const char* channelNames[5] = {"cboch", "cboch2", "cboch3", "cboch4", "cboch5"};
  // Channels run from 0 to 17, which makes index and channel equal. The first box is the main
  // channel and the other four are the backups, the order Init and options() follow.
  for (int i = 0; i < 5; ++i)
    list(*channels[i], channelNames[i], 0, 17, false, panel)->setGeometry(8 + 70 * i, 58, 62, 24);
  btnsetcurrcfg = new QPushButton(QStringLiteral("SET AS CURRENT CONFIGURATION"), panel);
  btnsetcurrcfg->setObjectName(QStringLiteral("btnsetcurrcfg"));
  btnsetcurrcfg->setFont(arial(11));
  btnsetcurrcfg->setGeometry(8, 92, 200, 40);
  connect(btnsetcurrcfg, &QPushButton::clicked, this, &TdlgUncTool::btnsetcurrcfgClick);
}

void TdlgUncTool::buildActions() {
  const int x = 390;
  button(btnUnc, "btnUnc", "UN-COMMISSION CONFIGURED DEVICES", "", QStyle::SP_TrashIcon,
         QRect(x, kUncTop, 360, 44), this);
  button(btnScan, "btnScan", "SCAN ADDRESSES", "", QStyle::SP_BrowserReload,
         QRect(x, kScanTop, 360, 44), this);
  // applyVisibility may move the scan button up to the place of the un-commission button; this is
  // the position it returns to.
  m_scanTop = kScanTop;
  button(btnStop, "btnStop", "", "Stop", QStyle::SP_BrowserStop, QRect(x, kScanTop + 48, 44, 40),
         this);
  btnStop->setVisible(false);
  // Hidden alone would not be enough: FormCloseQuery looks at the enabled state, and a stop button
  // left enabled would keep the idle window from closing.
  btnStop->setEnabled(false);
  button(btnClear, "btnClear", "", "Set all as unknown", QStyle::SP_DialogResetButton,
         QRect(x + 52, kScanTop + 48, 44, 40), this);
  button(btnCfgReport, "btnCfgReport", "", "Open report of current configuration",
         QStyle::SP_FileDialogDetailedView, QRect(x + 104, kScanTop + 48, 44, 40), this);
  // On by default. Init turns it off and hides it when no configuration is loaded.
  check(chkfilter, "chkfilter", "Consider only devices of the current configuration",
        QRect(kLeft, kBottomTop + 154, 380, 20), this)
      ->setChecked(true);
  // Hidden until applyVisibility has looked at cfgUSRLVL.
  check(chkQuickScan, "chkQuickScan", "Quick scan", QRect(x + 160, kScanTop + 52, 120, 20), this)
      ->setVisible(false);
  check(chkShiftChFreq, "chkShiftChFreq", "Shift ch freq (Hz)",
        QRect(x + 160, kScanTop + 74, 150, 20), this);
  chkShiftChFreq->setStyleSheet(QStringLiteral("color: blue;"));
  // The offset stays plain text here. options() passes it on unparsed as shiftText, so nothing in
  // this window checks what was typed.
  edtShiftFreq = new QLineEdit(QStringLiteral("-2000"), this);
  edtShiftFreq->setObjectName(QStringLiteral("edtShiftFreq"));
  edtShiftFreq->setStyleSheet(QStringLiteral("color: white; background: green;"));
  edtShiftFreq->setGeometry(x + 312, kScanTop + 72, 64, 22);
  check(chkWarnBW, "chkWarnBW", "Write warning", QRect(x + 160, kScanTop + 96, 150, 20), this)
      ->setChecked(true);
  // The button is passed along because btnScanClick turns a sender into true for the radio run and
  // a null one into false. btnClearClick likewise asks its question only when it has a sender.
  connect(btnScan, &QPushButton::clicked, this, [this] { btnScanClick(btnScan); });
  connect(btnUnc, &QPushButton::clicked, this, &TdlgUncTool::btnUncClick);
  connect(btnStop, &QPushButton::clicked, this, &TdlgUncTool::btnStopClick);
  connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(btnClear); });
  connect(btnCfgReport, &QPushButton::clicked, this, &TdlgUncTool::btnCfgReportClick);
  // Connected to clicked, not toggled, so a change made by code, such as the reset in
  // loadConfiguration, causes no repaint. Quick scan shares the handler and therefore also just
  // repaints.
  connect(chkfilter, &QCheckBox::clicked, this, &TdlgUncTool::chkfilterClick);
  connect(chkQuickScan, &QCheckBox::clicked, this, &TdlgUncTool::chkfilterClick);
  connect(chkShiftChFreq, &QCheckBox::clicked, this, &TdlgUncTool::chkShiftChFreqClick);
}

void TdlgUncTool::buildLegend() {
  pnlLegend = new QFrame(this);
  pnlLegend->setObjectName(QStringLiteral("pnlLegend"));
  pnlLegend->setFrameShape(QFrame::Box);
  // Five rows of 22 pixels and 12 for the margins make a box 122 high.
  pnlLegend->setGeometry(800, kBottomTop, 210, 5 * kLegendRow + 12);
  // The order matters: placeLegend hides the last two entries in the short form, so the three
  // plain states must come first and the two hatched marks after them.
  const struct {
    QColor colour;
    Qt::BrushStyle hatch;
    const char* text;
  } entries[5] = {
      {UncStateColour(kAddrUncommissioned), Qt::SolidPattern, "UN-COMMISSIONED"},
      {UncStateColour(kAddrConfigured), Qt::SolidPattern, "CONFIGURED"},
      {UncStateColour(kAddrUnknown), Qt::SolidPattern, "UNKNOWN STATE"},
      {UncWrongTypeColour(), Qt::FDiagPattern, "DEVICE WRONG TYPE"},
      {UncTamperColour(), Qt::BDiagPattern, "TAMPER"},
  };
  for (int i = 0; i < 5; ++i) {
    // The swatches and texts are children of the window, not of the frame, which is why
    // placeLegend gives them window coordinates and hides them separately.
    shpLegend[i] = new QLabel(this);
    shpLegend[i]->setObjectName(QStringLiteral("shpLegend%1").arg(i + 1));
    QPixmap swatch(28, 16);
    // A new pixmap has undefined contents, and a pattern brush paints only its lines. The hatched
    // swatches therefore get a white ground first, while the plain ones are finished with this
    // fill.
    swatch.fill(entries[i].hatch == Qt::SolidPattern ? entries[i].colour : QColor(Qt::white));
    if (entries[i].hatch != Qt::SolidPattern) {
      QPainter painter(&swatch);
      painter.fillRect(swatch.rect(), QBrush(entries[i].colour, entries[i].hatch));
    }
    shpLegend[i]->setPixmap(swatch);
    lblLegend[i] = new QLabel(QLatin1String(entries[i].text), this);
    lblLegend[i]->setObjectName(QStringLiteral("lblLegend%1").arg(i + 1));
    lblLegend[i]->setFont(arial(12));
  }
  // Gives the labels their first positions; Init calls it again with the form that suits the mode.
  placeLegend(true);
}

void TdlgUncTool::placeLegend(bool allFive) {
  // With three entries they sit one row lower, in the middle of the space.
  const int first = kBottomTop + 6 + (allFive ? 0 : kLegendRow);
  for (int i = 0; i < 5; ++i) {
    // With five entries the rows start at 498, 520, 542, 564 and 586. With three, the first starts
    // at 520 and the last two, though placed, stay hidden.
    shpLegend[i]->setGeometry(808, first + i * kLegendRow, 28, 16);
    lblLegend[i]->setGeometry(842, first + i * kLegendRow - 1, 165, 18);
    shpLegend[i]->setVisible(allFive || i < 3);
    lblLegend[i]->setVisible(allFive || i < 3);
  }
  pnlLegend->setVisible(allFive);
  // The frame is a sibling of the labels and covers the same area, so it has to lie beneath them.
  pnlLegend->lower();
}

bool TdlgUncTool::eventFilter(QObject* watched, QEvent* event) {
  // Label18Click itself decides whether the click has an effect, by user level and radio state.
  // The event is then passed on, so the label still handles it in the normal way.
  if (watched == Label18 && event->type() == QEvent::MouseButtonRelease) Label18Click();
  return QDialog::eventFilter(watched, event);
}
