// The sniffer's texts written into reused room: a frame whose text outgrows
// the room made for it, and lines decoded one after another into the same
// texts, long after short and short after long.
#include <gtest/gtest.h>

#include <QDateTime>

#include "diagnostics/SniffDecoder.h"
#include "sim/SimSniffer.h"
#include "support/TestEnv.h"

namespace {

const QByteArray kResp3Columns = "09|normal |1234|Resp3|GTW|01 |xx|" + QByteArray(32, ' ') + '|';

TEST(SniffText, AFrameLongerThanItsRoom) {
  int ext[kSniffExtRegisterCount] = {};
  ext[10] = 127;  // the longest write there is
  // 9 bytes: a write of extended register 10 whose 127 data bytes are missing.
  QByteArrayList missing;
  for (int i = 0; i < 127; ++i) missing << "??";
  const QByteArray expected =
      kResp3Columns + "write node  #01  ext.reg. #010 data = " + missing.join(',');
  EXPECT_EQ(DecodeSniffPayload("095C0001341201800A", ext), expected);

  QByteArray out = "before|";
  AppendSniffPayload("095C0001341201800A", ext, out);
  EXPECT_EQ(out, "before|" + expected);
}

TEST(SniffText, LinesDecodedIntoTheSameTexts) {
  TestEnv env;
  int ext[kSniffExtRegisterCount] = {};
  ext[10] = 127;
  const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));
  const QByteArray frames[] = {"095C0001341201800A", "065C00013412", "A",
                               "0D5C00013412058107058208", "065C00013412"};
  SniffLineDecoder reused;
  SniffLineText text;
  for (const QByteArray& frame : frames) {
    SCOPED_TRACE(frame.constData());
    const QByteArray line = sim::sniffLine(0x1000, 5, frame);
    SniffLineDecoder fresh;
    fresh.PreviousCounter = reused.PreviousCounter;
    SniffLineText alone;
    ASSERT_TRUE(fresh.Process(line, now, ext, &alone));
    ASSERT_TRUE(reused.Process(line, now, ext, &text));
    EXPECT_EQ(text.raw, alone.raw);
    EXPECT_EQ(text.decoded, alone.decoded);
  }
}

}  // namespace
