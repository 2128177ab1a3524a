/*
 * Edits one floor: SetFloor turns the stored numbers into text, btnOkClick has CheckFloorInput
 * turn the text back into numbers or refuse it, and GetFloor returns what was accepted. The result
 * fields are written only by an OK that passes the check, so until then GetFloor gives zeros and
 * empty notes.
 */
#include "editor/forms/dlgEditFloorU.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/frmHelperU.h"
#include "editor/map/MapEditRules.h"

namespace {

constexpr int kNotesLength = 1024;

// The validator lets only digits be typed: length 2 gives the pattern \d{0,2}. It accepts an empty
// field, so that case is left to the check on OK. The height goes without it because it needs a
// decimal sign.
QLineEdit* edit(QWidget* parent, const char* name, int length, bool digitsOnly) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMaxLength(length);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(80);
  if (digitsOnly)
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(length)), e));
  return e;
}

}  // namespace

TdlgEditFloor::TdlgEditFloor(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEditFloor")) {
  setWindowTitle(QStringLiteral("Edit floor information"));
  // The frame of a dialog with its close box; closing it cancels.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(8);
  edtNumber = edit(this, "edtNumber", 1, true);
  edtHeight = edit(this, "edtHeight", 5, false);
  edtAtt = edit(this, "edtAtt", 2, true);
  memDetails = new QPlainTextEdit(this);
  memDetails->setObjectName(QStringLiteral("memDetails"));
  inputMemo(memDetails, kNotesLength);
  const auto label = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
  fields->addWidget(label("Floor number:"), 0, 0);
  fields->addWidget(edtNumber, 0, 1);
  fields->addWidget(label("Height:"), 1, 0);
  fields->addWidget(edtHeight, 1, 1);
  fields->addWidget(label("m"), 1, 2);
  fields->addWidget(label("Ceiling attenuation"), 2, 0);
  fields->addWidget(edtAtt, 2, 1);
  fields->addWidget(label("dB"), 2, 2);
  fields->addWidget(label("Notes:"), 3, 0, Qt::AlignTop);
  // The notes span columns 1 to 3. Only column 3 stretches, which keeps the unit labels next to
  // their narrow fields.
  fields->addWidget(memDetails, 3, 1, 1, 3);
  fields->setColumnStretch(3, 1);
  layout->addLayout(fields, 1);
  layout->addSpacing(6);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  resize(420, 320);
  FormCreate();
}

void TdlgEditFloor::SetFloor(int number, int attenuation, int heightCm, const QString& notes) {
  edtNumber->setText(QString::number(number));
  edtAtt->setText(QString::number(attenuation));
  edtHeight->setText(FloorHeightText(heightCm));
  memDetails->setPlainText(notes);
}

// CheckFloorInput fills the locals and returns the text of the refusal, empty when there is none.
// Working on locals leaves the result fields alone when the input is refused.
void TdlgEditFloor::btnOkClick() {
  int height = 0, attenuation = 0, number = 0;
  const QString refusal =
      CheckFloorInput(edtHeight->text(), edtAtt->text(), edtNumber->text(), height, attenuation,
                      number);
  if (!refusal.isEmpty()) {
    ResultState = 2;
    ShowWarning(refusal);
    return;
  }
  m_number = number;
  m_attenuation = attenuation;
  m_height = height;
  // Outer blanks and line breaks are dropped: two spaces, "roof" and a newline are kept as "roof".
  m_notes = memDetails->toPlainText().trimmed();
  acceptInput();
}

void TdlgEditFloor::GetFloor(int& number, int& attenuation, int& heightCm, QString& notes) const {
  number = m_number;
  attenuation = m_attenuation;
  heightCm = m_height;
  notes = m_notes;
}
