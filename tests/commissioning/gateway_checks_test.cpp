// The checks before the gateway is written, through the simulated gateway:
// its firmware against the design, and its serial number against the
// configuration's sync word (assigned and saved when there is none).
#include <gtest/gtest.h>

#include "UploadTestSupport.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "design/frmHelperDesign.h"

namespace {

const char kMismatch[] = "The gateway serial number does not match with the configuration sync word!";

class GatewayChecks : public UploadSimTest {
 protected:
  void SetUp() override {
    UploadSimTest::SetUp();
    cfgABKGTW = true;  // no backup question at user level 0
  }
  // The gateway's firmware and brand code.
  void firmware(int version, int brand) {
    // Version and brand are set together because the firmware rule depends on the pair, so a case
    // cannot inherit half of it from the one before. The brand code is a byte of bank C, which is
    // why failBankCReads can make it unreadable.
    gateway([=](sim::SimDevice& g) {
      g.version = version;
      g.banks[2][3] = static_cast<unsigned char>(brand);
    });
  }
};

}  // namespace

TEST_F(GatewayChecks, MinimumVersionFollowsTheDesignAndTheIni) {
  struct Case {
    int type;     // a device added to the design, -1 none
    int minfwv;   // INI MINFWV
    int version;  // of the gateway
    bool passes;
  };
  // The pairs sit on the limits: a sounder strobe needs 34, an indicator is content with 32 while
  // a sounder is not, and an INI value of 40 raises the minimum even without any device. A version
  // equal to the minimum passes.
  const Case cases[] = {
      {kTypeSounderStrobe, 0, 33, false}, {kTypeSounderStrobe, 0, 34, true},
      {kTypeSounder, 0, 32, false},       {kTypeIndicator, 0, 32, true},
      {-1, 40, 35, false},                {-1, 40, 40, true},
  };
  int address = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.minfwv << " " << c.version);
    // Only the gateway's row stays, so the minimum follows from this case's device type and not
    // from those of earlier cases. The design is loaded again afterwards to take in the changed
    // rows.
    gProjectDb->execSql("DELETE FROM devices WHERE id <> ?", {gatewayId});
    if (c.type >= 0) addDevice(c.type, ++address);
    LoadDesign(cfg.id);
    cfgMINFWV = c.minfwv;
    firmware(c.version, 10);
    cfgCHKGTWS = false;  // a configuration without sync word still needs its serial read
    setConfigurationSync(1, 2, 3);
    host.log.clear();
    // Failed checks end in HandOver as well, so the stage alone does not tell a refusal. The
    // result is in checksPassed and errorText.
    EXPECT_EQ(upload(), UploadStage::HandOver);
    EXPECT_EQ(context.checksPassed, c.passes);
    EXPECT_EQ(context.gatewayVersion, c.version);
    if (!c.passes) {
      EXPECT_EQ(context.errorText, "Version check failed!");
      // Nothing after the version read: not even the brand code.
      EXPECT_EQ(sentOperations(), QList<int>{0x00});
      EXPECT_EQ(host.log.last(), "Check gateway version...");
    } else {
      // Entries 0 to 3 precede the version check, which therefore starts at index 4.
      EXPECT_EQ(host.log.mid(4, 2), (QStringList{"Check gateway version...", "Check OK."}));
    }
  }
}

TEST_F(GatewayChecks, FirmwareRuleOfTheBrand) {
  setConfigurationSync(1, 2, 3);
  cfgCHKGTWS = false;
  struct Case {
    int brand, version, userLevel;
    bool skipRule;
    bool passes;
    bool warned;
  };
  // The verdict depends on brand and version together: 18 passes for brand 47 but not for brand
  // 10, and brand 4 takes 17 but not 19. The skip setting lets 19 through silently, while user
  // level 1 lets an obsolete version through with a warning.
  const Case cases[] = {
      {47, 18, 0, false, true, false}, {4, 17, 0, false, true, false},
      {4, 19, 0, false, false, false}, {10, 18, 0, false, false, false},
      {10, 32, 0, false, true, false}, {4, 19, 0, true, true, false},
      {5, 20, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.brand << " " << c.version << " " << c.userLevel);
    firmware(c.version, c.brand);
    cfgUSRLVL = c.userLevel;
    cfgSKFWCM = c.skipRule;
    host.log.clear();
    upload();
    EXPECT_EQ(context.checksPassed, c.passes);
    if (!c.passes) {
      EXPECT_EQ(context.errorText, "Version check failed!");
    }
    EXPECT_EQ(host.log.contains(QStringLiteral("WARNING! OBSOLETE GATEWAY VERSION: %1").arg(c.version)),
              c.warned);
  }
}

