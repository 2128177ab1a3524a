#include "app/forms/EditorDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmHelperStyle.h"

EditorDialog::EditorDialog(QWidget* owner, const QString& objectName) : QDialog(owner) {
  setObjectName(objectName);
  // A dialog border without border icons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
}

void EditorDialog::FormCreate() {
  StyleForm(this);
  TranslateComponents();
}

void EditorDialog::TranslateComponents(QWidget* component) {
  ::TranslateComponents(this, component);
}

QHBoxLayout* EditorDialog::buttonRow(const QString& okCaption) {
  auto* row = new QHBoxLayout;
  btnCancel = new QPushButton(QStringLiteral("CANCEL"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  btnOk = new QPushButton(okCaption, this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  for (QPushButton* b : {btnCancel, btnOk}) b->setMinimumSize(110, 34);
  row->addWidget(btnCancel);
  row->addStretch(1);
  row->addWidget(btnOk);
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  return row;
}

void EditorDialog::btnCancelClick() {
  ResultState = 2;
  done(QDialog::Rejected);
}

void EditorDialog::acceptInput() {
  ResultState = 1;
  done(QDialog::Accepted);
}

void EditorDialog::closeEvent(QCloseEvent* event) {
  // Closing is never refused; the state decides the modal result.
  done(ResultState == 1 ? QDialog::Accepted : QDialog::Rejected);
  event->accept();
}

void EditorDialog::reject() {
  ResultState = 2;
  done(QDialog::Rejected);
}

void limitMemoLength(QPlainTextEdit* memo, int maxLength) {
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
    const QString text = memo->toPlainText();
    if (text.size() <= maxLength) return;
    memo->setPlainText(text.left(maxLength));
    memo->moveCursor(QTextCursor::End);
  });
}

void inputMemo(QPlainTextEdit* memo, int maxLength) {
  limitMemoLength(memo, maxLength);
  setDesignColour(memo, Look::kInputMarker);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setTabChangesFocus(true);
}
