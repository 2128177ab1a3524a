// The rules of the pre-commissioning and commissioning runs: the selected
// row's inputs, the logged device list, the silence limits, slots to design
// devices, progress, the problem-report box and the result texts.
#include <gtest/gtest.h>

#include "commissioning/CommissioningRuns.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "editor/map/MapGlobals.h"
#include "support/TestEnv.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "design/frmHelperDeviceStatus.h"

namespace {

// Puts a five-device design into the global arrays before each test, so a test may change
// gDeviceCount without affecting the next. Texts number the devices from 1, which is the array
// index plus one. The indicator has slot -1, meaning that no slot leads to it.
class CommissioningRules : public ::testing::Test {
 protected:
  // Index: type, loop address, slot. Slot 3 belongs to no device.
  void SetUp() override {
    const int devices[5][3] = {{kTypeGateway, 1, 0},
                               {kTypePtir, 11, 1},
                               {kTypeIoUnsupervised, 102, 2},
                               {kTypeIoSupervised, 7, 4},
                               {kTypeIndicator, 5, -1}};
    gDeviceCount = 5;
    for (int i = 0; i < 5; ++i) {
      gDevId[i] = 100 + i;
      gDevType[i] = devices[i][0];
      gDevAddress[i] = devices[i][1];
      gDevSlot[i] = devices[i][2];
    }
  }
  TestEnv env;
};

}  // namespace

