// The sounder dialog's checks on what the user typed, its tone table in the
// user's language, and the test tone through the simulated network when the
// device does not answer.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Settings.h"
#include "app/TranslationTable.h"
#include "app/frmHelperU.h"
#include "commissioning/forms/dlgEditSounderU.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "support/DirectWindow.h"

namespace {

// A fresh dialog per case keeps one pair's outcome from leaking into the next. Acceptance is read
// from two signs together: the Set button hides the dialog and no message appears. A refusal must
// leave it open with exactly one message.
TEST(SounderChecks, WhatTheDialogAcceptsAsTyped) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  struct Case {
    const char* volume;
    const char* tone;
    bool accepted;
  };
  // The texts are refused whole, not read up to the first bad character: "8a" fails, as do "x" and
  // an empty field. Volumes 0 and 4 fail on either side of the accepted 1 to 3.
  const Case cases[] = {
      {"2", "12", false}, {"3", "38", true},  {"0", "8", false},  {"1", "1", false},
      {"1", "39", false}, {"1", "34", false}, {"1", "35", false}, {"4", "8", false},
      {"", "8", false},   {"2", "", false},   {"x", "8", false},  {"2", "8a", false},
      {"1", "2", true},   {"2", "33", true},  {"3", "36", true},
  };
  for (const Case& c : cases) {
    ui.clear();
    TdlgEditSounder d;
    d.SetSounder(2, 21, 40);
    d.show();
    d.edtvol->setText(QLatin1String(c.volume));
    d.edttone->setText(QLatin1String(c.tone));
    d.btnset->click();
    EXPECT_EQ(!d.isVisible(), c.accepted) << c.volume << "," << c.tone;
    EXPECT_EQ(ui.texts(), c.accepted ? QStringList() : QStringList{"Invalid value!"})
        << c.volume << "," << c.tone;
    if (c.accepted) continue;
    EXPECT_EQ(d.edtvol->text(), QLatin1String(c.volume));  // left as typed
    EXPECT_EQ(d.edttone->text(), QLatin1String(c.tone));
  }
}

TEST(SounderChecks, TheToneTableListsExactlyTheAcceptedTones) {
  QList<int> listed;
  // The tone number sits in the first three columns: "7  All Clear (660)" gives "7  ", trimmed to
  // 7.
  for (const QString& line : SounderToneLines()) listed << line.left(3).trimmed().toInt();
  for (int tone = 0; tone <= 40; ++tone)
    EXPECT_EQ(SounderSettingValid(2, tone), listed.contains(tone)) << tone;
  EXPECT_TRUE(SounderSettingValid(kSounderFactoryVolume, kSounderFactoryTone));
}

TEST(SounderChecks, ToneTableTranslatedLineByLine) {
  TestEnv env;
  env.helper();
  TranslationTable table;
  // Prefix 00 carries the source text and 03 its translation for cfgLANG 3. The source must equal
  // a whole table line, so the "800/970" pair must leave longer lines containing it alone.
  table.loadLines({"00*2  800/970|", "03*2  800/970 alternato|", "00*7  All Clear (660)|",
                   "03*7  Cessato allarme (660)|", "00*TEST CURRENT SETTING|",
                   "03*PROVA IMPOSTAZIONE|", "00*800/970|", "03*wrong: lines are whole|"});
  frmHelper->setTranslationTable(table);
  cfgLANG = 3;
  TdlgEditSounder d;
  d.SetSounder(2, 21, 40);
  EXPECT_EQ(d.btnTestTone->text(), "PROVA IMPOSTAZIONE (2,21)");
  // Starting from the untranslated lines and replacing two proves that lines without a translation
  // stay as they were.
  QStringList expected = SounderToneLines();
  expected[0] = "2  800/970 alternato";
  expected[expected.indexOf("7  All Clear (660)")] = "7  Cessato allarme (660)";
  EXPECT_EQ(d.mem->toPlainText().split('\n'), expected);
}

class SounderTest : public DirectWindow {};

TEST_F(SounderTest, FailedStartSendsNoStop) {
  TdlgEditSounder d(&w());
  d.SetSounder(2, 21, 41);  // no device answers at 41
  d.show();
  d.btnTestTone->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Operation failed: NO ANSWER"});
  // Address 41 is 0x29 in the frame. The start may be repeated while unanswered, hence at least
  // one, but a stop after a failed start would be a second pointless transmission.
  int starts = 0;
  int stops = 0;
  for (const QByteArray& t : dongle.commandTexts()) {
    if (!t.startsWith("SEND 00 00 00 11 22 33 20 09 11 29 29 96")) continue;
    if (t.endsWith(" 99 30")) ++starts;
    if (t.endsWith(" 99 00")) ++stops;
  }
  EXPECT_GE(starts, 1);
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
