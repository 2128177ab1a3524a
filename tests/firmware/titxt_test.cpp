// Our TI-TXT reader: files written by srec_cat read back byte for byte, blocks
// cut at the size limits and at gaps, malformed texts refused with the line
// and the reason, and the check of a firmware file against the flash range.
#include "firmware/TiTxt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cctype>
#include <map>
#include <optional>

#include "firmware/FirmwareFile.h"

namespace {

// One stretch of test data: `size` random bytes that start at `address`. Each span becomes a raw
// file and, in the expected image, a run of its own.
struct Span {
  quint32 address;
  int size;
};

// Random bytes at the given addresses, written as raw files and joined into a
// TI-TXT file by srec_cat.
class SrecCrossCheck : public ::testing::Test {
 protected:
  // A missing srec_cat fails the tests of this fixture instead of skipping them: a fatal failure
  // in SetUp keeps googletest from running the test body.
  void SetUp() override {
    m_srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    ASSERT_FALSE(m_srecCat.isEmpty())
        << "srec_cat (Debian package srecord) is missing: run scripts/install-deps.sh";
    ASSERT_TRUE(m_dir.isValid());
  }

  // Fills `expected` and the TI-TXT file from the same bytes, so the two can be compared later.
  // Raw files have no addresses; the `-offset` after each one moves it to its place, so a span at
  // 0x4400 becomes `part0.bin -binary -offset 0x4400`. `spans` must not be empty, because the seed
  // uses its first element.
  QString writeWithSrecCat(const QVector<Span>& spans, TiTxtImage* expected) {
    QStringList args;
    // The seed depends on the spans alone, so a failing case gives the same bytes on the next run.
    // One span at 0x4400 gives 1 * 7919 + 17408 = 25327.
    QRandomGenerator random(static_cast<quint32>(spans.size() * 7919 + spans.first().address));
    for (int i = 0; i < spans.size(); ++i) {
      QByteArray bytes(spans[i].size, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random.bounded(256));
      const QString raw = m_dir.filePath(QStringLiteral("part%1.bin").arg(i));
      QFile file(raw);
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
      // Closing flushes the buffered bytes to disk before srec_cat opens the file.
      file.close();
      args << raw << QStringLiteral("-binary") << QStringLiteral("-offset")
           << QStringLiteral("0x%1").arg(spans[i].address, 0, 16);
      expected->runs.append({spans[i].address, bytes});
    }
    const QString out = m_dir.filePath(QStringLiteral("out.txt"));
    args << QStringLiteral("-o") << out << QStringLiteral("-ti-txt");
    // EXPECT and not ASSERT, because googletest's fatal assertions need a function that returns
    // void. After a failure here the caller goes on and reads whatever lies at `out`.
    EXPECT_EQ(QProcess::execute(m_srecCat, args), 0) << qPrintable(args.join(u' '));
    return out;
  }

  QString m_srecCat;
  QTemporaryDir m_dir;
};

// Compares bytes by address and not run by run, so the order and the cutting of the runs may
// differ between the two images. The equal byte counts are needed as well: the loop looks up
// expected bytes and would not notice extra ones in `read`.
void expectSameBytes(const TiTxtImage& expected, const TiTxtImage& read) {
  ASSERT_EQ(read.byteCount(), expected.byteCount());
  for (const BslDataBlock& run : expected.runs) {
    for (int i = 0; i < run.data.size(); ++i) {
      quint8 value = 0;
      ASSERT_TRUE(read.byteAt(run.startAddress + quint32(i), &value))
          << "no byte at " << qPrintable(TiTxtAddressText(run.startAddress + i));
      ASSERT_EQ(value, static_cast<quint8>(run.data.at(i)))
          << "at " << qPrintable(TiTxtAddressText(run.startAddress + i));
    }
  }
}

}  // namespace

