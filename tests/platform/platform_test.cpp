/*
 * Checks number parsing, profile-style settings, text decoding and file name lookup with literal
 * input and expected results. The number rows go through one parameterised test; the others are
 * plain tests that build their own objects and share no state. Tests that need the disk work in a
 * QTemporaryDir, which deletes its folder when it goes out of scope, so they can run in any order.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"

struct NumberCase {
  const char* text;
  bool ok;
  // Compared only where ok is true; the 0 in the refused rows is a filler.
  int value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase. Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WholeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, ConvertLikeTheFilesExpect) {
  const NumberCase& c = GetParam();
  // No row expects this number, so a conversion that fails but still writes to its output is
  // noticed: "2147483648" must return false and leave -12345 behind.
  int value = -12345;
  EXPECT_EQ(StrToIntChecked(QString::fromUtf8(c.text), &value), c.ok) << c.text;
  EXPECT_EQ(value, c.ok ? c.value : -12345) << c.text;
}

// Blanks are accepted before the number but not after it. Both hex prefixes work ("$1F" is 1*16+15
// = 31) but need at least one digit, and 2147483647 is the last value that fits an int, so one
// more is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeNumbers,
    ::testing::Values(NumberCase{"0", true, 0}, NumberCase{"300", true, 300},
                      NumberCase{"-1", true, -1}, NumberCase{"+7", true, 7},
                      NumberCase{"  42", true, 42}, NumberCase{"$1F", true, 31},
                      NumberCase{"0x40", true, 64}, NumberCase{"2147483647", true, 2147483647},
                      NumberCase{"2147483648", false, 0}, NumberCase{"", false, 0},
                      NumberCase{"1.5", false, 0}, NumberCase{"1,5", false, 0},
                      NumberCase{"42 ", false, 0}, NumberCase{"com7", false, 0},
                      NumberCase{"-", false, 0}, NumberCase{"0x", false, 0}));

TEST(HexNumbers, DigitsWithoutPrefix) {
  int v = 0;
  EXPECT_TRUE(HexToIntChecked("40", &v));
  EXPECT_EQ(v, 64);
  EXPECT_TRUE(HexToIntChecked("ff", &v));
  EXPECT_EQ(v, 255);
  EXPECT_FALSE(HexToIntChecked("", &v));
  EXPECT_FALSE(HexToIntChecked("4G", &v));
  // The prefix that StrToIntChecked() accepts is refused here: the x is no hex digit.
  EXPECT_FALSE(HexToIntChecked("0x40", &v));
}

TEST(HexNumbers, DigitsOfEitherCaseOnly) {
  // Looping over a QByteArray leaves out the terminating zero, which a loop over the bare literal
  // would include and wrongly expect to be a digit.
  for (const char c : QByteArray("0123456789abcdefABCDEF")) {
    EXPECT_TRUE(isHexDigit(c)) << c;
    EXPECT_TRUE(isHexDigit(QChar::fromLatin1(c))) << c;
  }
  // These are mostly the direct neighbours of the valid ranges: / and : around 0-9, @ and G around
  // A-F, ` and g around a-f. The last byte is negative where char is signed.
  for (const char c : QByteArray(" /:@G`gx\xff")) EXPECT_FALSE(isHexDigit(c)) << c;
  // Unicode classes this character as a decimal digit, so a check built on QChar::isDigit() would
  // let it through.
  EXPECT_FALSE(isHexDigit(QChar(0xFF10)));  // a full-width 0
}

TEST(IniFileTest, FollowsProfileRules) {
  IniFile ini;
  ini.loadText(
      "; comment\n[General]\n  V2COMSTXC =  5 \nname=\"quoted value\"\nempty=\nDup=first\ndup=second\n"
      "[other]\nkey=x\n[GENERAL]\nlate=ignored\n");
  EXPECT_EQ(ini.value("GENERAL", "v2comstxc"), "5");
  EXPECT_EQ(ini.value("general", "NAME"), "quoted value");
  EXPECT_TRUE(ini.hasKey("GENERAL", "empty"));
  // A key that is present with nothing after the = counts as set, so the default is not used.
  EXPECT_EQ(ini.value("GENERAL", "empty", "default"), "");
  // "Dup" and "dup" are one key without regard to case, and the earlier line wins.
  EXPECT_EQ(ini.value("GENERAL", "dup"), "first");
  EXPECT_EQ(ini.value("GENERAL", "missing", "default"), "default");
  EXPECT_EQ(ini.value("GENERAL", "late", "none"), "none");  // the first section wins
  EXPECT_EQ(ini.value("nosection", "key", "d"), "d");
}

TEST(IniFileTest, WritingKeepsOtherLines) {
  QTemporaryDir dir;
  const QString path = dir.filePath("usercfg.ini");
  IniFile ini;
  ini.loadText("; mine\n[GENERAL]\nOTHER=1\n\n[MORE]\nA=b\n");
  ini.setValue("GENERAL", "LANG", "14");
  ini.setValue("NEW", "X", "y");
  ASSERT_TRUE(ini.save(path));
  // A second object reads the file, so the values below come from the disk and not from the memory
  // of the first.
  IniFile back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.value("GENERAL", "LANG"), "14");
  EXPECT_EQ(back.value("GENERAL", "OTHER"), "1");
  EXPECT_EQ(back.value("MORE", "A"), "b");
  EXPECT_EQ(back.value("NEW", "X"), "y");
  EXPECT_EQ(back.lines().first(), "; mine");
  // LANG exists by now and has to be changed in place. As the first of two equal keys wins, a
  // second LANG line added further down would still read as 14.
  ini.setValue("GENERAL", "LANG", "10");
  EXPECT_EQ(ini.value("GENERAL", "LANG"), "10");
}

TEST(IniFileTest, LookupsFollowChangesAndNamesBeyondAscii) {
  IniFile ini;
  ini.loadText("[GENERAL]\nA=1\n[MORE]\nB=2\n");
  // Looked up once before the change, so that a line position remembered from this call would be
  // out of date after the insertion.
  EXPECT_EQ(ini.value("MORE", "B"), "2");
  ini.setValue("GENERAL", "C", "3");  // a line inserted before [MORE]
  EXPECT_EQ(ini.value("MORE", "B"), "2");
  EXPECT_EQ(ini.value("general", "c"), "3");
  EXPECT_FALSE(ini.hasKey("MORE", "C"));

  // Letters outside ASCII compare as the case-insensitive compare has it,
  // also where one folds onto an ASCII letter (the Kelvin sign onto "k").
  ini.loadText(QString::fromUtf8("[Général]\n\u00C4rger=1\n\u212Aey=2\nkey=3\n"));
  EXPECT_EQ(ini.value(QString::fromUtf8("GÉNÉRAL"), QString::fromUtf8("ärger")), "1");
  // The line with the Kelvin sign stands first and equals "KEY" when case is ignored, so it hides
  // key=3.
  EXPECT_EQ(ini.value(QString::fromUtf8("général"), "KEY"), "2");
}

TEST(TextFileTest, DecodesUtf8BomUtf16AndFallsBackToWindows1252) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the f
  // would become part of it.
  EXPECT_EQ(TextFile::decode("\xEF\xBB\xBF\xC3\xB6" "ffnen"), QString::fromUtf8("öffnen"));
  // The length is given because the text holds zero bytes, at the first of which a plain literal
  // would end.
  EXPECT_EQ(TextFile::decode(QByteArray("\xFF\xFE" "A\0B\0", 6)), "AB");
  EXPECT_EQ(TextFile::decode("caf\xC3\xA9"), QString::fromUtf8("café"));
  // Not valid UTF-8: each byte is a Windows-1252 character, none is lost.
  EXPECT_EQ(TextFile::decode("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

TEST(TextFileTest, SplitsLinesAsAStringListDoes) {
  EXPECT_EQ(TextFile::splitLines("a\r\nb\nc"), QStringList({"a", "b", "c"}));
  // A line end closes its line and does not start another, so only the second of two line ends in
  // a row adds an empty string.
  EXPECT_EQ(TextFile::splitLines("a\nb\n"), QStringList({"a", "b"}));
  EXPECT_EQ(TextFile::splitLines("a\n\n"), QStringList({"a", ""}));
  EXPECT_EQ(TextFile::splitLines(""), QStringList());
}

TEST(FileNamesTest, JoinsOnlyPlainNames) {
  EXPECT_TRUE(FileNames::isPlainName("walls.ini"));
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
    EXPECT_FALSE(FileNames::isPlainName(bad)) << bad;
  EXPECT_EQ(FileNames::joinPlain("/r", "x.txt"), "/r/x.txt");
  // A refused name gives an empty path rather than an error, so callers have to test for it.
  EXPECT_EQ(FileNames::joinPlain("/r/", "../etc/passwd"), "");
}

TEST(FileNamesTest, FindsNamesWithoutRegardToCase) {
  QTemporaryDir dir;
  QFile f(dir.filePath("Phases1.TXT"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // The result carries the spelling found on the disk, not the one asked for.
  EXPECT_EQ(FileNames::find(dir.path(), "phases1.txt"), dir.path() + "/Phases1.TXT");
  EXPECT_EQ(FileNames::find(dir.path(), "Phases1.TXT"), dir.path() + "/Phases1.TXT");
  EXPECT_EQ(FileNames::find(dir.path(), "phases2.txt"), "");
  EXPECT_EQ(FileNames::find(dir.path(), "../Phases1.TXT"), "");
  FileNames::Listing listing(dir.path());  // one reading of the folder for several names
  EXPECT_EQ(listing.find("PHASES1.txt"), dir.path() + "/Phases1.TXT");
  EXPECT_FALSE(listing.exists("phases2.txt"));
  EXPECT_TRUE(listing.exists("phases1.txt"));
}

// The case-blind fallback finds files, hidden ones and links to files, never
// a folder or a link to one; of names that differ only in case it gives the
// same one every time, and a folder that cannot be read has nothing.
TEST(FileNamesTest, CaseBlindFallbackTakesFilesOnly) {
  QTemporaryDir dir;
  const auto touch = [&](const char* name) {
    QFile f(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  touch(".Hidden.ini");
  touch("b.TXT");
  // Differs from the file above only in case, and neither is spelled "b.txt", so the lookup of
  // that name below has two candidates and no exact match.
  touch("B.txt");
  ASSERT_TRUE(QDir(dir.path()).mkdir("Plans"));
  ASSERT_TRUE(QFile::link(dir.filePath("b.TXT"), dir.filePath("Link.txt")));
  ASSERT_TRUE(QFile::link(dir.filePath("Plans"), dir.filePath("Folder.lnk")));
  const QString d = dir.path() + "/";
  EXPECT_EQ(FileNames::find(dir.path(), ".hidden.INI"), d + ".Hidden.ini");
  EXPECT_EQ(FileNames::find(dir.path(), "LINK.TXT"), d + "Link.txt");
  EXPECT_EQ(FileNames::find(dir.path(), "plans"), "");
  EXPECT_EQ(FileNames::find(dir.path(), "folder.LNK"), "");
  const QString either = FileNames::find(dir.path(), "b.txt");
  EXPECT_TRUE(either == d + "b.TXT" || either == d + "B.txt") << either.toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FileNames::find(dir.path(), "b.txt"), either);
  EXPECT_EQ(FileNames::find(dir.path() + "/missing", "b.txt"), "");
}
