/*
 * Edits one wall: SetWall loads the material list and the current values, the handlers keep the
 * attenuation field in step with the material and the check box, and OK stores the result for
 * GetWall. Infinite attenuation travels as -2 and opens as a ticked box with a disabled, empty
 * field. The material number is kept apart from the list, since the selected row can differ from
 * it.
 */
#include "editor/forms/dlgEditWallU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "editor/map/MapEditRules.h"
#include "design/frmHelperWalls.h"

namespace {

constexpr int kNotesLength = 1024;

}  // namespace

TdlgEditWall::TdlgEditWall(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgEditWall")) {
  setWindowTitle(QStringLiteral("Edit wall"));
  // No close box: the wall is left with OK or CANCEL.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(8);
  cboType = new QComboBox(this);
  cboType->setObjectName(QStringLiteral("cboType"));
  edtAtt = new QLineEdit(this);
  edtAtt->setObjectName(QStringLiteral("edtAtt"));
  edtAtt->setMaxLength(2);
  edtAtt->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), edtAtt));
  edtAtt->setAlignment(Qt::AlignRight);
  edtAtt->setFixedWidth(60);
  cboShowMap = new QCheckBox(QStringLiteral("Infinite attenuation"), this);
  cboShowMap->setObjectName(QStringLiteral("cboShowMap"));
  memDetails = new QPlainTextEdit(this);
  memDetails->setObjectName(QStringLiteral("memDetails"));
  inputMemo(memDetails, kNotesLength);
  auto* attenuation = new QHBoxLayout;
  attenuation->addWidget(edtAtt);
  attenuation->addWidget(new QLabel(QStringLiteral("dB"), this));
  attenuation->addSpacing(16);
  attenuation->addWidget(cboShowMap);
  attenuation->addStretch(1);
  fields->addWidget(new QLabel(QStringLiteral("Type:"), this), 0, 0);
  fields->addWidget(cboType, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Attenuation:"), this), 1, 0);
  fields->addLayout(attenuation, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("Notes:"), this), 2, 0, Qt::AlignTop);
  fields->addWidget(memDetails, 2, 1);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields, 1);
  layout->addSpacing(6);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  // activated and clicked report the user's actions only. With signals that also follow changes
  // from code, SetWall would run cboTypeChange itself and mark the material as chosen.
  connect(cboType, &QComboBox::activated, this, [this] { cboTypeChange(); });
  connect(cboShowMap, &QCheckBox::clicked, this, [this] { cboShowMapClick(); });
  resize(440, 300);
  FormCreate();
}

void TdlgEditWall::SetWall(int type, int attenuation, const QString& notes) {
  memDetails->setPlainText(notes);
  cboType->clear();
  for (int i = 0; i < cfgITYPWN; ++i) {
    int defaultAttenuation = 0;
    QString name;
    FillWallMaterials(i, defaultAttenuation, name);
    cboType->addItem(name);
  }
  m_storedType = type;
  m_typeChosen = false;
  // With 10 materials, type 12 shows row 9, but m_storedType keeps 12, and OK returns 12 unless
  // the user picks an entry.
  cboType->setCurrentIndex(type > cboType->count() - 1 ? cboType->count() - 1 : type);
  const bool infinite = attenuation == -2;
  cboShowMap->setChecked(infinite);
  edtAtt->setEnabled(!infinite);
  edtAtt->setText(infinite ? QString() : QString::number(attenuation));
}

// Picking the entry already shown counts as a choice too. The material's default replaces the
// typed attenuation, even while the field is disabled by the check box.
void TdlgEditWall::cboTypeChange() {
  m_typeChosen = true;
  int defaultAttenuation = 0;
  QString name;
  FillWallMaterials(cboType->currentIndex(), defaultAttenuation, name);
  edtAtt->setText(QString::number(defaultAttenuation));
}

// The text stays in the field, so ticking and unticking the box brings the same value back.
void TdlgEditWall::cboShowMapClick() { edtAtt->setEnabled(!cboShowMap->isChecked()); }

void TdlgEditWall::btnOkClick() {
  edtAtt->setText(edtAtt->text().trimmed());
  // Stands for infinite attenuation. It remains when the field is disabled, because the && then
  // skips the parsing; an enabled field holding 15 gives 15.
  int attenuation = -2;
  if (edtAtt->isEnabled() && !ParseWallAttenuation(edtAtt->text(), attenuation)) {
    ResultState = 2;
    ShowWarning(QStringLiteral("Invalid attenuation value!"));
    edtAtt->setFocus();
    return;
  }
  m_notes = memDetails->toPlainText();
  m_type = m_typeChosen ? cboType->currentIndex() : m_storedType;
  m_attenuation = attenuation;
  acceptInput();
}

// Material and attenuation are both 0 until an OK has been accepted.
void TdlgEditWall::GetWall(int& type, int& attenuation, QString& notes) const {
  type = m_type;
  attenuation = m_attenuation;
  notes = m_notes;
}
