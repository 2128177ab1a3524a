/*
 * Edits one design device by an exchange of values: SetDevice fills the controls, the user changes
 * them, and OK checks the input and copies it into the fields that GetDevice hands back. Nothing
 * is copied until the checks have passed, so refused input leaves those fields as they were. Two
 * settings share one number: orientationOrMasters holds the additional masters of an indicator, or
 * an orientation 0..7 for a type that has one. The search button takes the same path as OK and
 * differs in how the form ends.
 */
#include "editor/forms/dlgEditDeviceU.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <type_traits>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGeometry.h"
#include "design/frmHelperAddresses.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

constexpr int kTextLength = 128;
constexpr int kInfoLength = 1024;
constexpr int kAddresses = 159;
constexpr int kIndicatorAddresses = 89;
constexpr int kPowerIndexes = 33;
// Grid places of the orientation buttons 0..7: 0 at the top, then clockwise.
constexpr int kCircle[8][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};

}  // namespace

TdlgEditDevice::TdlgEditDevice(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEditDevice")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(8);
  const auto label = [this](const char* text, const char* name = nullptr) {
    auto* l = new QLabel(QLatin1String(text), this);
    if (name) l->setObjectName(QLatin1String(name));
    return l;
  };
  // Creates a control of the class its member pointer declares, so the header alone decides the
  // class. Dereferencing yields a reference type, which new does not accept, hence the
  // remove_reference_t.
  const auto make = [this](auto*& member, const char* name) {
    member = new std::remove_reference_t<decltype(*member)>(this);
    member->setObjectName(QLatin1String(name));
  };
  make(edtLoc, "edtLoc");
  edtLoc->setMaxLength(kTextLength);
  make(cbotype, "cbotype");
  make(memInfo, "memInfo");
  inputMemo(memInfo, kInfoLength);
  memInfo->setMinimumHeight(90);
  make(cboLoopAdd, "cboLoopAdd");
  make(Panel1, "Panel1");
  Panel1->setFixedSize(60, 26);
  Panel1->installEventFilter(this);
  make(cboPower, "cboPower");
  make(cboPosition, "cboPosition");
  // The row number is the exchanged value: BOTTOM is 0 and RIGHT is 3, so reordering these texts
  // would change what a position means.
  for (const char* p : {"BOTTOM", "TOP", "LEFT", "RIGHT"}) cboPosition->addItem(QLatin1String(p));
  make(edtmas, "edtmas");
  edtmas->setMaxLength(kTextLength);
  Label1 = label("Device Address:", "Label1");
  Label13 = label("Power:", "Label13");
  Label2 = label("dBm", "Label2");
  lblrem = label("Additional masters:", "lblrem");

  auto* address = new QHBoxLayout;
  address->addWidget(cboLoopAdd, 1);
  address->addWidget(Panel1);
  auto* power = new QHBoxLayout;
  power->addWidget(cboPower, 1);
  power->addWidget(Label2);
  auto* circle = new QGridLayout;
  auto* orientation = new QButtonGroup(this);
  // The group makes the buttons exclusive, and k is the orientation itself. Button 3, for example,
  // sits at row 2, column 2, the lower right corner.
  for (int k = 0; k < 8; ++k) {
    RadioButton[k] = new QRadioButton(this);
    RadioButton[k]->setObjectName(QStringLiteral("RadioButton_%1").arg(k));
    RadioButton[k]->setProperty("tag", k);
    orientation->addButton(RadioButton[k], k);
    circle->addWidget(RadioButton[k], kCircle[k][0], kCircle[k][1], Qt::AlignCenter);
  }
  circle->addWidget(label("+"), 1, 1, Qt::AlignCenter);

  int r = 0;
  fields->addWidget(label("Location:"), r, 0);
  fields->addWidget(edtLoc, r++, 1);
  fields->addWidget(label("Type:"), r, 0);
  fields->addWidget(cbotype, r++, 1);
  fields->addWidget(label("Information:"), r, 0, Qt::AlignTop);
  fields->addWidget(memInfo, r++, 1);
  fields->addWidget(Label1, r, 0);
  fields->addLayout(address, r++, 1);
  fields->addWidget(Label13, r, 0);
  fields->addLayout(power, r++, 1);
  fields->addWidget(label("Info position:"), r, 0);
  fields->addWidget(cboPosition, r++, 1);
  fields->addWidget(label("Orientation:"), r, 0, Qt::AlignTop);
  fields->addLayout(circle, r++, 1, Qt::AlignLeft);
  fields->addWidget(lblrem, r, 0);
  fields->addWidget(edtmas, r++, 1);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields, 1);
  layout->addSpacing(6);
  QHBoxLayout* buttons = buttonRow();
  btnAutoFindParents = new QPushButton(QStringLiteral("Search links"), this);
  btnAutoFindParents->setObjectName(QStringLiteral("btnAutoFindParents"));
  btnAutoFindParents->setToolTip(QStringLiteral("Search links for node"));
  // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter could
  // start the search instead of OK.
  btnAutoFindParents->setAutoDefault(false);
  buttons->insertWidget(1, btnAutoFindParents);
  layout->addLayout(buttons);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });
  connect(btnAutoFindParents, &QPushButton::clicked, this,
          [this] { btnOkClick(btnAutoFindParents); });

  double dbm = 0;
  for (int i = 0; i < kPowerIndexes; ++i) cboPower->addItem(getPowerLevel(i, &dbm));
  lblrem->setVisible(false);
  edtmas->setVisible(false);
  resize(460, 560);
  FormCreate();
}

