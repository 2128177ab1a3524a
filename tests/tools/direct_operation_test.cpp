// The operation texts of the DEVICE DIRECT COMMAND tab's device operations:
// the menu entries' button names and the command box's information and
// raw-data requests.
#include <gtest/gtest.h>

#include <vector>

#include "support/TestEnv.h"
#include "tools/DirectOperation.h"

namespace {

TEST(DirectOperation, ButtonNamesChooseTheirOperationAndAnythingElseNothing) {
  TestEnv env;
  struct Case {
    const char* text;
    DirectOp op;
    const char* caption;
  };
  const Case cases[] = {
      {"btnOtherDcSetAsUnc", DirectOp::Uncommission, "Un-commissioning device"},
      {"btnOtherDcGetInfo", DirectOp::GetInfo, "Get device information"},
      {"btnOtherDcRestartDev", DirectOp::Restart, "Restart device"},
      {"btnOtherDcPing", DirectOp::Ping, "Ping device"},
      {"btnOtherDcModuleMng", DirectOp::Module, "Configure module"},
      {"btnOtherDcSounderMng", DirectOp::Sounder, "Configure sounder"},
      {"btnOtherDcSounderStrobeMng", DirectOp::SounderStrobe, "Configure sounder strobe"},
      {"Un-commission device", DirectOp::None, ""},  // a hint that is a tooltip
      {"btnOtherDcPing2", DirectOp::None, ""},
      {"", DirectOp::None, ""},
      {"btnOtherDcChambe", DirectOp::None, ""},
  };
  for (const Case& c : cases) {
    const DirectOperation op = ParseDirectOperation(QString::fromLatin1(c.text));
    EXPECT_EQ(op.op, c.op) << c.text;
    EXPECT_EQ(op.caption, QString::fromLatin1(c.caption)) << c.text;
  }
  EXPECT_EQ(ParseDirectOperation(QStringLiteral("btnOtherDcSetAsUnc")).resultLine,
            "Device is now programmed as un-commissioned. Power it OFF and then ON.");
}

TEST(DirectOperation, CommandBoxTextsGiveCodeLabelAndPayload) {
  TestEnv env;
  struct Case {
    const char* text;
    const char* caption;
    int code;
    QList<int> payload;
    bool syntaxError;
  };
  const Case cases[] = {
      // a label after the code
      {"btnOtherDcChamber03Chamber", "Get device information (Chamber) ", 3, {}, false},
      // no label: the code itself
      {"btnOtherDcChamber05", "Get device information (05) ", 5, {}, false},
      {"btnOtherDcChamber1a", "Get device information (1a) ", 0x1A, {}, false},
      // raw data: pairs, a trailing single digit dropped
      {"btnOtherDcChamberFF0A1B2", "Get device information (0A1B2) ", 0xFF, {0x0A, 0x1B}, false},
      {"btnOtherDcChamberFF", "Get device information (FF) ", 0xFF, {}, false},
      {"btnOtherDcChamberff0a", "Get device information (0a) ", 0xFF, {0x0A}, false},
      // a code or pair from which no number can be read
      {"btnOtherDcChamberZZ", "Get device information (ZZ) ", -1, {}, true},
      {"btnOtherDcChamber", "Get device information () ", -1, {}, true},
      {"btnOtherDcChamberFF0AZ1", "Get device information (0AZ1) ", 0xFF, {}, true},
      // the shell's reader stops at the first character that is no digit
      {"btnOtherDcChamber3ZLabel", "Get device information (Label) ", 3, {}, false},
  };
  for (const Case& c : cases) {
    const DirectOperation op = ParseDirectOperation(QString::fromLatin1(c.text));
    EXPECT_EQ(op.op, DirectOp::InfoRequest) << c.text;
    EXPECT_EQ(op.caption, QString::fromLatin1(c.caption)) << c.text;
    EXPECT_EQ(op.code, c.code) << c.text;
    // As standard vectors: Qt compares two empty lists through a null pointer.
    EXPECT_EQ(std::vector<int>(op.payload.begin(), op.payload.end()),
              std::vector<int>(c.payload.begin(), c.payload.end()))
        << c.text;
    EXPECT_EQ(op.syntaxError, c.syntaxError) << c.text;
    EXPECT_EQ(op.resultLine, "Device has answered!");
  }
}

TEST(DirectOperation, RawPayloadIsAtMost64Bytes) {
  TestEnv env;
  const QString base = QStringLiteral("btnOtherDcChamberFF");
  DirectOperation op = ParseDirectOperation(base + QStringLiteral("AB").repeated(64) + u'C');
  EXPECT_FALSE(op.syntaxError);
  EXPECT_EQ(op.payload.size(), 64);
  op = ParseDirectOperation(base + QStringLiteral("AB").repeated(65));
  EXPECT_TRUE(op.syntaxError);
  EXPECT_TRUE(op.payload.isEmpty());
}

TEST(DirectOperation, HeaderLineNamesTheDevice) {
  TestEnv env;
  DirectTarget target;
  target.s1 = 0x0A;
  target.channel = 0;
  target.address = 12;
  EXPECT_EQ(DirectHeaderLine(target, QStringLiteral("Module")),
            "sync word = $0A:$22:$33; channel = 0; device address = 12; type = Module");
}

}  // namespace
