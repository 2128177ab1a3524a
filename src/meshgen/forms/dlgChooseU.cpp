/*
 * Builds the mesh options dialog and moves the options through it in three steps. SetOptions fills
 * the controls, btnOkClick checks the numbers and copies the controls into the m_ fields, and
 * GetOptions reads those fields. A refused number therefore leaves the stored values untouched and
 * the dialog open. The tag of btnEnlarge1 holds the state of the advanced panel, 1 for open and 0
 * for closed, and the rule on the automatic walls correction is applied again whenever one of its
 * two controls changes.
 */
#include "meshgen/forms/dlgChooseU.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "meshgen/MeshOptions.h"

namespace {

constexpr int kLocationsLength = 64;
constexpr int kWidth = 470;

QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QLineEdit* numberEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(60);
  return edit;
}

}  // namespace

TdlgChoose::TdlgChoose(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgChoose")) {
  setWindowTitle(QStringLiteral("Mesh management"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(10);

  QV_MAKE(rgOptions, QGroupBox, QStringLiteral(" Optimization: "), this);
  QV_MAKE(rbBattery, QRadioButton, QStringLiteral("Optimize for battery consumption"), rgOptions);
  QV_MAKE(rbReliability, QRadioButton, QStringLiteral("Optimize for links reliability"), rgOptions);
  // The ids match the optimisation values used elsewhere in the class: 0 for battery, 1 for
  // reliability.
  m_optimisation = new QButtonGroup(this);
  m_optimisation->addButton(rbBattery, 0);
  m_optimisation->addButton(rbReliability, 1);
  auto* options = new QVBoxLayout(rgOptions);
  options->addWidget(rbBattery);
  options->addWidget(rbReliability);
  layout->addWidget(rgOptions);

  auto* generateRow = new QHBoxLayout;
  QV_MAKE(btnEnlarge1, QToolButton, this);
  btnEnlarge1->setToolTip(QStringLiteral("Advanced options"));
  btnEnlarge1->setFixedSize(34, 34);
  QV_MAKE(btnGenerate1, QPushButton, QStringLiteral("GENERATE MESH"), this);
  btnGenerate1->setMinimumSize(200, 40);
  generateRow->addWidget(btnEnlarge1);
  generateRow->addStretch(1);
  generateRow->addWidget(btnGenerate1);
  generateRow->addStretch(1);
  // As wide as the arrow button on the left, so that the two stretches keep the generate button in
  // the middle of the row.
  generateRow->addSpacing(34);
  layout->addLayout(generateRow);

  layout->addWidget(buildAdvancedPanel());
  layout->addWidget(buildHiddenPanel());
  layout->addStretch(1);
  layout->addLayout(buttonRow());
  // Enter starts the generation, not OK. This comes after buttonRow, because btnOk has to exist
  // before its default flags can be cleared.
  btnGenerate1->setDefault(true);
  btnOk->setDefault(false);
  btnOk->setAutoDefault(false);

  // Both buttons share one handler, and only the argument tells them apart: the button itself
  // gives result 1, a null pointer gives kGenerate.
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });
  connect(btnGenerate1, &QPushButton::clicked, this, [this] { btnOkClick(nullptr); });
  connect(btnEnlarge1, &QToolButton::clicked, this, [this] { btnEnlarge1Click(); });
  // The activated signal comes from a user's choice only. Filling the list in SetOptions thus does
  // not replace the coefficient passed in with that of the environment.
  connect(cboType, &QComboBox::activated, this, [this] { cboTypeChange(); });
  connect(chkautobonus, &QCheckBox::clicked, this, [this] { chkautobonusClick(); });
  // Unlike activated, this signal also fires when code changes the index, so applyAutoRule can run
  // in the middle of SetOptions.
  connect(cbobonus, &QComboBox::currentIndexChanged, this, [this] { applyAutoRule(); });
  connect(btnStore, &QPushButton::clicked, this, [this] { btnStoreClick(); });
  // A check box has no signal for typed keys, so they are caught in eventFilter.
  cbofastp->installEventFilter(this);
  setFixedWidth(kWidth);
  FormCreate();
}

