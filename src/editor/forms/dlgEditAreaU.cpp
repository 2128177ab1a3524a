/*
 * Moves an area's three texts between the caller and the input fields. SetArea fills the controls,
 * OK checks the name and copies the controls into members, and GetArea hands out those members.
 * Text typed but not accepted therefore does not reach the caller: until OK succeeds, GetArea
 * gives empty strings or the texts accepted last.
 */
#include "editor/forms/dlgEditAreaU.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frmHelperU.h"

namespace {

constexpr int kNameLength = 64;
constexpr int kMemoLength = 1024;

}  // namespace

TdlgEditArea::TdlgEditArea(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgEditArea")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  auto* fields = new QGridLayout;
  fields->setVerticalSpacing(8);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMaxLength(kNameLength);
  memDetails = new QPlainTextEdit(this);
  memDetails->setObjectName(QStringLiteral("memDetails"));
  memSurveyors = new QPlainTextEdit(this);
  memSurveyors->setObjectName(QStringLiteral("memSurveyors"));
  for (QPlainTextEdit* memo : {memDetails, memSurveyors}) {
    memo->setMinimumHeight(110);
    inputMemo(memo, kMemoLength);
  }
  // Top alignment puts the captions of the two tall memos beside their first line instead of their
  // middle.
  auto label = [this](const char* text) {
    auto* l = new QLabel(QLatin1String(text), this);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
  };
  fields->addWidget(label("Name:"), 0, 0);
  fields->addWidget(edtName, 0, 1);
  fields->addWidget(label("Notes:"), 1, 0);
  fields->addWidget(memDetails, 1, 1);
  fields->addWidget(label("Surveyors:"), 2, 0);
  fields->addWidget(memSurveyors, 2, 1);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields, 1);
  layout->addSpacing(6);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  resize(480, 360);
  FormCreate();
}

void TdlgEditArea::SetArea(bool create, const QString& notes, const QString& surveyors,
                           const QString& name) {
  setWindowTitle(Translate(create ? QStringLiteral("Create a new area")
                                  : QStringLiteral("Edit selected area")));
  memDetails->setPlainText(notes);
  memSurveyors->setPlainText(surveyors);
  edtName->setText(name);
}

void TdlgEditArea::GetArea(QString& notes, QString& surveyors, QString& name) const {
  notes = m_notes;
  surveyors = m_surveyors;
  name = m_name;
}

void TdlgEditArea::btnOkClick() {
  // The check runs on the trimmed name, so blanks alone count as empty and "  North " is stored as
  // "North". On refusal no member has changed yet.
  const QString name = edtName->text().trimmed();
  if (name.isEmpty()) {
    ShowWarning(QStringLiteral("Invalid area name!"));
    edtName->setFocus();
    return;
  }
  m_notes = memDetails->toPlainText();
  m_surveyors = memSurveyors->toPlainText();
  m_name = name;
  acceptInput();
}
