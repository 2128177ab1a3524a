// The SETTINGS boxes of the DEVICE DIRECT COMMAND tab as the operations and
// tools read them, and the enabling of the tab's controls while a device
// operation runs.
//
// The boxes take typed text, but only what their readers can read: a typed
// value selects its item once the typing ends, so a box's text and its item
// index never disagree, and a box left with an unfinished text stops the
// operation that reads it with a warning naming the box.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

#include "app/frmHelperU.h"
#include "app/forms/frmMainU.h"
#include "tools/DirectTarget.h"

namespace {

// Lets into a box only text its reader can read or that typing can still
// complete (an empty box, a sync byte "0" on the way to "0F").
class DirectBoxValidator final : public QValidator {
 public:
  DirectBoxValidator(bool hex, int last, QObject* parent)
      : QValidator(parent), m_hex(hex), m_last(last) {}
  State validate(QString& input, int&) const override {
    const QString t = input.trimmed();
    if (t.isEmpty()) return Intermediate;
    const int maxLength = m_hex ? 2 : QString::number(m_last).size();
    if (t.size() > maxLength) return Invalid;
    for (const QChar c : t) {
      const bool digit = c.isDigit() && c.unicode() < 128;
      const bool hex = QStringLiteral("abcdefABCDEF").contains(c);
      if (!digit && !(m_hex && hex)) return Invalid;
    }
    const int value = m_hex ? ReadDirectSyncText(t) : ReadDirectDecimalText(t, m_last);
    if (value >= 0) return Acceptable;
    return m_hex ? Intermediate : Invalid;
  }

 private:
  bool m_hex;
  int m_last;
};

// The item of a readable text (hexadecimal items start at 01), else -1.
int itemOfText(const QComboBox* box, bool hex, int last) {
  const QString text = box->currentText();
  const int value = hex ? ReadDirectSyncText(text) : ReadDirectDecimalText(text, last);
  if (value < 0) return -1;
  return hex ? value - 1 : value;
}

void makeTyped(TfrmMain* window, QComboBox* box, bool hex, int last) {
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setValidator(new DirectBoxValidator(hex, last, box));
  QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, window, [box, hex, last] {
    const int item = itemOfText(box, hex, last);
    if (item >= 0 && item < box->count()) box->setCurrentIndex(item);
  });
}

}  // namespace

void TfrmMain::wireDirectCommandBoxes() {
  for (QComboBox* box : {cboOtherDcSync1, cboOtherDcSync2, cboOtherDcSync3})
    makeTyped(this, box, true, 255);
  makeTyped(this, cboOtherDcChannel, false, kDirectMaxChannel);
  makeTyped(this, cboOtherDcLoopAdd, false, kDirectMaxAddress);
  // The type box offers its items only.
  cboOtherDcVtype->setEditable(false);
}

DirectBoxTexts TfrmMain::directBoxTexts() const {
  DirectBoxTexts texts;
  texts.sync1 = cboOtherDcSync1->currentText();
  texts.sync2 = cboOtherDcSync2->currentText();
  texts.sync3 = cboOtherDcSync3->currentText();
  texts.channel = cboOtherDcChannel->currentText();
  texts.address = cboOtherDcLoopAdd->currentText();
  texts.typeIndex = cboOtherDcVtype->currentIndex();
  return texts;
}

bool TfrmMain::ReadDirectCommandTarget(DirectTarget* target, bool warn) {
  const DirectBox bad = ReadDirectTarget(directBoxTexts(), target);
  if (bad == DirectBox::None) return true;
  if (warn)
    ShowWarning(Translate(QStringLiteral("Invalid value!")) + QStringLiteral("\n") +
                           Translate(DirectBoxLabel(bad)));
  return false;
}

void TfrmMain::EnableDirectCommandControls(bool enable) {
  const QList<QWidget*> controls = {
      cboOtherDcSync1,    cboOtherDcSync2,      cboOtherDcSync3,         cboOtherDcChannel,
      cboOtherDcLoopAdd,  cboOtherDcVtype,      btnOtherDcSetAsUnc,      btnOtherDcGetInfo,
      btnOtherDcRestartDev, btnOtherSniffer,    btnOtherDcClearLog,      btnSaveOtherLog,
      btnOtherDcInfoSegment, btnOtherDcSetAsCurrCfg, btnOtherDcSetDfCfg, btnOtherDcSendDot,
      btnUncTool,         btnOtherDcLinkSurvey, btnOtherDcLinkSurveyWiz, btnOtherDcClone,
      btnOtherDcPing,     btnOtherDcRestoreWiz, btnOtherDcLogWiz,        btnSaveSite,
      btnAbout,           btnShortGuidePdf,     btnDongleInfo,           btnCfgScreenshot,
  };
  for (QWidget* control : controls) control->setEnabled(enable);
}