QWidget* TdlgChoose::buildAdvancedPanel() {
  QV_MAKE(Panel8, QWidget, this);
  auto* panel = new QVBoxLayout(Panel8);
  panel->setContentsMargins(0, 0, 0, 0);
  chkMaintain = checkBox("chkMaintain", "Maintain existing primary links", Panel8);
  chkRepeater = checkBox("chkRepeater", "Give priority to solution without repeaters", Panel8);
  chkBadAttSolution = checkBox("chkBadAttSolution", "Allow chain with critical/longer links", Panel8);
  for (QCheckBox* box : {chkMaintain, chkRepeater, chkBadAttSolution}) panel->addWidget(box);

  auto* correction = new QHBoxLayout;
  QV_MAKE(lblbonus, QLabel, QStringLiteral("Walls attenuation correction:"), Panel8);
  QV_MAKE(cbobonus, QComboBox, Panel8);
  cbobonus->addItems(WallsCorrectionItems());
  cbobonus->setMaxVisibleItems(12);
  chkautobonus = checkBox("chkautobonus", "Auto", Panel8);
  correction->addWidget(lblbonus);
  correction->addWidget(cbobonus);
  correction->addWidget(new QLabel(QStringLiteral("dB"), Panel8));
  correction->addSpacing(12);
  correction->addWidget(chkautobonus);
  correction->addStretch(1);
  panel->addLayout(correction);

  cbofastp = checkBox("cbofastp", "Quick search", Panel8);
  panel->addWidget(cbofastp);

  auto* locations = new QHBoxLayout;
  QV_MAKE(lbllocr, QLabel, QStringLiteral("Only devices locations:"), Panel8);
  QV_MAKE(edtlocr, QLineEdit, Panel8);
  edtlocr->setMaxLength(kLocationsLength);
  locations->addWidget(lbllocr);
  locations->addWidget(edtlocr, 1);
  panel->addLayout(locations);

  QV_MAKE(btnStore, QPushButton, QStringLiteral("STORE IN REPORT"), Panel8);
  btnStore->setMinimumSize(160, 34);
  btnStore->setAutoDefault(false);
  panel->addWidget(btnStore, 0, Qt::AlignLeft);
  return Panel8;
}