// Row a - 1 shows address a, so btnOkClick gets the address as row + 1, and a list without a
// selection (-1) gives 0.
void TdlgEditDevice::fillAddresses(int count) {
  cboLoopAdd->clear();
  for (int a = 1; a <= count; ++a) cboLoopAdd->addItem(QString::number(a));
}

// Expects a freshly built form: rows it shows or hides are not put back by a later call. The
// address list is filled before a row is selected, because its length depends on the type.
void TdlgEditDevice::SetDevice(int address, int infoPosition, int power, const QString& info,
                               const QString& caption, const QString& location,
                               int orientationOrMasters, int type, bool searchAllowed) {
  setWindowTitle(caption);
  m_openingType = type;
  m_masters = type == kTypeIndicator ? orientationOrMasters : 0;
  const bool fixedType = type == kTypeGateway || type == kTypeIndicator;
  cbotype->setEnabled(!fixedType);
  btnAutoFindParents->setVisible(!fixedType && searchAllowed);
  cbotype->clear();
  // The type number travels as item data, since the rows follow DeviceTypeChoices and not the
  // numbering. If the type is not among the choices, findData gives -1 and OK asks for a type.
  for (int t : DeviceTypeChoices(type)) cbotype->addItem(DeviceTypeShortName(t), t);
  cbotype->setCurrentIndex(cbotype->findData(type));
  // The hidden power list still gets its index below, so OK hands an index in range back
  // unchanged.
  if (cfgHPOW) {
    for (QWidget* w : {static_cast<QWidget*>(Label13), static_cast<QWidget*>(cboPower),
                       static_cast<QWidget*>(Label2)})
      w->setVisible(false);
    resize(width(), 475);
  }
  fillAddresses(type == kTypeIndicator ? kIndicatorAddresses : kAddresses);
  if (type == kTypeIndicator) {
    lblrem->setVisible(true);
    edtmas->setVisible(true);
    QString masters;
    QString labels[2];
    int numbers[2];
    MastersText(orientationOrMasters, masters, labels, numbers);
    edtmas->setText(masters);
  }
  memInfo->setPlainText(info);
  edtLoc->setText(location);
  // Address 5 selects row 4; address 0, or 160 in a list of 159, leaves the list without a
  // selection.
  cboLoopAdd->setCurrentIndex(address - 1 < cboLoopAdd->count() ? address - 1 : -1);
  cboPosition->setCurrentIndex(infoPosition >= 0 && infoPosition < 4 ? infoPosition : -1);
  cboPower->setCurrentIndex(power >= 0 && power < kPowerIndexes ? power : -1);
  cboPower->setEnabled(cfgEPOWER);
  const bool oriented = TypeHasOrientation(type);
  for (QRadioButton* b : RadioButton) b->setEnabled(oriented);
  if (oriented) {
    const int o = orientationOrMasters >= 0 && orientationOrMasters < 8 ? orientationOrMasters : 0;
    RadioButton[o]->setChecked(true);
  } else {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // buttons are cleared.
    RadioButton[0]->group()->setExclusive(false);
    for (QRadioButton* b : RadioButton) b->setChecked(false);
    RadioButton[0]->group()->setExclusive(true);
  }
}