// No two spans of a case touch, which is what makes the run count at the end equal the span count.
// The closest pair is 0xFF80 with 120 bytes, which ends at 0xFFF7, and 0x10000: a gap of 8 bytes.
// With 128 bytes they would meet, and the two could be read as one run.
TEST_F(SrecCrossCheck, FilesFromSrecCatReadBackByteForByte) {
  const QVector<QVector<Span>> cases = {
      {{0x4400, 1}},
      {{0x4400, 4096}},
      {{0x4400, 37}, {0x4433 + 0x100, 3}, {0x8001, 511}},              // gaps and odd lengths
      {{0x4400, 300}, {0xFF80, 120}, {0x10000, 1000}, {0x243F0, 16}},  // above 64 KB
      {{0x10000, 17}, {0x4400, 5}},                                    // not in address order
  };
  for (const QVector<Span>& spans : cases) {
    SCOPED_TRACE(spans.size());
    TiTxtImage expected;
    const QString file = writeWithSrecCat(spans, &expected);
    TiTxtImage read;
    QString error;
    ASSERT_TRUE(ReadTiTxtFile(file, &read, &error)) << qPrintable(error);
    expectSameBytes(expected, read);
    // Every gap starts a run of its own.
    EXPECT_EQ(read.runs.size(), spans.size());
  }
}