// These controls stay hidden but still take part: SetOptions fills them and btnOkClick reads and
// checks them, so they must be created even though the user never sees them.
QWidget* TdlgChoose::buildHiddenPanel() {
  QV_MAKE(Panel6, QWidget, this);
  auto* grid = new QGridLayout(Panel6);
  grid->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(cboType, QComboBox, Panel6);
  edtAtt = numberEdit("edtAtt", Panel6);
  edtMaxDistanceP = numberEdit("edtMaxDistanceP", Panel6);
  edtMaxDistanceS = numberEdit("edtMaxDistanceS", Panel6);
  chkloweratt = checkBox("chkloweratt", "Try lower distance power loss coefficents", Panel6);
  grid->addWidget(cboType, 0, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Distance power loss coefficent:"), Panel6), 1, 0);
  grid->addWidget(edtAtt, 1, 1);
  grid->addWidget(edtMaxDistanceP, 2, 0);
  grid->addWidget(edtMaxDistanceS, 2, 1);
  grid->addWidget(chkloweratt, 3, 0, 1, 2);
  Panel6->setVisible(false);
  return Panel6;
}

// The unnamed bool is the maintain flag, which is ignored: the box starts unticked at each call.
// The controls must already exist, and the call may be repeated on the same dialog.
void TdlgChoose::SetOptions(int optimisation, bool allowChain, int maxPrimary, int maxSecondary,
                            bool, int environment, int coefficient, bool withoutRepeaters,
                            int wallsCorrection, bool quickSearch, const QString& locations,
                            bool advanced, bool autoWalls) {
  // Stored at once, so GetOptions returns this value even before a button is pressed; the other
  // fields wait for btnOkClick.
  m_optimisationValue = optimisation;
  (optimisation == 1 ? rbReliability : rbBattery)->setChecked(true);
  edtMaxDistanceP->setText(QString::number(maxPrimary));
  edtMaxDistanceS->setText(QString::number(maxSecondary));
  chkMaintain->setChecked(false);
  chkRepeater->setChecked(withoutRepeaters);
  chkBadAttSolution->setChecked(allowChain);
  cbofastp->setChecked(quickSearch);
  edtlocr->setText(locations);
  cbobonus->setCurrentIndex(WallsCorrectionItem(wallsCorrection));
  // Set after the correction, because a change of index runs applyAutoRule and this line would
  // then undo its result. The explicit call that follows also covers an unchanged index, which
  // sends no signal.
  chkautobonus->setChecked(autoWalls);
  applyAutoRule();
  // The filter is a tool of the extended commands.
  lbllocr->setVisible(cfgEXTCOMM);
  edtlocr->setVisible(cfgEXTCOMM);
  // The tag is set to the opposite of the wanted state because the handler flips it: advanced
  // gives 0, which becomes 1, and the panel opens.
  setTag(btnEnlarge1, advanced ? 0 : 1);
  btnEnlarge1Click();
  // Emptied first, or a second call would add the environments again and shift the last item,
  // which has a special meaning below.
  cboType->clear();
  cboType->addItems(EnvironmentItems());
  cboType->setCurrentIndex(EnvironmentItem(environment, cboType->count()));
  // A coefficient under kMinCoefficient is raised to it; btnOkClick would otherwise refuse a field
  // that the user cannot see.
  edtAtt->setText(QString::number(std::max(coefficient, kMinCoefficient)));
  // Only the last environment lets the coefficient be typed; cboTypeChange keeps the same rule.
  edtAtt->setEnabled(cboType->currentIndex() == cboType->count() - 1);
}

// Returns what the last accepted btnOkClick stored, not what the controls show now. Each pointer
// is written without a test, so none may be null. The order differs from SetOptions: allowChain is
// second there and eighth here, between other bool pointers, so the compiler would not notice a
// swap.
void TdlgChoose::GetOptions(int* optimisation, int* maxPrimary, int* maxSecondary, bool* maintain,
                            int* environment, int* coefficient, bool* withoutRepeaters,
                            bool* allowChain, bool* tryLower, int* wallsCorrection,
                            bool* quickSearch, QString* locations, bool* advanced,
                            bool* autoWalls) const {
  *optimisation = m_optimisationValue;
  *maxPrimary = m_maxPrimary;
  *maxSecondary = m_maxSecondary;
  *maintain = m_maintain;
  *environment = m_environment;
  *coefficient = m_coefficient;
  *withoutRepeaters = m_withoutRepeaters;
  *allowChain = m_allowChain;
  *tryLower = m_tryLower;
  *wallsCorrection = m_wallsCorrection;
  *quickSearch = m_quickSearch;
  *locations = m_locations;
  *advanced = m_advanced;
  *autoWalls = m_autoWalls;
}

// Flips the tag first, since fitHeight reads it to choose between 262 and 515.
void TdlgChoose::btnEnlarge1Click() {
  const bool open = tagOf(btnEnlarge1) == 0;
  setTag(btnEnlarge1, open ? 1 : 0);
  btnEnlarge1->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
  Panel8->setVisible(open);
  fitHeight();
}

// The form's own heights, or more where the fonts need it.
void TdlgChoose::fitHeight() {
  // Recalculates the layout after Panel8 was shown or hidden, so that the minimum compared below
  // belongs to the new state.
  layout()->activate();
  const int wanted = tagOf(btnEnlarge1) == 1 ? kExpandedHeight : kCollapsedHeight;
  setFixedHeight(std::max(wanted, layout()->minimumSize().height()));
}

// Replaces the coefficient with that of the chosen environment, so a value typed earlier is lost.
void TdlgChoose::cboTypeChange() {
  const int item = cboType->currentIndex();
  edtAtt->setText(QString::number(EnvironmentCoefficient(item, cboType->count())));
  edtAtt->setEnabled(item == cboType->count() - 1);
}

// Works in one direction: it clears "Auto" when the chosen correction does not allow it, but does
// not tick it again when a later correction would. Clearing by code sends no clicked signal, so
// the handler is not entered again.
void TdlgChoose::applyAutoRule() {
  if (!AutoWallsAllowed(WallsCorrectionOfText(cbobonus->currentText())))
    chkautobonus->setChecked(false);
}

void TdlgChoose::chkautobonusClick() { applyAutoRule(); }

// Compares the typed character, so "E" with Shift or Caps Lock does not count. Each press extends
// the search once more and shows the scale returned.
bool TdlgChoose::cbofastpKeyPress(const QString& text) {
  if (text != QLatin1String("e")) return false;
  const int scale = ExtendMeshSearch();
  ShowInfo(Translate(QStringLiteral("Search extended! ")) + QString::number(scale));
  return true;
}

// Returning true swallows the key, so the check box does not receive it. Other keys, such as Space
// for ticking the box, go on to the base class. The type is tested before the cast, which is valid
// only for key events.
bool TdlgChoose::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbofastp && event->type() == QEvent::KeyPress &&
      cbofastpKeyPress(static_cast<QKeyEvent*>(event)->text()))
    return true;
  return EditorDialog::eventFilter(watched, event);
}

