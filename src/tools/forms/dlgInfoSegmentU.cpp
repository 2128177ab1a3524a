// The info-segment editor's window: its grid and buttons, the cell editor,
// Clear, export and import, and its closing rule. The radio operations:
// dlgInfoSegmentRun.cpp.
#include "tools/forms/dlgInfoSegmentU.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/MarqueeProgress.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "project/ProjectGlobals.h"
#include "tools/InfoSegment.h"
#include "tools/InfoSegmentFile.h"
#include "tools/InfoSegmentModel.h"
#include "tools/ToolsGlobals.h"
#include "app/forms/frmHelperStyle.h"
#include "project/frmHelperProject.h"

namespace {

constexpr int kPanelWidth = 104;
constexpr int kButtonHeight = 25;
const QString kFileFilter = QStringLiteral("IS files (*.IS)|*.IS");
const QString kFileExtension = QStringLiteral("IS");

// The grid, its header and the cell editor share this font, and the column width is measured with
// it, so the padded text lines up and fits.
QFont fixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

// Gives the style sheet form of a colour, such as rgb(192,192,192); the alpha part is dropped.
QString rgb(const QColor& c) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The title row's look: silver, black text, a raised frame one pixel wide.
QString titleRowStyle() {
  const InfoSegment::CellColours title = InfoSegment::ColoursOf(0, true);
  const QString light = rgb(InfoSegment::TitleFrameLight());
  const QString dark = rgb(InfoSegment::TitleFrameDark());
  // The light colour goes to the top and left edges and the dark one to the bottom and right,
  // which makes the section look raised. The arg call with four texts fills all the places in one
  // pass.
  return QStringLiteral(
             "QHeaderView::section { background-color: %1; color: %2; padding: 1px 2px;"
             " border-style: solid; border-width: 1px; border-top-color: %3;"
             " border-left-color: %3; border-bottom-color: %4; border-right-color: %4; }")
      .arg(rgb(title.background), rgb(title.text), light, dark);
}

// The in-place editor of the value cells: opens with the cell's value text
// and hands what was typed to the window's check.
class ValueDelegate final : public QStyledItemDelegate {
 public:
  // The dialog is also the QObject parent, because a view does not take ownership of a delegate
  // set for a column. The delegate therefore cannot outlive m_dialog by more than the dialog's own
  // teardown.
  explicit ValueDelegate(TdlgInfoSegment* dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtValue"));
    edit->setFont(fixedFont());
    edit->setFrame(false);
    return edit;
  }
  // The cast holds because createEditor makes nothing but a QLineEdit. The row number of the index
  // is the byte number the dialog's methods expect.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(m_dialog->vleE2PGetEditText(index.row()));
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    // The error box of a refused value takes the focus from the editor,
    // which would commit it a second time.
    if (m_validating) return;
    // The flag is mutable because Qt declares setModelData const. The text goes to the dialog
    // rather than straight to the model, so the check and its error box are in one place; after a
    // refusal the cell simply shows the model's value again.
    m_validating = true;
    m_dialog->vleE2PValidate(index.row(), static_cast<QLineEdit*>(editor)->text());
    m_validating = false;
  }

 private:
  TdlgInfoSegment* m_dialog;
  mutable bool m_validating = false;
};

// The member is taken by reference, so the new button is stored in the dialog's field and also
// returned for the layout call.
QPushButton* button(QPushButton*& member, const char* name, const char* caption, int tag,
                    QWidget* parent) {
  member = new QPushButton(QLatin1String(caption), parent);
  member->setObjectName(QLatin1String(name));
  member->setFixedHeight(kButtonHeight);
  setTag(member, tag);
  return member;
}

}  // namespace

