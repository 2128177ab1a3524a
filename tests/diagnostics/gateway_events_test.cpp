// The texts of the gateway's event log: record times, event texts with and
// without detail and design, and the design device on a slot.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/GatewayLogTestSupport.h"
#include "support/TestEnv.h"
#include "diagnostics/frmHelperGatewayEvents.h"
#include "app/frmHelperTime.h"

namespace {


class GatewayEvents : public ::testing::Test {
 protected:
  void SetUp() override { env.helper(); }

  static QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
  }

  TestEnv env;
};

TEST_F(GatewayEvents, RecordTimeIsTheBaseDatePlusTheElapsedParts) {
  const struct {
    int base[6];
    int days, hours, minutes, tenths;
    const char* text;
  } cases[] = {
      {{24, 3, 15, 10, 30, 5}, 0, 0, 0, 0, "2024/03/15 10:30:05"},
      // No base date: 2000/01/01 00:00:00; the 5 tenths are dropped.
      {{0, 0, 0, 0, 0, 0}, 1, 2, 3, 35, "2000/01/02 02:03:03"},
      {{99, 99, 0, 99, 99, 99}, 0, 0, 0, 10, "2000/01/01 00:00:01"},
      // Across a month and a leap day, with hours and minutes past their range.
      {{24, 2, 28, 23, 59, 59}, 1, 25, 61, 19, "2024/03/02 02:01:00"},
      {{23, 12, 31, 0, 0, 0}, 366, 0, 0, 0, "2024/12/31 00:00:00"},
      {{25, 6, 1, 12, 0, 0}, 65535, 0, 0, 65535, "2204/11/05 13:49:13"},
      // Dates and times that do not exist.
      {{24, 2, 30, 0, 0, 0}, 0, 0, 0, 0, "???"},
      {{23, 2, 29, 0, 0, 0}, 0, 0, 0, 0, "???"},
      {{24, 13, 1, 0, 0, 0}, 0, 0, 0, 0, "???"},
      {{24, 0, 1, 0, 0, 0}, 0, 0, 0, 0, "???"},
      {{24, 1, 1, 24, 0, 0}, 0, 0, 0, 0, "???"},
      {{24, 1, 1, 0, 60, 0}, 0, 0, 0, 0, "???"},
  };
  for (const auto& c : cases) {
    TimeParts parts;
    parts.day = -1;
    EXPECT_EQ(GatewayLogTimeText(c.base, c.days, c.hours, c.minutes, c.tenths, &parts), c.text)
        << c.text;
    if (QByteArray(c.text) == "???") {
      EXPECT_EQ(parts.day, -1) << "parts are left alone";
    }
  }
  TimeParts parts;
  const int base[6] = {24, 3, 15, 10, 30, 5};
  GatewayLogTimeText(base, 20, 0, 0, 0, &parts);
  EXPECT_EQ(QList<int>({parts.year2, parts.month, parts.day, parts.hour, parts.minute, parts.second}),
            QList<int>({24, 4, 4, 10, 30, 5}));
}

TEST_F(GatewayEvents, TimePartsText) {
  EXPECT_EQ(TimePartsText(24, 1, 31, 14, 5, 9), "2024/01/31 14:05:09");
  EXPECT_EQ(TimePartsText(0, 1, 1, 0, 0, 0), "2000/01/01 00:00:00");
  EXPECT_EQ(TimePartsText(23, 2, 29, 0, 0, 0), "???");
  EXPECT_EQ(TimePartsText(24, 1, 31, 14, 60, 9), "???");
  EXPECT_EQ(TimePartsText(24, 0, 0, 0, 0, 0), "???");
  const TimeParts now = TimePartsOf(QDateTime(QDate(2031, 7, 4), QTime(9, 8, 7)));
  EXPECT_EQ(now.text, "2031/07/04 09:08:07");
  EXPECT_EQ(QList<int>({now.year2, now.month, now.day, now.hour, now.minute, now.second}),
            QList<int>({31, 7, 4, 9, 8, 7}));
}