// Passes our text through a foreign reader and writer before reading it again, so a mistake that
// our writer and reader share would still show. The second run has its length given explicitly,
// and 33 bytes make the first run an odd length.
TEST_F(SrecCrossCheck, SrecCatReadsWhatWeWrite) {
  TiTxtImage ours;
  ours.runs = {{0x4400, QByteArray(33, '\x5A')}, {0x10000, QByteArray("\x01\x02\x03", 3)}};
  const QString path = m_dir.filePath(QStringLiteral("ours.txt"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(WriteTiTxt(ours));
  file.close();
  const QString again = m_dir.filePath(QStringLiteral("again.txt"));
  ASSERT_EQ(QProcess::execute(m_srecCat, {path, QStringLiteral("-ti-txt"), QStringLiteral("-o"),
                                          again, QStringLiteral("-ti-txt")}),
            0);
  TiTxtImage read;
  QString error;
  ASSERT_TRUE(ReadTiTxtFile(again, &read, &error)) << qPrintable(error);
  expectSameBytes(ours, read);
}

// The runs are out of address order on purpose: 0x10000 stands before 0xFF80, and the blocks must
// keep that order. The same expected blocks serve for the split in memory and for the reader that
// works from the file.
TEST(TiTxt, BlocksAreCutAtTheLimitAndAtGaps) {
  TiTxtImage image;
  image.runs = {{0x4400, QByteArray(1100, 'a')},
                {0x6001, QByteArray(700, 'b')},
                {0x10000, QByteArray(512, 'c')},
                {0xFF80, QByteArray(1, 'd')}};
  // `blocks` lists start address and size in the order in which they must come out.
  struct Case {
    int limit;
    QVector<QPair<quint32, int>> blocks;
  };
  // With limit 512 the 1100 bytes at 0x4400 give 512 + 512 + 76, and the 700 at 0x6001 give 512 +
  // 188, the second at 0x6001 + 0x200 = 0x6201. A run of exactly the limit, such as the 512 bytes
  // at 0x10000, gives one block and no empty one after it. Limit 5000 is larger than the whole
  // image, yet blocks still end at the gaps.
  const Case cases[] = {
      {512,
       {{0x4400, 512},
        {0x4600, 512},
        {0x4800, 76},
        {0x6001, 512},
        {0x6201, 188},
        {0x10000, 512},
        {0xFF80, 1}}},
      {5000, {{0x4400, 1100}, {0x6001, 700}, {0x10000, 512}, {0xFF80, 1}}},
      {700, {{0x4400, 700}, {0x4400 + 700, 400}, {0x6001, 700}, {0x10000, 512}, {0xFF80, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    QVector<QPair<quint32, int>> split;
    for (const BslDataBlock& block : SplitTiTxtBlocks(image, c.limit))
      split.append({block.startAddress, int(block.data.size())});
    EXPECT_EQ(split, c.blocks);

    // The block reader of the loader's file entry points gives the same blocks.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fw.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteTiTxt(image));
    file.close();
    TiTxtBlockReader reader;
    ASSERT_TRUE(reader.open(path));
    QVector<QPair<quint32, int>> read;
    QByteArray bytes;
    // next() may return less than the limit, at the end of a run, so hasMore() and not a short
    // block tells when to stop.
    while (reader.hasMore()) {
      const BslDataBlock block = reader.next(c.limit);
      read.append({block.startAddress, int(block.data.size())});
      bytes += block.data;
    }
    EXPECT_EQ(read, c.blocks);
    // Addresses and sizes alone would not show a byte lost or repeated at a cut. Each run has its
    // own letter, so the joined 2313 bytes also show that no run took bytes of another.
    EXPECT_EQ(bytes, QByteArray(1100, 'a') + QByteArray(700, 'b') + QByteArray(512, 'c') + "d");
  }
}

// Variants that must parse, compared run by run and not just by byte. A section that starts where
// the last one ended is joined to it: two bytes from 0x4400 end before 0x4402, so `@4402` opens no
// new run.
TEST(TiTxt, WellFormedVariantsAreRead) {
  struct Case {
    const char* name;
    QByteArray text;
    // The expected bytes are built from C strings, which end at the first zero byte, so a case
    // here cannot expect a 0x00 in its data.
    QVector<QPair<quint32, QByteArray>> runs;
  };
  const Case cases[] = {
      {"crlf_tabs_blank_lines_lower_case",
       "\r\n@4400\r\n\t0a ff\r\n\r\n@4500\r\n01\r\nQ\r\n",
       {{0x4400, "\x0A\xFF"}, {0x4500, "\x01"}}},
      {"section_that_continues_joins", "@4400\n01 02\n@4402\n03\nq\n", {{0x4400, "\x01\x02\x03"}}},
      {"empty_section_makes_no_run", "@4400\n@4500\n07\nq", {{0x4500, "\x07"}}},
      {"text_after_the_end_mark_is_ignored", "@4400\n01\nq\nnot read", {{0x4400, "\x01"}}},
      {"no_data_at_all", "q\n", {}},
      {"long_address", "@000243FF\nEE\nq\n", {{0x243FF, "\xEE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiTxtImage image;
    QString error;
    ASSERT_TRUE(ParseTiTxt(c.text, &image, &error)) << qPrintable(error);
    QVector<QPair<quint32, QByteArray>> runs;
    for (const BslDataBlock& run : image.runs) runs.append({run.startAddress, run.data});
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(TiTxt, MalformedTextsAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    QByteArray text;
    const char* reason;
    // Cases that leave this out get the reader's normal limit. The last one sets 4, so that its
    // five bytes are already too many.
    qint64 maxBytes = kTiTxtMaxDataBytes;
  };
  const Case cases[] = {
      {"address_without_at", "4400\n01\nq\n", "line 1: \"4400\" is not a byte"},
      {"half_a_byte", "@4400\n01 2\nq\n", "line 2: \"2\" is not a byte"},
      {"not_hexadecimal", "@4400\n01 GG\nq\n", "line 2: \"GG\" is not a byte"},
      {"bytes_run_together", "@4400\n0102\nq\n", "line 2: \"0102\" is not a byte"},
      {"data_before_address", "\n01 02\n@4400\nq\n", "line 2: data before the first address"},
      {"empty_address", "@4400\n01\n@\nq\n", "line 3: \"@\" is not an address"},
      {"address_too_long", "@123456789\n01\nq\n", "line 1: \"@123456789\" is not an address"},
      {"bad_address", "@44G0\n01\nq\n", "line 1: \"@44G0\" is not an address"},
      {"cut_short", "@4400\n01 02\n", "the end mark \"q\" is missing"},
      {"byte_given_twice", "@4400\n01 02 03\n@4401\n09\nq\n", "the byte at 0x4401 is given twice"},
      {"past_the_address_space", "@FFFFFFFF\n01 02\nq\n",
       "line 2: the data runs past the last address 0xFFFFFFFF"},
      {"too_much_data", "@4400\n01 02 03 04 05\nq\n", "the file holds more than 4 bytes", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiTxtImage image;
    // The image starts with a run in it, so the isEmpty() check below proves that a refused text
    // clears what the caller passed in.
    image.runs.append({1, "x"});
    QString error;
    EXPECT_FALSE(ParseTiTxt(c.text, &image, &error, c.maxBytes));
    // The reason is compared as a prefix, so the message may go on after it.
    EXPECT_TRUE(error.startsWith(QLatin1String(c.reason))) << qPrintable(error);
    EXPECT_TRUE(image.isEmpty());
  }
}

TEST(TiTxt, FilesThatCannotBeReadAreRefused) {
  QTemporaryDir dir;
  TiTxtImage image;
  QString error;
  EXPECT_FALSE(ReadTiTxtFile(dir.filePath(QStringLiteral("none.txt")), &image, &error));
  EXPECT_TRUE(error.startsWith(QLatin1String("the file cannot be opened"))) << qPrintable(error);

  const QString huge = dir.filePath(QStringLiteral("huge.txt"));
  QFile file(huge);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Resizing makes the file one byte larger than allowed without writing any text. The expected
  // message is about the size, so the content does not matter.
  ASSERT_TRUE(file.resize(kTiTxtMaxTextBytes + 1));
  file.close();
  EXPECT_FALSE(ReadTiTxtFile(huge, &image, &error));
  EXPECT_TRUE(error.startsWith(QLatin1String("the file is larger than"))) << qPrintable(error);
}

// Both ends of the range belong to it: 4400-4403 holds 4 bytes. The cases at the edges use two
// bytes of which one is outside, such as 0x43FF and 0x4400. Five bytes in a range of four also run
// past its end, but the size is the reason that must be reported.
TEST(FirmwareFile, IsCheckedAgainstTheFlashRange) {
  struct Case {
    const char* name;
    QByteArray text;  // empty: no file
    const char* range;
    FirmwareFileCheck check;
    const char* reason;
  };
  const Case cases[] = {
      {"whole_main_flash", "@4400\n01\n@243FF\n02\nq\n", "4400-243FF", FirmwareFileCheck::Accepted,
       ""},
      {"missing", "", "4400-243FF", FirmwareFileCheck::Missing, "the file does not exist"},
      {"malformed", "@4400\n01\n", "4400-243FF", FirmwareFileCheck::Refused, "the end mark"},
      {"empty", "q\n", "4400-243FF", FirmwareFileCheck::Refused, "the file holds no data"},
      {"information_memory", "@1800\n01\nq\n", "4400-243FF", FirmwareFileCheck::Refused,
       "the bytes at 0x1800-0x1800 lie outside the flash range 0x4400-0x243FF"},
      {"ram", "@43FF\n01 02\nq\n", "4400-243FF", FirmwareFileCheck::Refused,
       "the bytes at 0x43FF-0x4400 lie outside"},
      {"past_the_end", "@243FF\n01 02\nq\n", "4400-243FF", FirmwareFileCheck::Refused,
       "the bytes at 0x243FF-0x24400 lie outside"},
      {"larger_than_the_flash", "@4400\n01 02 03 04 05\nq\n", "4400-4403",
       FirmwareFileCheck::Refused,
       "the file holds 5 bytes, more than the flash range 0x4400-0x4403 (4 bytes)"},
      {"range_not_two_addresses", "@4400\n01\nq\n", "4400", FirmwareFileCheck::Refused,
       "the flash range setting FWFLASH \"4400\" is not two hexadecimal addresses"},
      {"range_reversed", "@4400\n01\nq\n", "FFFF-4400", FirmwareFileCheck::Refused,
       "ends before it starts"},
      {"range_opens_the_loader", "@4400\n01\nq\n", "1000-243FF", FirmwareFileCheck::Refused,
       "starts below main flash at 0x4400"},
      {"range_up_to_the_last_address", "@4400\n01\nq\n", "4400-FFFFF", FirmwareFileCheck::Accepted,
       ""},
      {"range_past_the_chip", "@4400\n01\nq\n", "4400-100000", FirmwareFileCheck::Refused,
       "ends past the chip's last address 0xFFFFF"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a file name of its own in the shared folder, so the "missing" case cannot find
    // a file left by another.
    const QString path = dir.filePath(QLatin1String(c.name));
    if (!c.text.isEmpty()) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.text);
    }
    QString reason;
    EXPECT_EQ(CheckFirmwareFile(path, QLatin1String(c.range), &reason), c.check);
    // Accepted cases give an empty reason, which every string contains, so for them the verdict is
    // what is tested.
    EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << qPrintable(reason);
  }
}

// A plain reading of the format for the test to compare with: the bytes by
// address, or nothing when the text breaks a rule (data before an address, a
// byte given twice, an address of more than eight digits or past 32 bits, a
// token that is none of the three, no end mark).
namespace {

// An empty map and no value differ: `q` alone is a valid text without data and returns an empty
// map. Reading stops at the first end mark, so whatever follows it cannot make a text invalid.
std::optional<std::map<quint32, quint8>> plainReading(const QByteArray& text) {
  std::map<quint32, quint8> bytes;
  // 64 bits wide, so that the step past 0xFFFFFFFF gives 0x100000000 instead of wrapping to 0. The
  // next byte is then refused, while a text that ends right there is accepted.
  std::optional<quint64> address;
  for (const QByteArray& token : text.simplified().split(' ')) {
    // Splitting an empty text still gives one empty token.
    if (token.isEmpty()) continue;
    bool ok = false;
    if (token == "q" || token == "Q") return bytes;
    if (token.startsWith('@')) {
      const QByteArray digits = token.mid(1);
      const quint64 value = digits.toULongLong(&ok, 16);
      // toULongLong also takes a sign, so `@+44` has to be refused by hand. A lone `@` leaves no
      // digits and fails the conversion.
      if (!ok || digits.size() > 8 || digits.startsWith('+') || digits.startsWith('-')) return {};
      address = value;
    } else if (token.size() == 2 && token.toUInt(&ok, 16) < 256 && ok && std::isxdigit(token[0]) &&
               std::isxdigit(token[1])) {
      if (!address || *address > 0xFFFFFFFFu) return {};
      // emplace does not overwrite: its second value is false when the address already has a byte,
      // which is how a byte given twice is found.
      if (!bytes.emplace(quint32(*address), quint8(token.toUInt(nullptr, 16))).second) return {};
      ++*address;
    } else {
      return {};
    }
  }
  return {};
}

}  // namespace

// Damaged copies of a well-formed file: every one is read or refused with a
// reason, exactly when a plain reading of the format reads or refuses it, and
// what is read is byte for byte what the text says.
TEST(TiTxt, DamagedTextsAreReadOrRefusedNeverMisread) {
  TiTxtImage image;
  image.runs = {{0x4400, QByteArray(200, '\x11')}, {0x10000, QByteArray(33, '\x22')}};
  const QByteArray good = WriteTiTxt(image);
  const char kAlphabet[] = "0123456789ABCDEFabcdefq@ \t\r\nxZ";
  // A fixed seed, so all rounds damage the text in the same way on each run and a failure can be
  // repeated.
  QRandomGenerator random(38);
  for (int round = 0; round < 3000; ++round) {
    QByteArray text = good;
    const int changes = 1 + int(random.bounded(4));
    for (int i = 0; i < changes; ++i) {
      // The text cannot become empty here, which bounded() relies on: four changes remove at most
      // 20 characters, and 233 data bytes take at least 466 digits.
      const int at = int(random.bounded(int(text.size())));
      switch (random.bounded(3)) {
        case 0:
          // `sizeof` counts the terminating zero of the literal; the -1 keeps it out of the draw.
          // Many of the characters are valid in the format, so part of the damaged texts stay
          // readable and test the accepting side too.
          text[at] = kAlphabet[random.bounded(int(sizeof kAlphabet - 1))];
          break;
        case 1:
          text.remove(at, 1 + int(random.bounded(5)));
          break;
        default:
          text.insert(at, kAlphabet[random.bounded(int(sizeof kAlphabet - 1))]);
      }
    }
    TiTxtImage read;
    QString error;
    const auto expected = plainReading(text);
    const bool parsed = ParseTiTxt(text, &read, &error);
    ASSERT_EQ(parsed, expected.has_value()) << text.constData() << "\n" << error.toStdString();
    if (parsed) {
      EXPECT_TRUE(error.isEmpty());
      // Equal counts, together with every expected byte found below, mean that the parser added
      // nothing of its own.
      ASSERT_EQ(read.byteCount(), qint64(expected->size()));
      for (const auto& [at, value] : *expected) {
        quint8 got = 0;
        ASSERT_TRUE(read.byteAt(at, &got)) << at;
        EXPECT_EQ(got, value) << at;
      }
    } else {
      EXPECT_FALSE(error.isEmpty()) << text.constData();
      EXPECT_TRUE(read.isEmpty());
    }
  }
}