// The model, its descriptions and readTarget exist after construction in both modes. With
// Build::WhenShown the control pointers and m_progress stay null until setVisible(true), so code
// that touches them must run after that.
TdlgInfoSegment::TdlgInfoSegment(QWidget* owner, Build build) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgInfoSegment"));
  setWindowTitle(QStringLiteral("Info Segment"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setModal(false);
  resize(960, 640);
  m_model = new InfoSegmentModel(this);
  m_model->setDescriptions(
      InfoSegment::LoadDescriptions(gResDir + QStringLiteral("info_segment.txt")));
  // frmMain is looked up at each call, not captured here, so a missing main window makes the read
  // fail instead of leaving a stale pointer in use.
  readTarget = [](DirectTarget* target) {
    return frmMain && frmMain->ReadDirectCommandTarget(target);
  };
  if (build == Build::Now) makeControls();
}

// show() and hide() both arrive here. The controls must exist before the base class shows the
// window, while hiding a window that was never shown builds nothing.
void TdlgInfoSegment::setVisible(bool visible) {
  if (visible) makeControls();
  QDialog::setVisible(visible);
}

// vleE2P doubles as the mark that the controls exist. Without this test every showing would build
// a second set and connect the clicks again. The order matters as well: the progress view and the
// connections need the built controls, and FormCreate comes last so that styling and translation
// reach all of them.
void TdlgInfoSegment::makeControls() {
  if (vleE2P) return;
  buildControls();
  m_progress = std::make_unique<MarqueeProgress>(lblProgress, pbOperation);
  connect(btnClear, &QPushButton::clicked, this, &TdlgInfoSegment::btnClearClick);
  connect(btnExportInfo, &QPushButton::clicked, this, &TdlgInfoSegment::btnExportInfoClick);
  connect(btnImport, &QPushButton::clicked, this, &TdlgInfoSegment::btnImportClick);
  connect(btnGetInfoAll, &QPushButton::clicked, this, &TdlgInfoSegment::btnGetInfoAllClick);
  connect(btnSetInfoAll, &QPushButton::clicked, this, &TdlgInfoSegment::btnSetInfoAllClick);
  connect(btnIsRestart, &QPushButton::clicked, this, &TdlgInfoSegment::btnIsRestartClick);
  // Each lambda keeps its own button and passes it as the sender, from which btnGetInfoAClick
  // derives the direction and the segment.
  for (QPushButton* b : {btnGetInfoA, btnGetInfoB, btnGetInfoC, btnGetInfoD, btnSetInfoA,
                         btnSetInfoB, btnSetInfoC, btnSetInfoD})
    connect(b, &QPushButton::clicked, this, [this, b] { btnGetInfoAClick(b); });
  FormCreate();
}

// The global is cleared only when it names this instance, so destroying another one does not lose
// the registered editor. The destructor is defined here because the header only forward-declares
// ProgressView, and unique_ptr needs the full type to delete it.
TdlgInfoSegment::~TdlgInfoSegment() {
  if (dlgInfoSegment == this) dlgInfoSegment = nullptr;
}

void TdlgInfoSegment::buildControls() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);

  QV_MAKE(vleE2P, QTableView, this);
  vleE2P->setModel(m_model);
  // Only column 1 gets this delegate; column 0 keeps the view's standard one.
  vleE2P->setItemDelegateForColumn(1, new ValueDelegate(this));
  vleE2P->setFont(fixedFont());
  vleE2P->horizontalHeader()->setFont(fixedFont());
  vleE2P->horizontalHeader()->setStyleSheet(titleRowStyle());
  vleE2P->horizontalHeader()->setHighlightSections(false);
  vleE2P->horizontalHeader()->setStretchLastSection(true);
  vleE2P->verticalHeader()->setVisible(false);
  const QFontMetrics metrics(fixedFont());
  // Row height follows the font, with 4 pixels to spare, instead of a fixed number that a larger
  // system font would outgrow.
  vleE2P->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
  // Wide enough for 76 characters of the fixed font; the last column takes whatever width is left.
  vleE2P->setColumnWidth(0, metrics.horizontalAdvance(QString(76, u'0')));
  vleE2P->setSelectionMode(QAbstractItemView::SingleSelection);
  vleE2P->setSelectionBehavior(QAbstractItemView::SelectItems);
  // A single click only selects. Typing over a selected value opens the editor at once, as do a
  // double click and the platform's edit key.
  vleE2P->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  vleE2P->setWordWrap(false);
  // The first value cell is current from the start, so the keyboard works on byte 0 without a
  // click.
  vleE2P->setCurrentIndex(m_model->index(0, 1));
  // The stretch of 1 gives the grid all the extra width when the window grows, while the button
  // panel keeps its fixed width.
  layout->addWidget(vleE2P, 1);
  layout->addWidget(buildButtonPanel());
}

