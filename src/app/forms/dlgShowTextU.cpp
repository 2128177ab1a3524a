/*
 * Shows a text read-only in a resizable dialog with a CLOSE button. The constructor builds and
 * styles the controls; the caller then passes the text and its look to LoadText and runs the
 * dialog.
 */
#include "app/forms/dlgShowTextU.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/forms/FormBuilder.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/frmHelperStyle.h"

TdlgShowText::TdlgShowText(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgShowText"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  resize(599, 527);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  QV_MAKE(mem, QPlainTextEdit, this);
  mem->setReadOnly(true);
  // Long lines stay whole and are scrolled sideways, which keeps the line structure of the source.
  mem->setLineWrapMode(QPlainTextEdit::NoWrap);
  mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mem->setFont(QFont(QStringLiteral("Arial")));
  layout->addWidget(mem, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QV_MAKE(btnOk, QPushButton, QStringLiteral("CLOSE"), this);
  btnOk->setDefault(true);
  btnOk->setMinimumSize(110, 34);
  row->addWidget(btnOk);
  layout->addLayout(row);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  // Comes last because styling and translation work on the children that exist at this moment.
  FormCreate();
}

void TdlgShowText::FormCreate() {
  StyleForm(this);
  TranslateComponents(this);
}

void TdlgShowText::LoadText(const QString& text, const QColor& colour, const QFont& font,
                            const QColor& textColour) {
  setWindowTitle(QString());
  mem->setPlainText(text);
  // Replaces the memo's colours from StyleForm, so LoadText has to follow FormCreate. Without a
  // valid textColour the text keeps the colour it had.
  QPalette pal = mem->palette();
  pal.setColor(QPalette::Base, colour);
  if (textColour.isValid()) pal.setColor(QPalette::Text, textColour);
  mem->setPalette(pal);
  QFont copy = font;
  copy.setPointSize(12);
  mem->setFont(copy);
}

void TdlgShowText::btnOkClick() { accept(); }

void TdlgShowText::closeEvent(QCloseEvent* event) {
  setResult(QDialog::Accepted);
  event->accept();
  QDialog::closeEvent(event);
}