// All checks come before the first assignment, so after a warning the dialog stays open with
// ResultState and the stored options as they were.
void TdlgChoose::btnOkClick(QObject* sender) {
  for (QLineEdit* edit : {edtMaxDistanceP, edtMaxDistanceS}) edit->setText(edit->text().trimmed());
  int primary = 0, secondary = 0, coefficient = 0;
  // The numbers go into locals, and the second length is not examined if the first is refused. One
  // message serves both fields.
  if (!MeshOptionNumber(edtMaxDistanceP->text(), kMinMeshLength, kMaxMeshLength, &primary) ||
      !MeshOptionNumber(edtMaxDistanceS->text(), kMinMeshLength, kMaxMeshLength, &secondary)) {
    ShowWarning(QStringLiteral("Invalid distance!"));
    return;
  }
  if (!MeshOptionNumber(edtAtt->text(), kMinCoefficient, kMaxCoefficient, &coefficient)) {
    ShowWarning(QStringLiteral("Invalid attenuation value!"));
    return;
  }
  // The caller reads the options back for 1 and kGenerate alike; the value decides only what
  // happens next.
  ResultState = sender ? 1 : kGenerate;
  m_environment = cboType->currentIndex();
  m_coefficient = coefficient;
  m_maxPrimary = primary;
  m_maxSecondary = secondary;
  m_maintain = chkMaintain->isChecked();
  m_withoutRepeaters = chkRepeater->isChecked();
  m_allowChain = chkBadAttSolution->isChecked();
  m_tryLower = chkloweratt->isChecked();
  // Taken from the text of the item, not its index, in the same way as in applyAutoRule.
  m_wallsCorrection = WallsCorrectionOfText(cbobonus->currentText());
  m_optimisationValue = rbReliability->isChecked() ? 1 : 0;
  m_quickSearch = cbofastp->isChecked();
  m_locations = edtlocr->text();
  // Keeps the panel state with the options, so that passing it to SetOptions next time reopens the
  // dialog as it was left.
  m_advanced = tagOf(btnEnlarge1) == 1;
  m_autoWalls = chkautobonus->isChecked();
  // Both buttons end as Accepted, so the modal result cannot tell OK from a generation;
  // ResultState does.
  done(QDialog::Accepted);
}
