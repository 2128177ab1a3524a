#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QDir>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/FileNames.h"
#include "platform/FontConfigReadAhead.h"
#include "platform/HeapReadAhead.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"

struct NumberCase {
  const char* text;
  bool ok;
  int value;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class WholeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, ConvertLikeTheFilesExpect) {
  const NumberCase& c = GetParam();
  int value = -12345;
  EXPECT_EQ(StrToIntChecked(QString::fromUtf8(c.text), &value), c.ok) << c.text;
  EXPECT_EQ(value, c.ok ? c.value : -12345) << c.text;
}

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
  EXPECT_FALSE(HexToIntChecked("0x40", &v));
}

TEST(IniFileTest, FollowsProfileRules) {
  IniFile ini;
  ini.loadText(
      "; comment\n[General]\n  V2COMSTXC =  5 \nname=\"quoted value\"\nempty=\nDup=first\ndup=second\n"
      "[other]\nkey=x\n[GENERAL]\nlate=ignored\n");
  EXPECT_EQ(ini.value("GENERAL", "v2comstxc"), "5");
  EXPECT_EQ(ini.value("general", "NAME"), "quoted value");
  EXPECT_TRUE(ini.hasKey("GENERAL", "empty"));
  EXPECT_EQ(ini.value("GENERAL", "empty", "default"), "");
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
  IniFile back;
  ASSERT_TRUE(back.load(path));
  EXPECT_EQ(back.value("GENERAL", "LANG"), "14");
  EXPECT_EQ(back.value("GENERAL", "OTHER"), "1");
  EXPECT_EQ(back.value("MORE", "A"), "b");
  EXPECT_EQ(back.value("NEW", "X"), "y");
  EXPECT_EQ(back.lines().first(), "; mine");
  ini.setValue("GENERAL", "LANG", "10");
  EXPECT_EQ(ini.value("GENERAL", "LANG"), "10");
}

TEST(IniFileTest, LookupsFollowChangesAndNamesBeyondAscii) {
  IniFile ini;
  ini.loadText("[GENERAL]\nA=1\n[MORE]\nB=2\n");
  EXPECT_EQ(ini.value("MORE", "B"), "2");
  ini.setValue("GENERAL", "C", "3");  // a line inserted before [MORE]
  EXPECT_EQ(ini.value("MORE", "B"), "2");
  EXPECT_EQ(ini.value("general", "c"), "3");
  EXPECT_FALSE(ini.hasKey("MORE", "C"));

  // Letters outside ASCII compare as the case-insensitive compare has it,
  // also where one folds onto an ASCII letter (the Kelvin sign onto "k").
  ini.loadText(QString::fromUtf8("[Général]\n\u00C4rger=1\n\u212Aey=2\nkey=3\n"));
  EXPECT_EQ(ini.value(QString::fromUtf8("GÉNÉRAL"), QString::fromUtf8("ärger")), "1");
  EXPECT_EQ(ini.value(QString::fromUtf8("général"), "KEY"), "2");
}

