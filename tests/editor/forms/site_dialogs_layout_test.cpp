// The editor dialogs of the SITE tab as a user sees them: every control
// inside the form, none over another, captions not cut, and every channel
// frequency readable in the configuration editor. The dialogs are opened
// through the main window's own buttons, so they carry its fonts and style.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/forms/dlgEditAreaU.h"
#include "editor/forms/dlgEditCfgU.h"
#include "editor/forms/dlgEditSiteU.h"
#include "SiteWindow.h"
#include "support/DialogLayout.h"

namespace {

// A notes memo is an input field like the name: white, and Tab leaves it
// instead of going into the notes.
void expectInputMemo(QPlainTextEdit* memo, QLineEdit* name) {
  EXPECT_EQ(memo->palette().color(QPalette::Base), name->palette().color(QPalette::Base))
      << memo->objectName().toStdString();
  memo->setPlainText(QStringLiteral("notes"));
  memo->moveCursor(QTextCursor::End);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(memo, &tab);
  EXPECT_EQ(memo->toPlainText(), "notes");
}

// The last line of a read-only memo shows in full.
bool showsEveryLine(QPlainTextEdit* memo) {
  QTextCursor end = memo->textCursor();
  end.movePosition(QTextCursor::End);
  return memo->cursorRect(end).bottom() < memo->viewport()->height();
}

class SiteDialogsLayout : public SiteWindow {
 protected:
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
    w().show();
  }

  ProgramLookScope m_look;

  template <typename Dialog>
  void expectClean(const QString& what, std::function<void(Dialog&)> more = {}) {
    m_dialogs.then<Dialog>([what, more](Dialog& d) {
      EXPECT_GE(shownControls(d).size(), 4);
      EXPECT_EQ(layoutFaults(d), QStringList()) << what.toStdString();
      if (more) more(d);
      d.btnCancel->click();
    });
  }
};

TEST_F(SiteDialogsLayout, AreaAndNotesDialogsShowEveryControl) {
  expectClean<TdlgEditArea>(QStringLiteral("area"), [](TdlgEditArea& d) {
    expectInputMemo(d.memDetails, d.edtName);
    expectInputMemo(d.memSurveyors, d.edtName);
  });
  w().btnAddArea->click();
  expectClean<TdlgEditSite>(QStringLiteral("site notes"), [](TdlgEditSite& d) {
    QLineEdit field(&d);
    TfrmHelper::StyleForm(&d);
    expectInputMemo(d.memDetails, &field);
  });
  w().btnEditSite->click();
  TdlgEdit1 value(&w());
  value.SetValue(QStringLiteral("Set metric reference"), QStringLiteral("Enter value in meters:"),
                 QStringLiteral("1"), 1, 1, 100);
  value.show();
  EXPECT_EQ(layoutFaults(value), QStringList());
}

TEST_F(SiteDialogsLayout, ConfigurationEditorInEveryLayout) {
  frmHelper->AddArea({}, {}, QStringLiteral("Hall"), {});
  w().ReloadProject(false);
  const auto frequencies = [](TdlgEditCfg& d) {
    EXPECT_TRUE(showsEveryLine(d.Memo1));
    EXPECT_TRUE(showsEveryLine(d.memFreq));
    EXPECT_EQ(d.memFreq->document()->blockCount(), 18);
    expectInputMemo(d.memDetails, d.edtName);
  };
  struct Case {
    bool vds;
    int userLevel;
  };
  for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
    cfgVDSVER = c.vds;
    cfgUSRLVL = c.userLevel;
    expectClean<TdlgEditCfg>(QStringLiteral("editor vds %1 level %2").arg(c.vds).arg(c.userLevel),
                             frequencies);
    w().btnAddCfg->click();
  }
}

}  // namespace
