/*
 * A modal question whose answer is kept in m_choice, not in the dialog's result. The three action
 * buttons share one handler that stores a code and closes; cancel stores 0 and closes. Every way
 * out ends in done(Accepted), so the result code does not tell a choice from a cancel.
 */
#include "commissioning/forms/dlgEditModuleU.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "app/forms/frmHelperStyle.h"

namespace {

constexpr int kSupervised = 228;
constexpr int kUnsupervised = 227;

QPushButton* makeButton(QDialog* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(QLatin1String(caption), owner);
  button->setObjectName(QLatin1String(name));
  button->setMinimumHeight(40);
  return button;
}

}  // namespace

QString ModuleStateText(int state) {
  // Any code other than 228 and 227, 0 included, shows as not configured.
  if (state == kSupervised) return QStringLiteral("SUPERVISED");
  if (state == kUnsupervised) return QStringLiteral("UNSUPERVISED");
  return QStringLiteral("NOT CONFIGURED");
}

TdlgEditModule::TdlgEditModule(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgEditModule"));
  setWindowTitle(QStringLiteral("Configure module"));
  // Customized hints with only the title leave out the system menu and close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(401, 287);
  lbl = new QLabel(QStringLiteral("Current configuration:"), this);
  lbl->setObjectName(QStringLiteral("lbl"));
  edt = new QLineEdit(this);
  edt->setObjectName(QStringLiteral("edt"));
  edt->setReadOnly(true);
  edt->setEnabled(false);
  btnSupervised = makeButton(this, "btnSupervised", "SET AS SUPERVISED");
  btnUnsupervised = makeButton(this, "btnUnsupervised", "SET AS UNSUPERVISED");
  btnFactory = makeButton(this, "btnFactory", "FACTORY DEFAULT");
  btnCancel = makeButton(this, "btnCancel", "CANCEL");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbl);
  layout->addWidget(edt);
  layout->addSpacing(8);
  for (QPushButton* b : {btnSupervised, btnUnsupervised, btnFactory, btnCancel}) layout->addWidget(b);
  // Each connection captures its own button, because the shared handler tells the actions apart by
  // the pointer it receives.
  for (QPushButton* b : {btnSupervised, btnUnsupervised, btnFactory})
    connect(b, &QPushButton::clicked, this, [this, b] { btnUnsupervisedClick(b); });
  connect(btnCancel, &QPushButton::clicked, this, &TdlgEditModule::btnCancelClick);
  StyleForm(this);
  TranslateComponents();
}

// The leading :: is needed: the member's name hides the free function inside the class.
void TdlgEditModule::TranslateComponents(QWidget* component) {
  ::TranslateComponents(this, component);
}

void TdlgEditModule::SetState(int state) { edt->setText(Translate(ModuleStateText(state))); }

void TdlgEditModule::btnUnsupervisedClick(QObject* sender) {
  if (sender == btnSupervised)
    m_choice = kSupervised;
  else if (sender == btnUnsupervised)
    m_choice = kUnsupervised;
  else
    m_choice = -kSupervised;
  close();
}

void TdlgEditModule::btnCancelClick() {
  m_choice = 0;
  close();
}

void TdlgEditModule::closeEvent(QCloseEvent* event) {
  done(QDialog::Accepted);
  event->accept();
}

// Escape arrives here rather than in closeEvent, so the override keeps the result the same for
// both.
void TdlgEditModule::reject() { done(QDialog::Accepted); }