int TdlgEditDevice::chosenType() const {
  return cbotype->currentIndex() < 0 ? -1 : cbotype->currentData().toInt();
}

int TdlgEditDevice::selectedOrientation() const {
  for (int k = 0; k < 8; ++k)
    if (RadioButton[k]->isChecked()) return k;
  return -1;
}

// Works only while cfgUSRLVL is 1. The flag makes btnOkClick skip the address check and store 0;
// nothing on the form takes it back.
void TdlgEditDevice::Panel1DblClick() {
  if (cfgUSRLVL != 1) return;
  Label1->setText(QStringLiteral("Force add 0"));
  cboLoopAdd->setEnabled(false);
  m_forcedZero = true;
}

bool TdlgEditDevice::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::MouseButtonDblClick) Panel1DblClick();
  return EditorDialog::eventFilter(watched, event);
}

// The question about a changed type comes after the checks, so the user is asked only about input
// that has passed them. Each early return keeps the form open with result state 2.
void TdlgEditDevice::btnOkClick(QObject* sender) {
  const int type = chosenType();
  const int address = cboLoopAdd->currentIndex() + 1;
  // A refused OK leaves nothing accepted.
  ResultState = 2;
  if (type < 0) {
    ShowWarning(QStringLiteral("Please choose the type of the device!"));
    return;
  }
  if (!m_forcedZero && !DeviceAddressValid(type, address)) {
    ShowWarning(QStringLiteral("Invalid address!"));
    return;
  }
  // The list is parsed into a local, so m_masters keeps its value when the text is refused or the
  // type change is declined.
  int masters = m_masters;
  if (m_openingType == kTypeIndicator && !ParseLabelList(edtmas->text(), masters)) {
    ShowWarning(QStringLiteral("Invalid masters!"));
    return;
  }
  if (type != m_openingType &&
      AskOkCancel(QStringLiteral("Are you sure you want to change device type ?")) !=
          mrOk)
    return;
  m_info = memInfo->toPlainText();
  m_address = m_forcedZero ? 0 : address;
  m_infoPosition = cboPosition->currentIndex();
  m_power = cboPower->currentIndex();
  m_location = edtLoc->text();
  m_masters = masters;
  m_orientation = selectedOrientation();
  m_newType = type == m_openingType ? kNoTypeChange : type;
  if (sender == btnAutoFindParents) {
    // Set before done(), which ends the form as rejected; this state is what tells a search from a
    // plain cancel.
    ResultState = kSearchLinks;
    done(QDialog::Rejected);
    return;
  }
  acceptInput();
}

// Until an OK has passed its checks, the fields hold their initial values. With no orientation
// button checked, the caller's argument stays: pass 7 and 7 comes back.
void TdlgEditDevice::GetDevice(int& address, int& infoPosition, int& power, QString& info,
                               QString& location, int& orientationOrMasters, int& type) const {
  address = m_address;
  infoPosition = m_infoPosition;
  power = m_power;
  info = m_info;
  location = m_location;
  if (m_openingType == kTypeIndicator)
    orientationOrMasters = m_masters;
  else if (m_orientation >= 0)
    orientationOrMasters = m_orientation;
  type = m_newType;
}