QWidget* TdlgInfoSegment::buildButtonPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlButtons"));
  panel->setFixedWidth(kPanelWidth);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(2, 2, 2, 2);
  col->setSpacing(4);
  // The buttons outside the two segment groups carry tag 0 without using it. For restart,
  // btnGetInfoAClick compares the pointer before any tag is read, otherwise its 0 would mean
  // reading segment A.
  col->addWidget(button(btnClear, "btnClear", "clear grid", 0, panel));
  col->addWidget(button(btnExportInfo, "btnExportInfo", "export", 0, panel));
  col->addWidget(button(btnImport, "btnImport", "import", 0, panel));
  col->addSpacing(12);
  col->addWidget(button(btnGetInfoAll, "btnGetInfoAll", "GET INFO", 0, panel));
  col->addWidget(button(btnSetInfoAll, "btnSetInfoAll", "SET INFO", 0, panel));
  col->addWidget(button(btnIsRestart, "btnIsRestart", "restart", 0, panel));
  col->addSpacing(12);
  // From here the tag selects the operation: 0 to 3 read A to D, and the SET group below continues
  // with 4 to 7. A new button between them must not shift these numbers.
  col->addWidget(button(btnGetInfoA, "btnGetInfoA", "GET INFO A", 0, panel));
  col->addWidget(button(btnGetInfoB, "btnGetInfoB", "GET INFO B", 1, panel));
  col->addWidget(button(btnGetInfoC, "btnGetInfoC", "GET INFO C", 2, panel));
  col->addWidget(button(btnGetInfoD, "btnGetInfoD", "GET INFO D", 3, panel));
  col->addSpacing(12);
  col->addWidget(button(btnSetInfoA, "btnSetInfoA", "SET INFO A", 4, panel));
  col->addWidget(button(btnSetInfoB, "btnSetInfoB", "SET INFO B", 5, panel));
  col->addWidget(button(btnSetInfoC, "btnSetInfoC", "SET INFO C", 6, panel));
  col->addWidget(button(btnSetInfoD, "btnSetInfoD", "SET INFO D", 7, panel));
  // Takes up the spare height, which keeps the buttons at the top and the progress label and bar
  // at the bottom.
  col->addStretch(1);
  QV_MAKE(lblProgress, QLabel, panel);
  lblProgress->setWordWrap(true);
  col->addWidget(lblProgress);
  QV_MAKE(pbOperation, QProgressBar, panel);
  pbOperation->setTextVisible(false);
  pbOperation->setRange(0, 100);
  pbOperation->setValue(0);
  pbOperation->setFixedHeight(14);
  col->addWidget(pbOperation);
  return panel;
}

void TdlgInfoSegment::FormCreate() {
  StyleForm(this);
  TranslateComponents(this);
}

bool TdlgInfoSegment::FormCloseQuery() { return !running(); }

void TdlgInfoSegment::closeEvent(QCloseEvent* event) {
  // The window is kept for the whole program run: closing only hides it,
  // and not while one of its runs waits for the dongle.
  event->ignore();
  if (FormCloseQuery()) hide();
}

// Escape reaches QDialog through reject() without a close event, so the rule of closeEvent has to
// be applied here too.
void TdlgInfoSegment::reject() {
  if (FormCloseQuery()) QDialog::reject();
}

QString TdlgInfoSegment::PadRight(const QString& text, int width) {
  return InfoSegment::PadRight(text, width);
}

QString TdlgInfoSegment::BitDigits(int value, int bits) {
  return InfoSegment::BitDigits(value, bits);
}

// The byte is the grid row. The text is also remembered in m_previousValue as the state before the
// edit.
QString TdlgInfoSegment::vleE2PGetEditText(int byte) {
  m_previousValue = m_model->valueText(byte);
  return m_previousValue;
}

// Unchanged text is accepted without a call to setData, so opening and leaving a cell never writes
// to the model or raises the error box.
bool TdlgInfoSegment::vleE2PValidate(int byte, const QString& text) {
  if (text == m_model->valueText(byte)) return true;
  if (m_model->setData(m_model->index(byte, 1), text, Qt::EditRole)) return true;
  // The cell keeps its previous value.
  ShowError(QStringLiteral("Incorrect value!"));
  return false;
}

// Replaces all the lines at once and asks no question first.
void TdlgInfoSegment::btnClearClick() { m_model->setLines(InfoSegment::ClearedLines()); }

void TdlgInfoSegment::btnExportInfoClick() { ExportInfo(QDateTime::currentDateTime()); }

// The time comes in as a parameter, so the proposed file name depends on the caller's value and
// not on a clock read here. An empty path means the dialog was cancelled, and nothing is written
// or reported.
void TdlgInfoSegment::ExportInfo(const QDateTime& when) {
  const QString path = RunSaveDialog(
      kFileFilter, QStringLiteral("Save info segment file"), kFileExtension,
      InfoSegmentFile::DefaultName(when), IsProjectOpen() ? gProjectPath : QString());
  if (path.isEmpty()) return;
  if (!InfoSegmentFile::Save(path, m_model->lines()))
    ShowError(Translate(QStringLiteral("Error writing file")) + QStringLiteral("\n\n") +
                         path);
}

void TdlgInfoSegment::btnImportClick() {
  const QString path = RunOpenDialog(
      kFileFilter, QStringLiteral("Load info segment file"), kFileExtension, QString(),
      IsProjectOpen() ? gProjectPath : QString());
  if (path.isEmpty()) return;
  // The file is read into a local list first, so a failed load leaves the grid as it was.
  QStringList lines;
  if (!InfoSegmentFile::Load(path, &lines)) {
    ShowError(QStringLiteral("Error reading file"));
    return;
  }
  m_model->setLines(lines);
  vleE2P->setFocus();
}