TEST(TextFileTest, DecodesUtf8BomUtf16AndFallsBackToWindows1252) {
  EXPECT_EQ(TextFile::decode("\xEF\xBB\xBF\xC3\xB6" "ffnen"), QString::fromUtf8("öffnen"));
  EXPECT_EQ(TextFile::decode(QByteArray("\xFF\xFE" "A\0B\0", 6)), "AB");
  EXPECT_EQ(TextFile::decode("caf\xC3\xA9"), QString::fromUtf8("café"));
  // Not valid UTF-8: each byte is a Windows-1252 character, none is lost.
  EXPECT_EQ(TextFile::decode("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

TEST(TextFileTest, SplitsLinesAsAStringListDoes) {
  EXPECT_EQ(TextFile::splitLines("a\r\nb\nc"), QStringList({"a", "b", "c"}));
  EXPECT_EQ(TextFile::splitLines("a\nb\n"), QStringList({"a", "b"}));
  EXPECT_EQ(TextFile::splitLines("a\n\n"), QStringList({"a", ""}));
  EXPECT_EQ(TextFile::splitLines(""), QStringList());
}

TEST(FileNamesTest, JoinsOnlyPlainNames) {
  EXPECT_TRUE(FileNames::isPlainName("walls.ini"));
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
    EXPECT_FALSE(FileNames::isPlainName(bad)) << bad;
  EXPECT_EQ(FileNames::joinPlain("/r", "x.txt"), "/r/x.txt");
  EXPECT_EQ(FileNames::joinPlain("/r/", "../etc/passwd"), "");
}

TEST(FileNamesTest, FindsNamesWithoutRegardToCase) {
  QTemporaryDir dir;
  QFile f(dir.filePath("Phases1.TXT"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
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

// The font configuration read ahead is the one the process then uses: a font
// is matched to a file with it, read ahead once or by several at the same time.
TEST(FontConfigReadAheadTest, LeavesTheConfigurationInPlace) {
  {
    const FontConfigReadAhead first;
    const FontConfigReadAhead second;
  }
  FcConfig* config = FcConfigGetCurrent();
  ASSERT_NE(config, nullptr);
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  ASSERT_NE(pattern, nullptr);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  ASSERT_NE(match, nullptr);
  FcChar8* file = nullptr;
  EXPECT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
  EXPECT_NE(file, nullptr);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
}

namespace {

// Whether this kernel faults a range in on request (from 5.14 on).
bool KernelFaultsRangesIn() {
#ifdef MADV_POPULATE_WRITE
  const long page = ::sysconf(_SC_PAGESIZE);
  void* probe = ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool faults = ::madvise(probe, page, MADV_POPULATE_WRITE) == 0;
  ::munmap(probe, page);
  return faults;
#else
  return false;
#endif
}

bool Resident(const HeapReadAhead::Range& range) {
  const long page = ::sysconf(_SC_PAGESIZE);
  std::vector<unsigned char> pages(range.length / page);
  if (::mincore(range.begin, range.length, pages.data()) != 0) return false;
  return std::all_of(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
}

}  // namespace

// The heap grown ahead is faulted in, in a few ranges that hold nearly all of
// it, and what the program allocates next is carved from it.
TEST(HeapReadAheadTest, FaultsInTheHeapTheStartThenUses) {
  if (!KernelFaultsRangesIn()) GTEST_SKIP() << "this kernel faults pages in only as they are reached";
  constexpr std::size_t kBytes = std::size_t{2} << 20;
  const HeapReadAhead heap(kBytes);
  std::size_t total = 0;
  for (const HeapReadAhead::Range& range : heap.ranges()) {
    EXPECT_TRUE(Resident(range));
    total += range.length;
  }
  EXPECT_GE(total, kBytes - kBytes / 16);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator spaces blocks and keeps freed ones aside
  EXPECT_LE(heap.ranges().size(), 4u);
  std::vector<std::unique_ptr<char[]>> objects;
  // Enough that the few free bytes other tests left in the heap serve only some.
  constexpr int kObjects = 5000;
  for (int i = 0; i < kObjects; ++i) objects.emplace_back(new char[200]);
  const auto inside = [&](const char* p) {
    return std::any_of(heap.ranges().begin(), heap.ranges().end(), [p](const HeapReadAhead::Range& r) {
      return p >= r.begin && p < r.begin + r.length;
    });
  };
  EXPECT_GE(std::count_if(objects.begin(), objects.end(), [&](const auto& o) { return inside(o.get()); }),
            kObjects * 9 / 10);
#endif
}

// Grown as one block, the heap faulted in serves the large block allocated
// next (a window's backing store), which the allocator would otherwise map on
// its own.
TEST(HeapReadAheadTest, OneBlockServesTheLargeBlockAllocatedNext) {
  if (!KernelFaultsRangesIn()) GTEST_SKIP() << "this kernel faults pages in only as they are reached";
  constexpr std::size_t kBackingStore = 1500 * 1000;
  const HeapReadAhead heap(kBackingStore + 32 * 1024, HeapReadAhead::Grown::AsOneBlock);
  ASSERT_EQ(heap.ranges().size(), 1u);
  const HeapReadAhead::Range range = heap.ranges().front();
  EXPECT_TRUE(Resident(range));
  EXPECT_GE(range.length, kBackingStore);
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer's allocator keeps freed memory aside
  std::unique_ptr<char[]> store(new char[kBackingStore]);
  EXPECT_GE(store.get(), range.begin - 4096);
  EXPECT_LE(store.get() + kBackingStore, range.begin + range.length + 4096);
#endif
}

// Nothing asked, or more than the allocator would ever take from the heap as
// one block: nothing faulted in.
TEST(HeapReadAheadTest, NothingOrTooMuchFaultsNothingIn) {
  EXPECT_TRUE(HeapReadAhead(0).ranges().empty());
  EXPECT_TRUE(HeapReadAhead(0, HeapReadAhead::Grown::AsOneBlock).ranges().empty());
  EXPECT_TRUE(HeapReadAhead(std::size_t{40} << 20, HeapReadAhead::Grown::AsOneBlock).ranges().empty());
}
