// The transfers of one dongle info segment through the simulated dongle: the
// wire lines of READINFO and WRITEINFO, the attempts, the command prefix
// dropped for the last attempts and set back on every way out, the wait
// before each attempt, and the data line served bare or behind its label.
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "firmware/InfoSegmentTransfer.h"
#include "sim/SimLink.h"

using sim::SimDongle;

namespace {

class SegmentTransfer : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    for (int i = 0; i < 4; ++i) {
      QByteArray bytes(128, '\0');
      for (int b = 0; b < 128; ++b) bytes[b] = char(i * 50 + b);
      dongle.setInfoSegment(char('A' + i), bytes);
    }
  }
  static QByteArray textOf(const QByteArray& bytes) {
    QByteArray text;
    for (const char b : bytes) text += QByteArray::number(quint8(b), 16).toUpper().rightJustified(2, '0') + ' ';
    return text;
  }
  // The wire lines as the dongle saw them: with "X" when the prefix came.
  QList<QByteArray> wire() const {
    QList<QByteArray> out;
    for (const sim::WireLine& line : dongle.lines())
      out << (line.prefixed ? "X" : "") + line.text.left(12);
    return out;
  }

  QStringList memo;
  InfoSegmentTransfer transfer{&link, [this](const QString& line) { memo << line; }, nullptr};
};

}  // namespace

TEST_F(SegmentTransfer, ReadsAndWritesASegment) {
  const qint64 start = Clock::nowMs();
  QByteArray text;
  ASSERT_TRUE(transfer.Read('B', &text));
  EXPECT_GE(Clock::nowMs() - start, InfoSegmentTransfer::kAttemptWaitMs);
  EXPECT_EQ(text, textOf(dongle.infoSegment('B')));
  EXPECT_EQ(wire(), QList<QByteArray>{"XREADINFO B"});
  EXPECT_EQ(memo, QStringList{"Reading... B"});

  dongle.clearLog();
  QByteArray changed = dongle.infoSegment('B');
  changed[0] = 'Z';
  changed[127] = '\x99';
  ASSERT_TRUE(transfer.Write('B', textOf(changed)));
  EXPECT_EQ(dongle.infoSegment('B'), changed);
  // The two halves (a slow answer may have the link resend one).
  const QList<QByteArray> lines = dongle.commandTexts();
  ASSERT_GE(lines.size(), 2);
  EXPECT_TRUE(lines.first().startsWith("WRITEINFO B0 5A 33 34 "));
  EXPECT_EQ(lines.first().split(' ').size(), 66);
  EXPECT_TRUE(lines.last().startsWith("WRITEINFO B1 72 73 "));
  EXPECT_TRUE(lines.last().endsWith(" 99"));
  EXPECT_EQ(cfgDCPREF, "X");
}

TEST_F(SegmentTransfer, ReadDropsThePrefixFromTheThirdAttempt) {
  // A dongle that takes lines only without the prefix.
  dongle.setPrefixMode(SimDongle::PrefixMode::Refused);
  const qint64 start = Clock::nowMs();
  QByteArray text;
  ASSERT_TRUE(transfer.Read('C', &text));
  EXPECT_GE(Clock::nowMs() - start, 3 * InfoSegmentTransfer::kAttemptWaitMs);
  // Two attempts with the prefix (the queue resends each refused line), then the bare one.
  QList<QByteArray> lines = wire();
  EXPECT_EQ(lines.takeLast(), "READINFO C");
  EXPECT_EQ(lines.count("XREADINFO C"), lines.size());
  EXPECT_EQ(memo, QStringList(3, "Reading... C"));
  EXPECT_EQ(cfgDCPREF, "X");
  EXPECT_EQ(transfer.savedCommandPrefix, "X");
}

TEST_F(SegmentTransfer, WriteDropsThePrefixFromTheFifthAttempt) {
  dongle.setPrefixMode(SimDongle::PrefixMode::Refused);
  ASSERT_TRUE(transfer.Write('D', textOf(QByteArray(128, '\x11'))));
  // Four attempts of refused first halves with the prefix, then the bare pair.
  const QList<QByteArray> lines = wire();
  qsizetype bare = 0;
  while (bare < lines.size() && !lines.at(bare).startsWith("WRITEINFO")) ++bare;
  ASSERT_LT(bare, lines.size());
  EXPECT_EQ(lines.at(bare), "WRITEINFO D0");
  EXPECT_GE(lines.mid(0, bare).count("XWRITEINFO D0"), 4);
  EXPECT_EQ(lines.mid(bare).count("XWRITEINFO D0") + lines.count("XWRITEINFO D1"), 0);
  EXPECT_EQ(memo, QStringList(5, "Writing... D"));
  EXPECT_EQ(dongle.infoSegment('D'), QByteArray(128, '\x11'));
  EXPECT_EQ(cfgDCPREF, "X");
}

TEST_F(SegmentTransfer, FailuresAndBadDataLinesAreRetriedThenGivenUp) {
  // Data lines of the wrong form, then a good one.
  dongle.setPrefixMode(SimDongle::PrefixMode::Optional);
  dongle.scriptReply("READINFO", SimDongle::ok("00 11\r\n"), 1);
  dongle.scriptReply("READINFO", SimDongle::ok(textOf(QByteArray(127, '\0')) + "1FF\r\n"), 1);
  QByteArray text;
  ASSERT_TRUE(transfer.Read('A', &text));
  EXPECT_EQ(dongle.commandTexts().size(), 3);
  EXPECT_EQ(text, textOf(dongle.infoSegment('A')));

  // Six failures: false, the text untouched, the prefix back.
  dongle.clearLog();
  dongle.scriptReply("READINFO", SimDongle::error("BUSY"), 100);
  text = "kept";
  EXPECT_FALSE(transfer.Read('A', &text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(memo.count("Reading... A"), 3 + 6);  // the three of the first read, then six
  EXPECT_EQ(cfgDCPREF, "X");

  dongle.clearLog();
  dongle.scriptReply("WRITEINFO", SimDongle::error("BUSY"), 100);
  EXPECT_FALSE(transfer.Write('A', textOf(QByteArray(128, 0))));
  EXPECT_EQ(memo.count("Writing... A"), 7);
  EXPECT_TRUE(dongle.commandTexts().last().startsWith("WRITEINFO A0"));  // no second half
  EXPECT_EQ(cfgDCPREF, "X");
}

TEST_F(SegmentTransfer, TheLabelledDataLineOpensSegmentCWithTheSerial) {
  dongle.setInfoLabelled(true);
  QByteArray text;
  ASSERT_TRUE(transfer.Read('C', &text));
  EXPECT_TRUE(text.startsWith("0A 1B 2C 3D ")) << text.constData();
  EXPECT_EQ(text.size(), 384);
}
