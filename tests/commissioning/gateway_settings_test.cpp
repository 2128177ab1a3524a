// What the upload prepares for the gateway after its checks, through the
// simulated gateway: the information byte, the loop/power mode and the
// commissioning delay (INI, the location markers, the user's answer), the
// queued reset of the stored project copy and the project backup.
#include <gtest/gtest.h>

#include <QBuffer>

#include <random>

#include "UploadTestSupport.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "commissioning/CommissioningGlobals.h"
#include "project/GatewayCopy.h"
#include "dongle/frmHelperFrames.h"

namespace {

const char kBackupQuestion[] =
    "Do you want to save a backup project into gateway?\n\nPlease note that this operation will "
    "take several minutes.";

// Text no compressor shrinks much.
QString noise(int length) {
  std::mt19937 random(11);
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(0x4E00 + int(random() % 20000));
  return text;
}

class GatewaySettings : public UploadSimTest {
 protected:
  void SetUp() override {
    UploadSimTest::SetUp();
    const QList<int> derived = derivedSync();
    setConfigurationSync(derived[0], derived[1], derived[2]);
    cfgCHKGTWS = false;  // the serial number is the checks' business
  }
  void information(int byte) {
    gateway([byte](sim::SimDevice& g) { g.banks[2][1] = static_cast<unsigned char>(byte); });
  }
  // The configuration of the project copy, as a database file of its own.
  QString copyDatabase() {
    QBuffer in;
    in.setData(context.projectCopy);
    in.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer sink(&out);
    sink.open(QIODevice::WriteOnly);
    EXPECT_TRUE(GatewayCopy::inflateStream(in, sink, GatewayCopy::kMaxInflatedBytes));
    const QString path = env.userDir() + QStringLiteral("inspect.qmx");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(out);
    return path;
  }
};

}  // namespace

TEST_F(GatewaySettings, InformationByteIsReadAndLogged) {
  information(0x93);
  ASSERT_EQ(upload(), UploadStage::HandOver);
  EXPECT_EQ(context.gatewayInfo, 0x93);
  EXPECT_EQ(host.log.mid(6), (QStringList{"Get device information", "Information retrieved. [147]", ""}));

  failBankCReads(2, 4);  // the brand code is read first; each read is sent three times
  EXPECT_EQ(upload(), UploadStage::Ended);
  EXPECT_EQ(host.log.last(), "Operation failed: NO ANSWER");
  EXPECT_EQ(ui.texts().last(), "Operation failed: NO ANSWER");  // a manual upload boxes it
}

TEST_F(GatewaySettings, LoopPowerModeIsResolvedAfreshForEveryUpload) {
  struct Case {
    int ini;  // INI LOAP
    const char* location;
    int info;
    int mode;
  };
  const Case cases[] = {
      {2, "", 0x5C, 0},           {2, "", 0x5D, 1},  // from the gateway, each time again
      {0, "", 0x5D, 0},           {1, "", 0x5C, 1},
      {1, "[*LP1] [*LP0]", 0x5D, 0},  // the first marker of the order wins
      {0, "Hall [*-LP]", 0x5D, 1},
      {2, "[*lp0]", 0x5C, 0},     // markers are case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ini << " " << c.location << " " << c.info);
    resetCommissioningGlobals();
    cfgLOAP = c.ini;
    setGatewayLocation(QString::fromLatin1(c.location));
    information(c.info);
    upload();
    EXPECT_EQ(cfgLOAP, c.mode);
  }
  // The INI value is kept aside: a later upload of a gateway without marker
  // reads the gateway again rather than taking the mode of the last one.
  resetCommissioningGlobals();
  cfgLOAP = 2;
  setGatewayLocation(QString());
  information(0x5D);
  upload();
  EXPECT_EQ(cfgLOAP, 1);
  information(0x5C);
  upload();
  EXPECT_EQ(cfgLOAP, 0);
  setGatewayLocation(QStringLiteral("[*LP1]"));
  upload();
  EXPECT_EQ(cfgLOAP, 1);
  setGatewayLocation(QString());
  information(0x5D);
  upload();
  EXPECT_EQ(cfgLOAP, 1);
}

TEST_F(GatewaySettings, CommissioningDelay) {
  for (int i = 0; i < 24; ++i) addDevice(kTypePhoto, 10 + i);  // 25 devices
  struct Case {
    int fdpn;
    int loap;
    const char* location;
    int answer;  // typed by the user, -1 Cancel
    int delay;
    bool asked;
  };
  const Case cases[] = {
      {4, 1, "", 0, 2, false},  // 25 x 4.9 / 120 = 1.02
      {4, 0, "", 0, 3, false},  // twice that
      {0, 1, "", 0, -1, false},          {-3, 1, "", 0, -1, false},
      {2, 1, "", 0, 2, false},           {6, 1, "", 0, -1, false},
      {5, 1, "", 3, 3, true},            {5, 1, "", -1, -1, true},
      {5, 1, "[*DL3]", -1, 3, true},     // the marker still sets it
      {0, 0, "[*DL2] [*DL]", 0, 3, false},  // "[*DL]" comes first: the computed delay
      {4, 1, "[*-DL]", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fdpn << " " << c.loap << " " << c.location);
    cfgFDPN = c.fdpn;
    resetCommissioningGlobals();
    cfgLOAP = c.loap;
    setGatewayLocation(QString::fromLatin1(c.location));
    host.delayOffered = -1;
    host.delayAnswer = c.answer;
    upload();
    EXPECT_EQ(context.commissioningDelay, c.delay);
    EXPECT_EQ(host.delayOffered, c.asked ? 2 : -1);
  }
}