TEST_F(GatewayChecks, UnreadableBrandCodeLeavesOnlyTheMinimumVersion) {
  setConfigurationSync(1, 2, 3);
  cfgCHKGTWS = false;
  firmware(19, 4);  // the rule of brand 4 would refuse 19
  // Reads are counted from 1, so the three attempts at the brand code fail and the fourth read
  // succeeds. With the brand unknown its rule is not applied, and 19 passes.
  failBankCReads(1, 3);
  upload();
  EXPECT_TRUE(context.checksPassed) << qPrintable(context.errorText);
  EXPECT_EQ(bankCReads, 4);  // the brand code three times, then the information byte
}

TEST_F(GatewayChecks, NoSerialReadOffChannelZero) {
  setConfigurationSync(0, 0, 0);  // not assigned: on channel 0 it would be
  cfg.sync[0] = 0x21;             // the gateway answers here on its network
  upload(kUploadManual, true, 7);
  EXPECT_TRUE(context.checksPassed);
  EXPECT_FALSE(host.log.contains("Get serial number from gateway..."));
  EXPECT_EQ(sentOperations(), (QList<int>{0x00, 0x02, 0x02}));  // version, brand, information
  // Off channel 0 the target is the word given with the upload. On channel 0 it is the
  // configuration's own word, as the assignment test shows.
  EXPECT_EQ(context.targetSyncText, "$11:$22:$33");
  EXPECT_EQ(host.saves, 0);
}

TEST_F(GatewayChecks, SerialNumberIsReadUpToThreeTimes) {
  setConfigurationSync(1, 2, 3);
  // Each serial read is sent three times, so three reads use up bank C reads 2 to 10, and the
  // upload gives up.
  failBankCReads(2, 10);  // after the brand code, every serial read fails
  upload();
  EXPECT_FALSE(context.checksPassed);
  EXPECT_EQ(context.errorText, "NO ANSWER");
  EXPECT_EQ(logCount("Get serial number from gateway..."), 3);

  // The failing range is counted from this counter, so it has to start again at zero for the
  // second upload.
  bankCReads = 0;
  // Reads 2 to 7 cover two serial reads of three attempts each. The third one is answered at read
  // 8.
  failBankCReads(2, 7);  // the third read succeeds
  host.log.clear();
  upload();
  EXPECT_EQ(logCount("Get serial number from gateway..."), 3);
  EXPECT_TRUE(host.log.contains("Serial number: 012.003.200.007"));
}

TEST_F(GatewayChecks, AssignStoresTheDerivedSyncWordAndSavesBeforeAnyWrite) {
  const QList<int> derived = derivedSync();
  upload();
  ASSERT_TRUE(context.checksPassed) << qPrintable(context.errorText);
  const QString word = QString::fromLatin1(SyncWordText(derived[0], derived[1], derived[2]));
  // The first six entries are the four heading lines and the two of the version check. The order
  // matters: the word is assigned and the project saved before the gateway's information is even
  // read.
  EXPECT_EQ(host.log.mid(6, 11), (QStringList{"",
                                          "Get serial number from gateway...",
                                          "Serial number: 012.003.200.007",
                                          "Assign sync word to configuration: " + word,
                                          "Update project...",
                                          "Project saving...",
                                          "",
                                          "Upload gateway info...",
                                          "Get device information",
                                          "Information retrieved. [92]",
                                          ""}));
  EXPECT_EQ(QList<int>(context.cfgSync, context.cfgSync + 3), derived);
  EXPECT_EQ(context.targetSyncText, word.toLatin1());
  // The three bytes are packed into one number, so a single comparison covers the whole stored
  // word.
  EXPECT_EQ(scalar("SELECT sync1 * 65536 + sync2 * 256 + sync3 FROM configurations WHERE id = ?",
                   {cfg.id}),
            derived[0] * 65536 + derived[1] * 256 + derived[2]);
  EXPECT_EQ(host.reloads, 1);
  EXPECT_EQ(host.saves, 1);
  EXPECT_FALSE(gProjectModified);  // saved
  // Saved after the serial read, and nothing was written to the gateway.
  EXPECT_EQ(host.savedAfterCommands, 3);
  for (const int op : sentOperations()) EXPECT_TRUE(op == 0x00 || op == 0x02) << op;
}

