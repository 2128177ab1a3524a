/*
 * Takes one value in a label-and-edit dialog: SetValue fills the controls and keeps the kind and
 * limits, OK hands them with the text to CheckValueInput, and GetValue gives the text that last
 * passed.
 */
#include "editor/forms/dlgEdit1U.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frmHelperU.h"
#include "editor/ValueInput.h"

TdlgEdit1::TdlgEdit1(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgEdit1")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(8);
  lbl = new QLabel(this);
  lbl->setObjectName(QStringLiteral("lbl"));
  edt = new QLineEdit(this);
  edt->setObjectName(QStringLiteral("edt"));
  edt->setMinimumWidth(300);
  layout->addWidget(lbl);
  layout->addWidget(edt);
  layout->addSpacing(6);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  FormCreate();
}

void TdlgEdit1::SetValue(const QString& caption, const QString& label, const QString& text,
                         int kind, int minimum, int maximum) {
  setWindowTitle(caption);
  lbl->setText(label);
  edt->setText(text);
  edt->selectAll();
  m_kind = kind;
  m_minimum = minimum;
  m_maximum = maximum;
}

void TdlgEdit1::btnOkClick() {
  // An empty string means accepted. Any other result is the reason shown to the user; m_value then
  // keeps its former content and the dialog stays open.
  const QString refusal = CheckValueInput(edt->text(), m_kind, m_minimum, m_maximum);
  if (!refusal.isEmpty()) {
    ShowWarning(refusal);
    edt->setFocus();
    return;
  }
  m_value = edt->text();
  acceptInput();
}
