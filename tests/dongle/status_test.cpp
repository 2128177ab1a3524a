// The dongle status and description the user sees, and the brand line.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "sim/SimLink.h"
#include "dongle/frmHelperDongle.h"

using sim::SimDongle;

namespace {

// Records each state given to the state sink, so the tests can check how many notices came and in
// what order, besides the status text, the banner and the port. Connecting is left to
// ConnectDongle(), after a test has set FIXCOM.
class Status : public SimLinkTest {
 public:
  Status() { connectAtStart = false; }

 protected:
  void SetUp() override {
    // The sink is installed after the base set-up, so nothing that happens there is recorded.
    SimLinkTest::SetUp();
    gDongleStateSink = [this](bool connected) { states.append(connected); };
  }
  QList<bool> states;
};

}  // namespace

TEST_F(Status, ConnectedDongleShowsPortAndSerialNumber) {
  cfgFIXCOM = 5;
  dongle.attachAsCom(5);
  ASSERT_TRUE(ConnectDongle());
  EXPECT_EQ(gComPort, 5);
  // The first four serial bytes are joined as hex digits, and the fifth follows the dash: 0A 1B 2C
  // 3D and 0 give 0A1B2C3D-00.
  EXPECT_EQ(gDongleStatus, "Dongle connected at COM5\r\n\r\nSN:0A1B2C3D-00");
  EXPECT_EQ(states, QList<bool>{true});
  EXPECT_TRUE(gDongleBanner.contains("[Version 1.0.0.6]"));
}

TEST_F(Status, SwappedOlderDongleShowsNoStaleIdentity) {
  cfgFIXCOM = kCom;
  cfgUSRLVL = 1;  // even where the user level would keep them
  ASSERT_TRUE(ConnectDongle());
  // AddOemInfo() works on the banner that ConnectDongle() has filled, so it has to come second.
  AddOemInfo();
  EXPECT_EQ(gDongleOemCode, 0x0A);
  link.Disconnect();

  SimDongle::Identity older;
  older.version = "1.0.0.4";
  older.oemCode = -1;
  dongle.setIdentity(older);
  ASSERT_TRUE(ConnectDongle());
  // Version 1004 is not asked for its serial number. A number left from the first dongle would
  // show up here as an SN line.
  EXPECT_EQ(gDongleStatus, "Dongle connected at COM7");
  EXPECT_EQ(gDongleFwVersion, 1004);
  AddOemInfo();
  // The code 0x0A of the first dongle must be gone as well, or the banner would end with that code
  // instead of the warning.
  EXPECT_TRUE(gDongleBanner.endsWith("\r\n\r\nWARNING: missing OEM dongle code!"));
}

TEST_F(Status, NoDongleFound) {
  cfgFIXCOM = 200;
  // Port and banner start with old values to show that a failed search overwrites them.
  gComPort = 3;
  gDongleBanner = "old";
  EXPECT_FALSE(ConnectDongle());
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(gDongleStatus, "Dongle is not connected");
  EXPECT_TRUE(gDongleBanner.isEmpty());
  EXPECT_EQ(states, QList<bool>{false});
}

TEST_F(Status, DisconnectShowsTheStateOnlyWhenConnected) {
  gDongleStatus = "kept";
  // The return value tells whether there was a connection to close. Without one, neither the text
  // nor the sink may be touched.
  EXPECT_FALSE(DongleDisconnected());
  EXPECT_EQ(gDongleStatus, "kept");
  EXPECT_TRUE(states.isEmpty());
  cfgFIXCOM = kCom;
  ASSERT_TRUE(ConnectDongle());
  EXPECT_TRUE(DongleDisconnected());
  EXPECT_EQ(gDongleStatus, "Dongle is not connected");
  EXPECT_EQ(gComPort, -1);
  EXPECT_EQ(states, (QList<bool>{true, false}));
}

TEST(OemInfo, BrandLineFromTheCodeAndTheBrandTable) {
  struct Case {
    const char* name;
    QString banner;
    int comPort;
    int codeBefore;
    const char* table;  // "oem_qmx.ini", nullptr = none
    QString expected;
    int codeAfter;
  };
  // The brand line replaces everything from "[OK]" on, so the trailing "more" must disappear.
  const QString info = "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n[OK]\r\nmore";
  // In the first case "0A" is read as hex 10 and looked up as OEM_0A, and the comma in the name
  // becomes a full stop. Without an entry the code itself is shown. "ZZ" cannot be read, so the
  // earlier 0x21 stays and is printed as 21. With port -1 the banner is only trimmed.
  const Case cases[] = {
      {"brand_name", info, 5, -1, "[OEM]\r\nOEM_0A=Vendra, Fire\r\n",
       "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n\r\nVendra. Fire", 10},
      {"code_without_name", info, 5, -1, "[OEM]\r\nOEM_0B=Other\r\n",
       "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n\r\nOEM dongle code: 0A", 10},
      {"no_table", info, 5, -1, nullptr,
       "K-ORB DONGLE  [Version 1.0.0.6]\r\nOEM: 0A\r\n\r\nOEM dongle code: 0A", 10},
      {"missing_code", " info\r\n[OK]", 5, -1, nullptr,
       "info\r\n\r\nWARNING: missing OEM dongle code!", -1},
      {"unreadable_code_keeps_the_old_one", "OEM: ZZ\r\n", 5, 0x21, nullptr,
       "OEM: ZZ\r\n\r\nOEM dongle code: 21", 0x21},
      {"no_dongle_only_trimmed", "\r\n info \r\n", -1, -1, nullptr, "info", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases without a table follow others that wrote one, so they rely on an environment of
    // their own.
    TestEnv env;
    env.helper();
    if (c.table) env.writeFile(env.resDir(), "oem_qmx.ini", c.table);
    gDongleBanner = c.banner;
    gComPort = c.comPort;
    gDongleOemCode = c.codeBefore;
    AddOemInfo();
    EXPECT_EQ(gDongleBanner, c.expected);
    EXPECT_EQ(gDongleOemCode, c.codeAfter);
  }
}