TEST_F(CommissioningRules, InputsOfTheSelectedRow) {
  struct Case {
    const char* name;
    QStringList cells;  // channel, sync 1..3, id
    bool ok;
  };
  // Cells are read as decimal numbers with blanks around them allowed. "1A" is therefore refused
  // rather than read as 26, and one bad or empty cell refuses the whole row.
  const Case cases[] = {
      {"numbers", {"5", "18", "52", "86", "3"}, true},
      {"blanks around", {" 5", "18 ", "52", "86", "3"}, true},
      {"empty id", {"5", "18", "52", "86", ""}, false},
      {"channel text", {"five", "18", "52", "86", "3"}, false},
      {"hex sync", {"5", "1A", "52", "86", "3"}, false},
      {"empty sync", {"5", "18", "", "86", "3"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommissioningInputs in;
    // No row holds -7, so a failed read that still wrote the id would be noticed.
    in.cfgId = -7;
    EXPECT_EQ(ReadCommissioningInputs(c.cells[0], c.cells[1], c.cells[2], c.cells[3], c.cells[4], in),
              c.ok);
    if (c.ok) {
      EXPECT_EQ(in.network.channel, 5);
      EXPECT_EQ(QList<int>({in.network.sync[0], in.network.sync[1], in.network.sync[2]}),
                QList<int>({18, 52, 86}));
      EXPECT_EQ(in.cfgId, 3);
    } else {
      EXPECT_EQ(in.cfgId, -7);  // nothing taken from a bad row
    }
  }
  const RadioIdentity d = DefaultNodeSettings();
  EXPECT_EQ(QList<int>({d.channel, d.sync[0], d.sync[1], d.sync[2]}),
            QList<int>({0, 0x11, 0x22, 0x33}));
}

TEST_F(CommissioningRules, DeviceListHasOneLinePerDesignDevice) {
  const QStringList lines = DeviceListLines();
  // Two heading lines, one line per device and a closing empty line make 8. The device at index i
  // is on line i + 2.
  ASSERT_EQ(lines.size(), 2 + 5 + 1);
  EXPECT_EQ(lines[0], "Devices list:");
  EXPECT_EQ(lines[1], "#N Address Slot Type");
  EXPECT_EQ(lines[2], " 1 001     00   " + DeviceTypeShortName(kTypeGateway));
  EXPECT_EQ(lines[4], " 3 102     02   " + DeviceTypeShortName(kTypeIoUnsupervised));
  // The missing slot goes through Pad2 like any other number, and the expected text comes from the
  // same function, so this fixes the layout and not how -1 is written.
  EXPECT_TRUE(lines[6].startsWith(" 5 005     " + QString::fromLatin1(Pad2(-1)) + "   "));
  EXPECT_EQ(lines[7], "");
  // The count is read on each call: 2 + 1 + 1 lines are left.
  gDeviceCount = 1;
  EXPECT_EQ(DeviceListLines().size(), 4);  // the gateway alone
}

TEST_F(CommissioningRules, SilenceLimitsCountTicksOfProgramTime) {
  // A limit itself is still allowed: 300 passes and 301 is too long, and likewise 1200 and 1201.
  EXPECT_FALSE(SilenceExceeded(300, kPreCommSilenceMs));
  EXPECT_TRUE(SilenceExceeded(301, kPreCommSilenceMs));
  EXPECT_FALSE(SilenceExceeded(1200, kCommSilenceMs));
  EXPECT_TRUE(SilenceExceeded(1201, kCommSilenceMs));
}

TEST_F(CommissioningRules, SlotsMarkOnlyDesignDevices) {
  // The argument is the highest slot looked at. Slots 1, 2 and 4 lead to indexes 1, 2 and 3; the
  // gateway in slot 0 is left out.
  EXPECT_EQ(DevicesOfSlots(4), QList<int>({1, 2, 3}));  // slot 3: no device
  EXPECT_EQ(DevicesOfSlots(0), QList<int>());
  // A limit beyond the last used slot adds nothing, and the indicator without a slot stays out.
  EXPECT_EQ(DevicesOfSlots(99), QList<int>({1, 2, 3}));
  // Both results are the argument plus 61.
  EXPECT_EQ(PreCommProgress(5), 66);
  EXPECT_EQ(PreCommProgress(3), 64);

  // The marks are global and could still be set by an earlier test.
  resetCommissioningMarks();
  gCommissioned[0] = true;
  // One of five devices is 20 percent; with indexes 2 and 3 added, three of five give 60.
  EXPECT_EQ(CommissionedProgress(), 20);  // the gateway counts from the start
  gCommissioned[2] = gCommissioned[3] = true;
  gCommissioned[7] = true;  // beyond the design: not counted
  EXPECT_EQ(CommissionedProgress(), 60);
  // An empty design must give 0 instead of dividing by zero.
  gDeviceCount = 0;
  EXPECT_EQ(CommissionedProgress(), 0);
}

TEST_F(CommissioningRules, ProblemReportsGiveOneBox) {
  int count = 0;
  QList<int> boxes;
  for (int report = 1; report <= 25; ++report) {
    // The call advances the counter it is given and returns true at the 20th report. The caller
    // then stores kProblemBoxShown, and reports 21 to 25 leave that value alone, so no second box
    // appears.
    if (CountProblemReport(count)) {
      boxes << report;
      count = kProblemBoxShown;
    }
  }
  EXPECT_EQ(boxes, QList<int>{20});
  EXPECT_EQ(count, kProblemBoxShown);

  const QString common =
      "Please click OK to continue sensing before acting on the device.\r\n\r\n"
      "Gateway has problems configuring a device #%1 (Address: %2)\r\n\r\n"
      "Remove device from its base, remove batteries, check if loop address is correct and check "
      "batteries.\r\nPut batteries into device and reinstall it on its base.";
  // The argument is an array index: 1 is shown as device #2 with its loop address 11. The two I/O
  // modules get an extra line naming the kind they should be configured as.
  EXPECT_EQ(DeviceProblemText(1), common.arg(2).arg(11));
  EXPECT_EQ(DeviceProblemText(2), common.arg(3).arg(102) +
                                      "\r\n\r\nCheck also if the module is configured as unsupervised.");
  EXPECT_EQ(DeviceProblemText(3), common.arg(4).arg(7) +
                                      "\r\n\r\nCheck also if the module is configured as supervised.");
}

TEST_F(CommissioningRules, ModuleCodesAndResultTexts) {
  // Trying all 256 byte values also catches a code that is accepted by mistake, not just one that
  // is missing.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(IsModuleKindCode(code), code == 223 || code == 227 || code == 228) << code;
  EXPECT_EQ(ModuleProgrammedText(227),
            "Module is now programmed as unsupervised. Power it OFF and then ON.");
  EXPECT_EQ(ModuleProgrammedText(228),
            "Module is now programmed as supervised. Power it OFF and then ON.");
  // The number and the quality name both come from the same byte. The expected text uses the same
  // helpers, so only the way they are joined is tested.
  EXPECT_EQ(RssiResultText(0x50), "RSSI = " + QString::fromLatin1(RssiText(0x50)) +
                                      " [ " + LinkQualityName(0x50) + " ]");
}
