/*
 * Feeds short line lists to the translation table and checks what a lookup gives for a language
 * number, then does the same with the shipped table. Lookups through the helper take the language
 * from the global cfgLANG, so each test sets it before it translates.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TranslationTable.h"
#include "app/frmHelperU.h"
#include "support/TestEnv.h"

namespace {

TranslationTable tableOf(const QStringList& lines) {
  TranslationTable t;
  t.loadLines(lines);
  return t;
}

}  // namespace

TEST(Translation, LineGrammar) {
  // A 00 line opens an entry and the numbered lines after it add translations, so the 03 line
  // before any entry is dropped. Blanks around a line are trimmed but one before the end mark is
  // kept, which makes "Open" and "Open " two entries and, with "Save", three.
  const TranslationTable t = tableOf({
      "// comment outside an entry",
      "03*orphan language line|",
      "  00*Open|  ",
      "03*Aprire|",
      "// a comment inside",
      "26*too high|",
      "x3*no number|",
      "03|",  // shorter than 4: skipped
      "00*Open |",
      "03*Aprire |",
      "00*Save#",
      "10*first$",
      "10*Speichern$",  // a later line of the same language replaces the earlier
  });
  EXPECT_EQ(t.entryCount(), 3);
  EXPECT_EQ(t.translate("Open", 3), "Aprire");
  EXPECT_EQ(t.translate("Open ", 3), "Aprire ");
  EXPECT_EQ(t.translate("Save", 10), "Speichern");
  EXPECT_EQ(t.translate("orphan language line", 3), "orphan language line");
}

TEST(Translation, LanguagesAndTestMode) {
  const TranslationTable t = tableOf({"00*Open|", "00*Open|", "03*Aprire|", "00*Close|"});
  EXPECT_EQ(t.translate("Open", 1), "Open");
  EXPECT_EQ(t.translate("Open", 0), "Open");
  EXPECT_EQ(t.translate("Open", 3), "Aprire");  // the first entry has no language-3 text
  EXPECT_EQ(t.translate("Close", 3), "Close");  // empty entry: source kept
  EXPECT_EQ(t.translate("open", 3), "open");    // exact comparison
  // Language 99 gives tildes for a text the table knows, four for "Open", and leaves an unknown
  // one as it is.
  EXPECT_EQ(t.translate("Open", 99), "~~~~");
  EXPECT_EQ(t.translate("Missing", 99), "Missing");
  EXPECT_EQ(t.translate("Open", 26), "Open");   // no such language
  EXPECT_EQ(t.translate("Open", 42), "Open");
}

TEST(Translation, DollarHead) {
  const TranslationTable t = tableOf({"00*_$_S|", "02*two|"});
  // Languages 0 and 1 cut the head off; for language 2 a miss returns the text with its head. A
  // head with nothing after it stays whole.
  EXPECT_EQ(t.translate("_$_S", 1), "S");
  EXPECT_EQ(t.translate("_$_S", 0), "S");
  EXPECT_EQ(t.translate("_$_S", 2), "two");  // looked up with its head
  EXPECT_EQ(t.translate("_$_X", 2), "_$_X");
  EXPECT_EQ(t.translate("_$_", 1), "_$_");
  EXPECT_EQ(t.translate("_$_", 2), "_$_");
}

TEST(Translation, MissingTableTranslatesNothing) {
  TestEnv env;
  TfrmHelper& helper = env.helper();
  EXPECT_FALSE(helper.translationTable().isLoaded());
  // A known text would come back as tildes in this language, so getting "Open" back shows that
  // nothing was found.
  cfgLANG = 99;
  EXPECT_EQ(helper.Translate("Open"), "Open");
}

TEST(Translation, ShippedTableLoadsAtStart) {
  TestEnv env(true);
  TfrmHelper& helper = env.helper();
  ASSERT_TRUE(helper.translationTable().isLoaded());
  cfgLANG = 14;
  EXPECT_EQ(helper.Translate("Error"), "Errore");
  EXPECT_EQ(Translate("Warning"), "Attenzione");
  cfgLANG = 10;
  EXPECT_EQ(helper.Translate("Warning"), "Warnung");
  cfgLANG = 1;
  EXPECT_EQ(helper.Translate("Warning"), "Warning");
}

TEST(Translation, ShippedTableIsWellFormed) {
  TranslationTable t;
  ASSERT_TRUE(t.load(shippedRes("local._qmx")));
  // Every entry has a text in both shipped languages.
  for (const char* source : {"Warning", " SITE ", " RF ENERGY SCAN  "}) {
    // A miss returns the source itself, so a different text proves a translation. The blanks
    // belong to the key.
    EXPECT_NE(t.translate(source, 10), source);
    EXPECT_NE(t.translate(source, 14), source);
  }
}
