/*
 * Drives the value dialog and the notes dialog without a user: each test fills the dialog through
 * its setter, types into its public widgets, clicks OK and then reads ResultState and the message
 * texts gathered by the fixture's ScriptedUi. An accepted entry leaves ResultState at 1 and a
 * refused one at 2. A refusal adds a message, so the tests compare the whole list of texts to
 * prove that nothing else was shown.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "app/forms/ModalRunner.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/forms/dlgEditSiteU.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"

namespace {

class EditorDialogs : public ::testing::Test {
 protected:
  TestEnv m_env;
  ScriptedUi m_ui;
  void SetUp() override { m_env.helper(); }
};

TEST_F(EditorDialogs, ValueDialogKeepsItsRangeAndReturnsTheTextAsTyped) {
  TdlgEdit1 d;
  d.SetValue(QStringLiteral("Diagnostic"), QStringLiteral("Channel"), QStringLiteral("16"), 0, 1, 17);
  EXPECT_EQ(d.windowTitle(), "Diagnostic");
  EXPECT_EQ(d.lbl->text(), "Channel");
  d.show();
  // 18 and 0 are numbers outside 1 to 17 and get the range message, while "x" and the empty text
  // are no numbers and get "Invalid value!".
  for (const char* refused : {"18", "0", "x", ""}) {
    d.edt->setText(QLatin1String(refused));
    d.btnOk->click();
  }
  EXPECT_EQ(m_ui.texts(), QStringList({"Please enter a value in range: 1 - 17",
                                       "Please enter a value in range: 1 - 17", "Invalid value!",
                                       "Invalid value!"}));
  EXPECT_EQ(d.ResultState, 2);
  // The same dialog goes on after four refusals, and 17 shows that the upper bound is inclusive.
  d.edt->setText(QStringLiteral("17"));
  d.btnOk->click();
  EXPECT_EQ(d.ResultState, 1);
  EXPECT_EQ(d.GetValue(), "17");
}

// The uses of the value dialog in the program, each with a refused and an
// accepted entry.
TEST_F(EditorDialogs, ValueDialogOfEveryUse) {
  struct Case {
    const char* caption;
    const char* label;
    int kind, minimum, maximum;
    const char* refused;
    const char* warning;
    const char* accepted;
  };
  const Case cases[] = {
      {"Set metric reference", "Enter value in meters:", 1, 1, 100, "150",
       "Please enter a value in range: 1 - 100", "100"},
      {"Set metric reference", "Enter value in meters:", 1, 1, 100, "-3",
       "Please enter a value in range: 1 - 100", "2.5"},
      {"Set metric reference", "Enter value in meters:", 1, 1, 100, "ten", "Invalid value!", "1"},
      {"Commissioning delay", "Enter minutes:", 0, 0, 3, "4", "Please enter a value in range: 0 - 3",
       "0"},
  };
  for (const Case& c : cases) {
    // The recorder is shared by all cases; without clearing it, the second case would still see
    // the first warning and the exact comparison would fail.
    m_ui.clear();
    TdlgEdit1 d;
    d.SetValue(QLatin1String(c.caption), QLatin1String(c.label), QStringLiteral("1"), c.kind,
               c.minimum, c.maximum);
    d.show();
    d.edt->setText(QLatin1String(c.refused));
    d.btnOk->click();
    EXPECT_EQ(m_ui.texts(), QStringList{QLatin1String(c.warning)}) << c.refused;
    EXPECT_EQ(d.ResultState, 2);
    d.edt->setText(QLatin1String(c.accepted));
    d.btnOk->click();
    EXPECT_EQ(d.ResultState, 1) << c.accepted;
    EXPECT_EQ(d.GetValue(), QLatin1String(c.accepted));
  }
}

TEST_F(EditorDialogs, ClosingWithoutOkIsCancel) {
  TdlgEdit1 d;
  d.SetValue(QStringLiteral("Dongle command"), QStringLiteral("Enter command:"), {}, 2, 0, 0);
  d.edt->setText(QStringLiteral("SEND"));
  setModalRunner([](QDialog& shown) { shown.close(); });  // the title bar's close
  EXPECT_EQ(RunModal(d), mrCancel);
  // The runner is set outside the dialog and would otherwise stay in force after this test.
  setModalRunner(nullptr);
  TdlgEdit1 text;
  // Kind 2 ignores the bounds 0 and 0.
  text.SetValue(QStringLiteral("Dongle command"), QStringLiteral("Enter command:"), {}, 2, 0, 0);
  text.show();
  text.btnOk->click();  // a free text may be empty
  EXPECT_EQ(text.ResultState, 1);
  EXPECT_TRUE(m_ui.messages().isEmpty());
}

TEST_F(EditorDialogs, NotesDialogCaptionFollowsItsMode) {
  TdlgEditSite d;
  d.SetNotes(QStringLiteral("run 3"), 1);
  EXPECT_EQ(d.windowTitle(), "Edit diagnostic notes");
  // The notes open fully selected, so typing replaces them.
  EXPECT_EQ(d.memDetails->textCursor().selectedText(), "run 3");
}

}  // namespace