TEST_F(GatewayChecks, AssignmentFailures) {
  // A failed reload ends the checks before the save, so the project file is not written.
  host.reloadFails = true;
  upload();
  EXPECT_FALSE(context.checksPassed);
  EXPECT_EQ(context.errorText, "Not possible to save sync word to the project file.");
  EXPECT_EQ(host.saves, 0);

  host.reloadFails = false;
  // A failed save, by contrast, is reported in a box and in the log, but the checks still pass and
  // the upload goes on.
  host.saveFails = true;
  ui.clear();
  host.log.clear();
  upload();
  EXPECT_TRUE(context.checksPassed);
  EXPECT_EQ(ui.texts(), QStringList{"Error saving project file."});
  EXPECT_TRUE(host.log.contains("Error saving project file!"));
  EXPECT_TRUE(host.log.contains("Upload gateway info..."));
}

TEST_F(GatewayChecks, CheckedSyncWordThatMatches) {
  const QList<int> derived = derivedSync();
  setConfigurationSync(derived[0], derived[1], derived[2]);
  upload();
  EXPECT_TRUE(context.checksPassed);
  // Nine entries come first: four of heading, two of the version check, an empty line and the two
  // of the serial read.
  EXPECT_EQ(host.log.mid(9, 4), (QStringList{"Check serial and configuration sync word...",
                                             "Check OK.", "", "Upload gateway info..."}));
  EXPECT_FALSE(context.manualCommissioning);
  EXPECT_FALSE(context.oldGatewayReuse);
  EXPECT_EQ(host.saves, 0);
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(GatewayChecks, MismatchingSerialNumber) {
  struct Case {
    const char* name;
    bool ask;
    int answer;  // to the reuse question; 0 = none asked
    int userLevel;
    int vdsTag;
    int version;
    bool passes;
    bool manual;
    bool oldReuse;
    bool assignedAgain;
  };
  // Reuse after a Yes makes the commissioning manual, and version 32 also marks it as reuse of an
  // old gateway, which 40 does not. At user level 1 even a No passes, and the word is assigned
  // again. VdS tags 3 and 4 pass without a question, but only 4 makes the commissioning manual.
  const Case cases[] = {
      {"all devices, user level 0", false, 0, 0, 0, 40, false, false, false, false},
      {"asked, No", true, mrNo, 0, 0, 40, false, false, false, false},
      {"asked, Yes", true, mrYes, 0, 0, 40, true, true, false, false},
      {"asked, Yes, old gateway", true, mrYes, 0, 0, 32, true, true, true, false},
      {"administrator overrules", true, mrNo, 1, 0, 40, true, false, false, true},
      {"VdS loop, manual start", false, 0, 0, 4, 40, true, true, false, false},
      {"VdS loop", false, 0, 0, 3, 32, true, false, true, false},
  };
  // This word differs from the one derived from the serial number. Setting it once is enough,
  // because each case leaves it unchanged.
  setConfigurationSync(1, 2, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firmware(c.version, 10);
    cfgUSRLVL = c.userLevel;
    host.vds = c.vdsTag;
    host.log.clear();
    host.saves = 0;
    ui.clear();
    // An answer is prepared only where the question is expected. The check on the box texts below
    // works both ways, so an unexpected question fails the case too.
    if (c.answer) ui.answer(c.answer);
    upload(kUploadManual, c.ask);
    EXPECT_EQ(context.checksPassed, c.passes);
    EXPECT_EQ(context.manualCommissioning, c.manual);
    EXPECT_EQ(context.oldGatewayReuse, c.oldReuse);
    EXPECT_EQ(ui.texts().contains(QString(kMismatch) +
                                  "\n\nDo you want to reuse the current configuration sync word?"),
              c.answer != 0);
    // The configuration keeps its sync word, written again by the overrule.
    EXPECT_EQ(QList<int>(context.cfgSync, context.cfgSync + 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(host.saves, c.assignedAgain ? 1 : 0);
    if (c.assignedAgain) {
      EXPECT_TRUE(host.log.contains("Assign sync word to configuration: $01:$02:$03"));
    }
    if (c.passes) {
      // A mismatching gateway that is written anyway shows in the log.
      const qsizetype mismatch = host.log.indexOf(kMismatch);
      const qsizetype upload = host.log.indexOf("Upload gateway info...");
      if (c.vdsTag >= 3 || c.userLevel == 1) {
        EXPECT_GE(mismatch, 0);
      }
      // indexOf gives -1 for a line that is absent. The comparison thus requires the upload line
      // to be there, and to follow the mismatch where that was logged.
      EXPECT_GT(upload, mismatch);
      EXPECT_EQ(context.targetSyncText, "$01:$02:$03");
    } else {
      EXPECT_EQ(context.errorText, kMismatch);
    }
  }
}