TEST_F(GatewaySettings, ResetOfTheStoredCopyIsQueuedNotSent) {
  cfgDELBWRE = 77;
  upload();
  const int zeros[2] = {0, 0};
  ASSERT_EQ(gDongle->commands.count, 2);
  EXPECT_EQ(gDongle->commands.command[0],
            BuildMemoryWriteRequest(0xFFFE, 2, 1, 0, 0, "$11:$22:$33", zeros));
  EXPECT_EQ(gDongle->commands.crFlag[0], 1);
  EXPECT_EQ(gDongle->commands.command[1], "*77");
  EXPECT_EQ(gDongle->commands.crFlag[1], 0);
  EXPECT_FALSE(sentOperations().contains(0x0A));

  // Reached on its network, the frame addresses the gateway there.
  upload(kUploadManual, true, 9);
  EXPECT_EQ(gDongle->commands.command[0],
            BuildMemoryWriteRequest(0xFFFE, 2, 1, 9, 9,
                                                SyncWordText(cfg.sync[0], cfg.sync[1], cfg.sync[2]),
                                                zeros));
}

TEST_F(GatewaySettings, BackupChoice) {
  struct Case {
    const char* name;
    bool vdsVersion, vdsShown;
    int vdsTag;
    bool withoutAsking;
    int userLevel;
    int answer;  // 0 = no question
    bool backup;
  };
  const Case cases[] = {
      {"VdS run of the VdS version", true, true, 3, true, 0, 0, false},
      {"VdS version, button hidden", true, false, 3, false, 0, mrNo, false},
      {"without asking", false, false, 0, true, 0, 0, true},
      {"administrators are asked", false, false, 0, true, 1, mrYes, true},
      {"asked, No", false, true, 4, false, 0, mrNo, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cfgVDSVER = c.vdsVersion;
    host.vdsShown = c.vdsShown;
    host.vds = c.vdsTag;
    cfgABKGTW = c.withoutAsking;
    cfgUSRLVL = c.userLevel;
    ui.clear();
    if (c.answer) ui.answer(c.answer);
    host.log.clear();
    EXPECT_EQ(upload(), UploadStage::HandOver);
    EXPECT_EQ(ui.texts(), c.answer ? QStringList{kBackupQuestion} : QStringList());
    EXPECT_EQ(!context.projectCopy.isEmpty(), c.backup);
    EXPECT_EQ(host.log.contains("Save backup project into gateway..."), c.backup);
    EXPECT_EQ(context.projectCopySize, int(context.projectCopy.size()));
  }
}

TEST_F(GatewaySettings, BackupKeepsTextsWhenTheyFitThenLeavesThemOut) {
  cfgABKGTW = true;
  gProjectDb->execSql("UPDATE configurations SET details = ? WHERE id = ?",
                      {dbText(QStringLiteral("short notes")), cfg.id});
  upload();
  ASSERT_FALSE(context.projectCopy.isEmpty());
  EXPECT_LE(context.projectCopySize, GatewayCopy::kMaxBytes);
  {
    TSQLiteDatabase copy(copyDatabase(), TSQLiteDatabase::OpenMode::ReadOnly);
    auto t = copy.getTable("SELECT details FROM configurations");
    EXPECT_EQ(decodeDbText(t->fieldAsBlob("details")), "short notes");
  }

  gProjectDb->execSql("UPDATE configurations SET details = ? WHERE id = ?",
                      {dbText(noise(6000)), cfg.id});
  upload();
  ASSERT_FALSE(context.projectCopy.isEmpty());
  {
    TSQLiteDatabase copy(copyDatabase(), TSQLiteDatabase::OpenMode::ReadOnly);
    auto t = copy.getTable("SELECT details FROM configurations");
    EXPECT_TRUE(t->fieldIsNull("details"));
  }

  // What stays without texts (the area's name) does not fit either.
  gProjectDb->execSql("UPDATE areas SET name = ?", {dbText(noise(6000))});
  ui.clear();
  EXPECT_EQ(upload(), UploadStage::Ended);
  EXPECT_TRUE(context.projectCopy.isEmpty());
  EXPECT_EQ(host.log.last(),
            "Operation failed: Error compressing project file into gateway EEPROM!");
  EXPECT_EQ(ui.texts(),
            QStringList{"Operation failed: Error compressing project file into gateway EEPROM!"});
}
