// The one reader of captured lines: the shortest line each of its users
// takes, the trimming and the CRC mark, and its hex fields read as the C
// library's scan reads them.
#include <gtest/gtest.h>

#include <QDateTime>

#include "diagnostics/SniffDecoder.h"
#include "diagnostics/SniffLine.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "diagnostics/frmHelperSniffLine.h"

namespace {

// A captured line of `length` characters: 53 columns of the dongle's, then a
// Resp3 frame of NetStat 5 whose ML fits its hex text (an odd last digit
// does not count).
QByteArray lineOf(int length) {
  const int hexDigits = length - 53;
  QByteArray frame =
      QByteArray::number(hexDigits / 2, 16).toUpper().rightJustified(2, '0') + "5C000134120510";
  frame = frame.leftJustified(hexDigits, '0', true);
  return QByteArray("RX -071dBm LQI 045").leftJustified(25, ' ') + "0001A2B3" +
         QByteArray(" len/chan:").leftJustified(13, ' ') + '5' +
         QByteArray(" data:").leftJustified(6, ' ') + frame;
}

TEST(SniffLineReader, EachUserTakesLinesFromItsShortestOn) {
  TestEnv env;
  const struct {
    const char* user;
    int shortest;
  } users[] = {
      {"the sniffer's lists", kSniffShortestLine},
      {"the diagnostic listening", kSniffShortestCheckedLine},
      {"the commissioning monitors", kSniffShortestMonitoredLine},
  };
  ASSERT_EQ(kSniffShortestLine, 54);
  ASSERT_EQ(kSniffShortestCheckedLine, 65);
  ASSERT_EQ(kSniffShortestMonitoredLine, 69);
  for (const auto& u : users) {
    for (const int length : {53, 54, 64, 65, 68, 69, 70}) {
      SCOPED_TRACE(testing::Message() << u.user << ", " << length << " characters");
      const QByteArray line = lineOf(length);
      ASSERT_EQ(line.size(), length);
      const bool taken = length >= u.shortest;
      SniffLine read;
      EXPECT_EQ(ReadSniffLine(line, u.shortest, &read), taken);
      QByteArray payload;
      EXPECT_EQ(SniffPayload(line, u.shortest, payload), taken);
      EXPECT_EQ(payload, taken ? line.mid(53) : QByteArray());
      // Blanks and control characters around a line do not count.
      EXPECT_EQ(ReadSniffLine("\x01 \t" + line + " \r\n", u.shortest, &read), taken);
      EXPECT_EQ(ReadSniffLine(line.left(length - 1) + "\r\n", u.shortest, &read),
                length - 1 >= u.shortest);
    }
  }
  // The users themselves, at their boundaries.
  for (const int length : {53, 54, 64, 65}) {
    SCOPED_TRACE(length);
    SniffLineDecoder decoder;
    SniffLineText text;
    int ext[kSniffExtRegisterCount] = {};
    EXPECT_EQ(decoder.Process(lineOf(length), QDateTime::currentDateTime(), ext, &text),
              length >= 54);
    int kind = -1;
    EXPECT_EQ(CheckCapturedCrc(lineOf(length), kind), length >= 65);
    EXPECT_EQ(kind, length >= 65 ? 5 : -1);
  }
}

TEST(SniffLineReader, TrimsViewsAndMarksCrc) {
  const QByteArray line = lineOf(66);
  const QByteArray padded = QByteArray("\0\x1F  ", 4) + line + QByteArray(" \r\0", 3);
  SniffLine read;
  ASSERT_TRUE(ReadSniffLine(padded, kSniffShortestLine, &read));
  EXPECT_EQ(read.text, line);
  EXPECT_EQ(read.payload(), line.mid(53));
  EXPECT_EQ(read.at(kSniffChannelColumn), '5');
  EXPECT_FALSE(read.crcError);

  const struct {
    const char* mark;
    bool crc;
  } marks[] = {{"CRC", true}, {"crc", true}, {"cRc", true}, {"CR C", false}, {"CRX", false}};
  for (const auto& m : marks) {
    QByteArray marked = line;
    marked.replace(4, int(qstrlen(m.mark)), m.mark);
    ASSERT_TRUE(ReadSniffLine(marked, kSniffShortestLine, &read));
    EXPECT_EQ(read.crcError, m.crc) << m.mark;
    QByteArray payload;
    EXPECT_EQ(SniffPayload(marked, kSniffShortestLine, payload), !m.crc) << m.mark;
  }
  // Too short: the view is left as it was.
  ASSERT_TRUE(ReadSniffLine(line, kSniffShortestLine, &read));
  EXPECT_FALSE(ReadSniffLine(line.left(50), kSniffShortestLine, &read));
  EXPECT_EQ(read.text.data(), line.constData());
  EXPECT_EQ(read.text.size(), line.size());
}

// The C library's scan as TryHexToInt runs it is the reference.
void expectReadAsTheScan(const QByteArray& field) {
  int scanned = 0x5A5A;
  const bool scannedOk = TryHexToInt(field, &scanned);
  int read = 0x5A5A;
  ASSERT_EQ(SniffHexNumber(field, &read), scannedOk) << field.toHex().constData();
  if (scannedOk) {
    ASSERT_EQ(read, scanned) << field.toHex().constData();
  }
}

TEST(SniffLineReader, HexFieldsReadAsTheCLibraryScan) {
  // Every field of one and two characters, as the frame's fields are.
  for (int a = 0; a < 256; ++a) {
    expectReadAsTheScan(QByteArray(1, char(a)));
    for (int b = 0; b < 256; ++b) expectReadAsTheScan(QByteArray(1, char(a)) + char(b));
  }
  // Longer ones, as the counter's eight digits are, with and without NUL.
  for (const QByteArray& field :
       {QByteArray("0001A2B3"), QByteArray("FFFFFFFF"), QByteArray("80000000"),
        QByteArray(" -1A2B3C"), QByteArray("+0x1F   "), QByteArray("-0x10"), QByteArray("   7zzzz"),
        QByteArray("1234567890ABCDEF"), QByteArray("1234567890ABCDEF1"),
        QByteArray("-1234567890ABCDEF12"), QByteArray("000000000000000000000001"),
        QByteArray("\t\v\f\r\n 42"), QByteArray("42\0009", 4), QByteArray("\0009", 2),
        QByteArray("0\0x5", 4), QByteArray("   ")}) {
    SCOPED_TRACE(field.toHex().constData());
    expectReadAsTheScan(field);
  }
  int value = -7;
  EXPECT_FALSE(SniffHexField("100", 0xFF, &value));
  EXPECT_FALSE(SniffHexField("-1", 0xFF, &value));
  EXPECT_EQ(value, -7);
  EXPECT_TRUE(SniffHexField("fF", 0xFF, &value));
  EXPECT_EQ(value, 255);
}

}  // namespace