TEST_F(GatewayEvents, EventTextsWithoutADesign) {
  const struct {
    int kind;
    bool detail;
    int length;
    QByteArray data;
    const char* text;
  } cases[] = {
      {0, false, 2, bytes({4, 9}), "Link lost"},
      {0, true, 2, bytes({4, 12}), "Link lost; Parent slot: 04; Child slot: 12"},
      {1, false, 0, {}, "Set DateTime"},
      {1, true, 0, {}, "Set DateTime;"},
      {2, false, 2, bytes({3, 0x20}), "Status changed"},
      {2, true, 2, bytes({3, 0x20}), "Status changed; Slot: 03; Status byte: 32 (NORMAL)"},
      {2, true, 2, bytes({3, 0x00}), "Status changed; Slot: 03; Status byte: 00 (REJOIN)"},
      {2, true, 2, bytes({3, 0xC0}),
       "Status changed; Slot: 03; Status byte: 192 (ANTI-TAMPER/BATTERY LOW/REJOIN)"},
      {2, true, 2, bytes({3, 0xF0}),
       "Status changed; Slot: 03; Status byte: 240 (ANTI-TAMPER/BATTERY LOW/REED SWITCH)"},
      {2, true, 2, bytes({3, 0x30}), "Status changed; Slot: 03; Status byte: 48 (REED SWITCH)"},
      {3, false, 2, bytes({5, 7}), "Node net changed"},
      {3, true, 2, bytes({5, 7}), "Node net changed; Slot: 05; Mesh status byte: 07 (OK)"},
      {3, true, 2, bytes({5, 6}), "Node net changed; Slot: 05; Mesh status byte: 06 (DETACHED)"},
      // A record without data still shows d0 and d1 (as 0).
      {3, true, 0, {}, "Node net changed; Slot: 00; Mesh status byte: 00 (DETACHED)"},
      {0, true, -3, {}, "Link lost; Parent slot: 00; Child slot: 00"},
      {9, true, 4, bytes({1, 2, 3, 4}), "[09] ???"},
      {9, false, 0, {}, "[09] ???"},
      {200, true, 0, {}, "[200] ???"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeGatewayEvent(c.kind, 0x1234, c.length, false, c.detail, c.data), c.text)
        << c.text;
}

TEST_F(GatewayEvents, EventTextsWithTheLoadedDesign) {
  loadSmallDesign();
  const struct {
    int kind;
    int length;
    QByteArray data;
    const char* text;
  } cases[] = {
      {0, 2, bytes({3, 8}),
       "Link lost; Parent slot: 03[Device: #2 Address: 12]; Child slot: 08???"},
      // Register 2 with the design device's status text (the first table
      // without a mode, the table the mode names with one).
      {2, 3, bytes({3, 0x20, 150}),
       "Status changed; Slot: 03[Device: #2 Address: 12]; Status byte: 32 (NORMAL); "
       "Reg. #2 = 150 (Alarm)"},
      {2, 4, bytes({3, 0x20, 150, 2}),
       "Status changed; Slot: 03[Device: #2 Address: 12]; Status byte: 32 (NORMAL); "
       "Reg. #2 = 150 (Unknown)"},
      {2, 4, bytes({7, 0x20, 50, 1}),
       "Status changed; Slot: 07[Device: #3 Address: 40]; Status byte: 32 (NORMAL); "
       "Reg. #2 = 50 (Normal)"},
      // No design device on the slot: the register alone.
      {2, 3, bytes({9, 0x20, 5}),
       "Status changed; Slot: 09???; Status byte: 32 (NORMAL); Reg. #2 = 05"},
      // Fewer than three data bytes: no register-2 part.
      {2, 2, bytes({3, 0x20, 150}),
       "Status changed; Slot: 03[Device: #2 Address: 12]; Status byte: 32 (NORMAL)"},
      {3, 2, bytes({0, 9}),
       "Node net changed; Slot: 00[Device: #1 Address: 1]; Mesh status byte: 09 (OK)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeGatewayEvent(c.kind, 0, c.length, true, true, c.data), c.text) << c.text;
  // Without use-design the same register part is left out.
  EXPECT_EQ(DecodeGatewayEvent(2, 0, 3, false, true, bytes({3, 0x20, 150})),
            "Status changed; Slot: 03; Status byte: 32 (NORMAL)");
}

TEST_F(GatewayEvents, SlotTexts) {
  EXPECT_EQ(SlotDeviceText(3, false), "");
  EXPECT_EQ(SlotDeviceText(3, true), "???");  // nothing loaded
  loadSmallDesign();
  EXPECT_EQ(SlotDeviceText(3, false), "");
  EXPECT_EQ(SlotDeviceText(3, true), "[Device: #2 Address: 12]");
  EXPECT_EQ(SlotDeviceText(4, true), "???");
  // A device beyond the loaded count is not looked at.
  gDeviceCount = 2;
  EXPECT_EQ(SlotDeviceText(7, true), "???");
  // Labels come from the device-index resource.
  gDeviceCount = 3;
  gAddressLabel[3] = QStringLiteral("1A");
  EXPECT_EQ(SlotDeviceText(7, true), "[Device: #1A Address: 40]");
}

}  // namespace
