/*
 * Lets the user edit a sounder's volume and tone, restore the factory pair or test the device.
 * SetSounder loads the values, the address and the translated tone table; after the dialog closes,
 * GetSounder reads the edits back. SET and the factory button share one path that validates before
 * closing, while CANCEL and Escape mark the dialog as cancelled. That mark, not the modal result,
 * tells the caller whether the values count.
 */
#include "commissioning/forms/dlgEditSounderU.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "commissioning/SounderRules.h"
#include "platform/Numbers.h"
#include "app/forms/frmHelperStyle.h"
#include "dongle/frmHelperBanks.h"

namespace {

QPushButton* makeButton(QDialog* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(QLatin1String(caption), owner);
  button->setObjectName(QLatin1String(name));
  button->setMinimumHeight(36);
  return button;
}

QLineEdit* digitsEdit(QDialog* owner, const char* name, int maxLength) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(QLatin1String(name));
  edit->setMaxLength(maxLength);
  // The validator only limits typing to one or two digits and is freed with the edit, its parent.
  // Whether the number is allowed is decided by SounderSettingValid when SET is pressed.
  edit->setValidator(new QIntValidator(0, maxLength == 1 ? 9 : 99, edit));
  return edit;
}

}  // namespace

TdlgEditSounder::TdlgEditSounder(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgEditSounder"));
  setWindowTitle(QStringLiteral("Configure sounder"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(454, 597);
  lbl = new QLabel(QStringLiteral("Volume ( 1 - low , 2 - mid , 3 - high ):"), this);
  lbl->setObjectName(QStringLiteral("lbl"));
  edtvol = digitsEdit(this, "edtvol", 1);
  Label1 = new QLabel(QStringLiteral("Tone (1-38):"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  edttone = digitsEdit(this, "edttone", 2);
  mem = new QPlainTextEdit(this);
  mem->setObjectName(QStringLiteral("mem"));
  mem->setReadOnly(true);
  mem->setLineWrapMode(QPlainTextEdit::NoWrap);
  mem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mem->setPlainText(SounderToneLines().join(u'\n'));
  mem2 = new QPlainTextEdit(this);
  mem2->setObjectName(QStringLiteral("mem2"));
  // Stays hidden and out of the layout: SetSounder uses it as a scratch area to assemble the
  // translated table.
  mem2->setVisible(false);
  btnset = makeButton(this, "btnset", "SET VOLUME AND TONE");
  btnTestTone = makeButton(this, "btnTestTone", "TEST");
  btnfactory = makeButton(this, "btnfactory", "FACTORY DEFAULT");
  btnCancel = makeButton(this, "btnCancel", "CANCEL");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(lbl, 0, 0);
  grid->addWidget(edtvol, 0, 1);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(edttone, 1, 1);
  layout->addLayout(grid);
  layout->addWidget(mem, 1);
  for (QPushButton* b : {btnset, btnTestTone, btnfactory, btnCancel}) layout->addWidget(b);
  // Both buttons enter btnsetClick and are told apart by the pointer passed in, so the factory
  // pair takes the same validation and closing path as typed values.
  connect(btnset, &QPushButton::clicked, this, [this] { btnsetClick(btnset); });
  connect(btnfactory, &QPushButton::clicked, this, [this] { btnsetClick(btnfactory); });
  connect(btnTestTone, &QPushButton::clicked, this, &TdlgEditSounder::btnTestToneClick);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgEditSounder::btnCancelClick);
  StyleForm(this);
  TranslateComponents();
}

void TdlgEditSounder::TranslateComponents(QWidget* component) {
  ::TranslateComponents(this, component);
}

void TdlgEditSounder::SetSounder(int volume, int tone, int address) {
  edtvol->setText(QString::number(volume));
  edttone->setText(QString::number(tone));
  m_address = address;
  m_volume = volume;
  m_tone = tone;
  // Starts each setting without the factory mark, which only the factory button sets.
  m_factory = false;
  btnTestTone->setText(Translate(QStringLiteral("TEST CURRENT SETTING")) + QStringLiteral(" (") +
                       QString::number(volume) + u',' + QString::number(tone) + u')');
  // The tone table in the user's language, each line looked up whole.
  mem2->clear();
  const QStringList lines = mem->toPlainText().split(u'\n');
  for (const QString& line : lines) mem2->appendPlainText(Translate(line));
  mem->setPlainText(mem2->toPlainText());
}

void TdlgEditSounder::GetSounder(int& volume, int& tone, bool& factory) const {
  volume = -1;
  tone = -1;
  // Returning here leaves both numbers at -1 and does not touch the factory flag.
  if (m_cancelled) return;
  volume = StrToIntDef(edtvol->text(), -1);
  tone = StrToIntDef(edttone->text(), -1);
  factory = m_factory;
}

void TdlgEditSounder::btnsetClick(QObject* sender) {
  if (sender == btnfactory) {
    edtvol->setText(QString::number(kSounderFactoryVolume));
    edttone->setText(QString::number(kSounderFactoryTone));
    // Set only by the button, so the caller can tell a factory request from the same two numbers
    // typed by hand.
    m_factory = true;
  }
  int volume = 0;
  int tone = 0;
  const bool numbers = StrToIntChecked(edtvol->text(), &volume) &&
                       StrToIntChecked(edttone->text(), &tone);
  // The range is checked only once both texts have parsed. A refusal leaves the dialog open with
  // the text in place to be corrected.
  if (!numbers || !SounderSettingValid(volume, tone)) {
    ShowWarning(QStringLiteral("Invalid value!"));
    return;
  }
  close();
}

void TdlgEditSounder::btnTestToneClick() {
  // Only the address is passed, so values just typed into the edits are not part of the call. If
  // the first write fails, neither the STOP message nor the second write follows.
  if (!WriteSounderSettings(m_address, false)) return;
  ShowInfo(Translate(QStringLiteral("STOP")));
  WriteSounderSettings(m_address, true);
}

void TdlgEditSounder::btnCancelClick() {
  m_cancelled = true;
  close();
}

void TdlgEditSounder::closeEvent(QCloseEvent* event) {
  // Replaces QDialog's own handling, which would call reject() on a visible dialog. Here that
  // would set m_cancelled, and a valid SET would reach GetSounder as -1 and -1.
  done(QDialog::Accepted);
  event->accept();
}

void TdlgEditSounder::reject() {
  // The title bar's close and Escape count as CANCEL.
  m_cancelled = true;
  done(QDialog::Accepted);
}
