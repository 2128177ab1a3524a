// The project copy kept in the gateway: built from the open project, read
// back from the simulated gateway through the real serial path, and saved as
// a project file again.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <random>

#include "app/UiServices.h"
#include "design/DesignGlobals.h"
#include "project/GatewayCopy.h"
#include "project/ProjectDb.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimLink.h"
#include "design/frmHelperDesign.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperGatewayCopy.h"
#include "project/frmHelperProjectFile.h"

namespace {

// The two length bytes as the gateway stores them, high byte first.
QByteArray lengthBytes(int length) {
  // A length of 5088 is 0x13E0 and becomes the bytes 0x13 and 0xE0.
  QByteArray bytes;
  bytes.append(char(length >> 8));
  bytes.append(char(length & 0xFF));
  return bytes;
}

// Returns the bytes written to the sink, also when inflating fails partway. Pass ok when the
// difference matters, as the result alone does not show it.
QByteArray inflated(const QByteArray& stream, qint64 limit = GatewayCopy::kMaxInflatedBytes,
                    bool* ok = nullptr) {
  QBuffer in;
  in.setData(stream);
  in.open(QIODevice::ReadOnly);
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  const bool good = GatewayCopy::inflateStream(in, sink, limit);
  if (ok) *ok = good;
  return out;
}

QByteArray deflated(const QByteArray& data) {
  QBuffer in;
  in.setData(data);
  in.open(QIODevice::ReadOnly);
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  // A failure here is reported in the running test, and the bytes produced so far are still
  // returned.
  EXPECT_TRUE(GatewayCopy::deflateStream(in, sink));
  return out;
}

// Random text that no compressor can shrink much.
QString noise(int length) {
  // The fixed seed gives the same text on each run. The characters run from 0x4E00 to 0x9C1F, well
  // below the surrogate range, so each unit is a whole character.
  std::mt19937 random(7);
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(0x4E00 + int(random() % 20000));
  return text;
}

// Combines the simulated serial link of the base class with an open project and a simulated
// EEPROM. Tests fill the project, build a copy from it, put the copy into the EEPROM and read it
// back through the link.
class GatewayCopyTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    // A copy is read in up to 160 requests: no pause between the bytes of a
    // line (a pseudo-terminal needs none).
    cfgCOMSTX = 0;
    // The template has to be in the resource folder before NewProject is called, because a new
    // project starts from it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_BIN_DIR "/res/blank._qmx"),
                            env.resDir() + QStringLiteral("blank._qmx")));
    ASSERT_TRUE(NewProject(env.userDir() + QStringLiteral("site.qmx")));
    // SQLite then no longer waits for the disk after each statement, which speeds up the many
    // single inserts.
    gProjectDb->execSql("PRAGMA synchronous = OFF");
    eeprom.install(dongle);
    dongle.withNetwork([](sim::SimNetwork& net) {
      sim::SimDevice gateway;
      gateway.type = 0;
      gateway.address = 0;
      net.add(gateway);
    });
  }

  // Two areas with a configuration each; the first area's configuration has
  // a design with texts, the rest is what the copy leaves behind.
  void fillProject() {
    auto exec = [](const QByteArray& sql, const SqlParams& p = {}) { gProjectDb->execSql(sql, p); };
    exec("UPDATE site_information SET details = ?", {dbText("Site notes")});
    // The tables start empty, so areas and configurations get the ids 1 and 2 that the rows
    // further down refer to.
    for (int a = 1; a <= 2; ++a) {
      exec("INSERT INTO areas (name, details, surveyors, picture) VALUES (?, ?, ?, ?)",
           {dbText(QStringLiteral("Area %1").arg(a)), dbText("notes"), dbText("Ann"),
            SqlValue::blob(QByteArray(20000, 'p'))});
      AddConfiguration(a, 5, 6, 32, 1, 2, 3, QStringLiteral("cfg notes"),
                                  QStringLiteral("Cfg %1").arg(a));
    }
    // Each AddConfiguration call also adds one device, so ids 1 and 2 are taken and this device
    // gets id 3. The link, the saved node and the later checks depend on that number.
    exec("INSERT INTO devices (id_cfg, type, x, y, info, loop_add, download, orientation, "
         "position, power, location) VALUES (1, 7, 5, 5, ?, 3, 0, 0, 0, 32, ?)",
         {dbText("on the ceiling"), dbText("Kitchen")});
    exec("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) VALUES (1, 3, 0, 1, -1)");
    exec("INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
         "VALUES (0, 0, 9, 9, 1, 4, 1003, ?)",
         {dbText("brick")});
    // This wall and the saved node of configuration 2 must not turn up in a copy of configuration
    // 1.
    exec("INSERT INTO walls (x1, id_cfg) VALUES (1, 2)");
    exec("INSERT INTO cfg_floors (x1, id_cfg, number, info) VALUES (0, 1, 0, ?)", {dbText("ground")});
    exec("INSERT INTO cfg_metrics (id_cfg, lenght) VALUES (1, 500)");
    exec("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (1, 3, 1)");
    exec("INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot) VALUES (2, 2, 1)");
    exec("INSERT INTO devices_undo (id, id_cfg) VALUES (3, 1)");
    exec("INSERT INTO configurations_pictures (id_cfg, picture) VALUES (1, ?)",
         {SqlValue::blob(QByteArray(5000, 'j'))});
    exec("INSERT INTO rf_energy_scan (id_area, location) VALUES (1, ?)", {dbText("door")});
    exec("INSERT INTO rf_link_q_area (id_area, quality) VALUES (1, 3)");
    exec("INSERT INTO diagnostic (id_cfg, notes) VALUES (1, ?)", {dbText("run")});
  }

  // The copy's database, written to a file of its own.
  QString copyFile(const QByteArray& copy) {
    // Each call overwrites the same file, so finish the checks on one copy before writing the
    // next. The file is closed when f goes out of scope, before a caller opens it as a database.
    const QString path = env.userDir() + QStringLiteral("inspect.qmx");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inflated(copy));
    return path;
  }
  // Gives the first column of the first row, or -1 when there is no row or the value is NULL. The
  // tests use -1 to see that a text was removed.
  static qint64 valueIn(const QString& file, const char* sql) {
    TSQLiteDatabase db(file, TSQLiteDatabase::OpenMode::ReadOnly);
    auto t = db.getTable(sql);
    return t->count() && !t->fieldIsNull(t->columnName(0)) ? t->fieldAsInteger(t->columnName(0))
                                                            : -1;
  }
  // Decodes a stored text. A question mark means that no row was found, which keeps that case
  // apart from an empty text.
  static QString textIn(const QString& file, const char* sql) {
    TSQLiteDatabase db(file, TSQLiteDatabase::OpenMode::ReadOnly);
    auto t = db.getTable(sql);
    return t->count() ? decodeDbText(t->fieldAsBlob(t->columnName(0))) : QStringLiteral("?");
  }

  // Stores a copy in the simulated gateway as the upload does.
  void storeInGateway(const QByteArray& copy) {
    // The length is kept at an address of its own, apart from the data. A reader needs it first to
    // know how many blocks to request.
    eeprom.write(GatewayCopy::kLengthAddress, lengthBytes(int(copy.size())));
    eeprom.write(GatewayCopy::kCopyAddress, copy);
  }
  // Counts the requests since the log was last cleared, so call dongle.clearLog() before the part
  // to be measured.
  int sendRequests() {
    int n = 0;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("SEND ")) ++n;
    return n;
  }
  // Sorted by name, so that two lists can be compared directly to find files left behind.
  QStringList userFiles() {
    return QDir(env.userDir()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  }

  sim::SimGatewayEeprom eeprom;
};

TEST_F(GatewayCopyTest, TheCopyHoldsOneAreaAndConfigurationWithoutBulk) {
  fillProject();
  QByteArray copy;
  // The two numbers choose area 1 and configuration 1, and the flag decides whether texts are
  // included.
  ASSERT_TRUE(BuildGatewayCopy(copy, 1, 1, true));
  EXPECT_LE(copy.size(), GatewayCopy::kMaxBytes);
  EXPECT_EQ(quint8(copy.at(0)), 0x78);  // a zlib header
  EXPECT_FALSE(QFile::exists(env.userDir() + "tmpbackup._qmx"));
  EXPECT_FALSE(QFile::exists(env.userDir() + "tmpbackup_compressed._qmx"));

  const QString file = copyFile(copy);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM areas"), 1);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM areas WHERE picture IS NULL"), 1);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM configurations"), 1);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM area_cfg"), 1);
  // The device that came with configuration 1 and the one in the kitchen; the device of
  // configuration 2 stays out.
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM devices"), 2);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM links"), 1);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM walls"), 1);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM cfg_floors"), 1);
  EXPECT_EQ(valueIn(file, "SELECT lenght FROM cfg_metrics"), 500);
  EXPECT_EQ(valueIn(file, "SELECT COUNT(*) FROM cfg_nodes_saved"), 1);
  EXPECT_EQ(valueIn(file, "SELECT version FROM qmx_version"), 30414);
  // These tables still exist in the copy, otherwise the query would fail, but they hold no rows.
  for (const char* table : {"devices_undo", "configurations_pictures", "rf_energy_scan",
                            "rf_link_q_area", "diagnostic"})
    EXPECT_EQ(valueIn(file, QByteArray("SELECT COUNT(*) FROM ") + table), 0) << table;
  EXPECT_EQ(textIn(file, "SELECT details FROM site_information"), "Site notes");
  EXPECT_EQ(textIn(file, "SELECT description FROM walls"), "brick");
  EXPECT_EQ(textIn(file, "SELECT location FROM devices WHERE id = 3"), "Kitchen");
  EXPECT_EQ(textIn(file, "SELECT name FROM configurations"), "Cfg 1");

  // Without texts: no walls, and the notes go (the site's too).
  ASSERT_TRUE(BuildGatewayCopy(copy, 1, 1, false));
  const QString bare = copyFile(copy);
  EXPECT_EQ(valueIn(bare, "SELECT COUNT(*) FROM walls"), 0);
  // Here -1 stands for NULL. The location of a device is kept even in this smaller copy, unlike
  // its info text.
  EXPECT_EQ(valueIn(bare, "SELECT details FROM site_information"), -1);
  EXPECT_EQ(valueIn(bare, "SELECT details FROM areas"), -1);
  EXPECT_EQ(valueIn(bare, "SELECT info FROM devices WHERE id = 3"), -1);
  EXPECT_EQ(valueIn(bare, "SELECT info FROM cfg_floors"), -1);
  EXPECT_EQ(textIn(bare, "SELECT location FROM devices WHERE id = 3"), "Kitchen");

  // The open project is untouched.
  EXPECT_EQ(gProjectDb->getTable("SELECT * FROM areas")->count(), 2);
}

TEST_F(GatewayCopyTest, TextsThatDoNotFitAreLeftOutByTheSecondBuild) {
  fillProject();
  // Each character is one of 20000 and carries about 14.3 bits, so 6000 of them need over 10000
  // bytes however well they are packed. That is about twice what a gateway copy may hold.
  gProjectDb->execSql("UPDATE devices SET info = ? WHERE id = 3", {dbText(noise(6000))});
  QByteArray copy;
  EXPECT_FALSE(BuildGatewayCopy(copy, 1, 1, true));
  // A build that fails hands back no partial copy, so the caller can go straight on to the build
  // without texts.
  EXPECT_TRUE(copy.isEmpty());
  EXPECT_TRUE(BuildGatewayCopy(copy, 1, 1, false));
  EXPECT_LE(copy.size(), GatewayCopy::kMaxBytes);
  EXPECT_FALSE(QFile::exists(env.userDir() + "tmpbackup._qmx"));

  // With the project globals reset there is no project to build from, and the call returns false.
  resetProjectGlobals();
  EXPECT_FALSE(BuildGatewayCopy(copy, 1, 1, false));
}

TEST_F(GatewayCopyTest, ReadBackAndRestoreGiveAProjectThatOpens) {
  fillProject();
  QByteArray copy;
  ASSERT_TRUE(BuildGatewayCopy(copy, 1, 1, true));
  storeInGateway(copy);
  dongle.clearLog();

  QByteArray read;
  QString error;
  ASSERT_TRUE(ReadGatewayCopy(read, error, nullptr)) << qPrintable(error);
  EXPECT_EQ(read, copy);
  // One request reads the length, then one is sent for each block of 32 bytes, rounded up. A copy
  // of 33 bytes takes 1 + 2 = 3 requests.
  EXPECT_EQ(sendRequests(), 1 + (copy.size() + 31) / 32);
  EXPECT_FALSE(link.IsReceivePumpOn());

  QString path;
  ASSERT_TRUE(SaveRecoveredProject(read, path));
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/recovered_\\d{8}_\\d{6}\\.qmx$")).match(path).hasMatch())
      << qPrintable(path);
  EXPECT_FALSE(QFile::exists(env.userDir() + "tmpbackup_compressed._qmx"));

  ui.answer(mrNo);  // the filled project is not saved
  ASSERT_TRUE(CheckProjectFile(path));
  ASSERT_TRUE(OpenProject(path));
  LoadDesign(1);
  EXPECT_EQ(gDeviceCount, 2);
  EXPECT_EQ(gLinkCount, 1);
  // The arrays start at 0, so index 1 is the second device of the configuration, the one with id
  // 3.
  EXPECT_EQ(gDevLocation[1], "Kitchen");
}

struct LengthCase {
  const char* name;
  // A negative length means that no length is written and the EEPROM keeps its erased state.
  int length;
  bool found;
  // All requests of one read, the one for the length included.
  int requests;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class StoredLengths : public GatewayCopyTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(StoredLengths, DecideWhatIsRead) {
  const LengthCase& c = GetParam();
  QByteArray image;
  // The pattern repeats only after 256 bytes, so neighbouring blocks of 32 differ and a block that
  // is missing or in the wrong place shows up in the comparison.
  for (int i = 0; i < GatewayCopy::kMaxBytes; ++i) image.append(char(i * 7 + 3));
  eeprom.write(GatewayCopy::kCopyAddress, image);
  if (c.length >= 0)
    eeprom.write(GatewayCopy::kLengthAddress, lengthBytes(c.length));
  QByteArray read;
  QString error;
  EXPECT_EQ(ReadGatewayCopy(read, error, nullptr), c.found);
  EXPECT_EQ(sendRequests(), c.requests);
  if (c.found) {
    // The last block may reach past the stored length, so the result has to be cut: 33 bytes
    // remain from two blocks.
    EXPECT_EQ(read, image.left(c.length));
    EXPECT_TRUE(error.isEmpty());
  } else {
    EXPECT_EQ(error, "No project is stored in gateway EEPROM.");
    EXPECT_TRUE(read.isEmpty());
  }
}

// A length that is missing, zero or above 5088 ends the read after its one request. The largest
// copy has 5088 / 32 = 159 blocks, which makes 160 requests with the length.
INSTANTIATE_TEST_SUITE_P(Table, StoredLengths,
                         ::testing::Values(LengthCase{"Erased", -1, false, 1},
                                           LengthCase{"Zero", 0, false, 1},
                                           LengthCase{"OneTooMany", 5089, false, 1},
                                           LengthCase{"TwoBlocks", 33, true, 3},
                                           LengthCase{"OneBlock", 32, true, 2},
                                           LengthCase{"Largest", 5088, true, 160}));

TEST_F(GatewayCopyTest, BadRepliesAreRetriedForTheLengthButEndABlock) {
  // 40 bytes fill one block and part of a second, so a read without errors takes one request for
  // the length and two for the data.
  storeInGateway(QByteArray(40, 'x'));
  eeprom.shortenReplies(1);  // the length read: a second run
  QByteArray read;
  QString error;
  ASSERT_TRUE(ReadGatewayCopy(read, error, nullptr));
  EXPECT_EQ(sendRequests(), 2 + 2);

  dongle.clearLog();
  // The second argument lets one reply through first, so the length arrives intact and the first
  // data block is the short one.
  eeprom.shortenReplies(1, 1);  // the first block: no second run
  EXPECT_FALSE(ReadGatewayCopy(read, error, nullptr));
  EXPECT_EQ(error, "Invalid data.");
  EXPECT_EQ(sendRequests(), 2);

  dongle.clearLog();
  eeprom.shortenReplies(3);  // three runs for the length
  EXPECT_FALSE(ReadGatewayCopy(read, error, nullptr));
  EXPECT_EQ(error, "Invalid data.");
  // After the third short reply the read gives up without asking for data.
  EXPECT_EQ(sendRequests(), 3);
}

TEST_F(GatewayCopyTest, AGatewayThatDoesNotAnswerGivesTheQueuesError) {
  // A short timeout keeps the test quick. The variable is global, so it is set back at the end.
  gCmdTimeout = 300;
  dongle.setSilent(true);
  QByteArray read;
  QString error;
  EXPECT_FALSE(ReadGatewayCopy(read, error, nullptr));
  EXPECT_EQ(error, "Timeout COM");
  gCmdTimeout = 0;
}

TEST_F(GatewayCopyTest, OnlyAWholeDatabaseIsRestored) {
  const QStringList before = userFiles();
  // The path starts with a text so that the checks can see it being cleared on failure.
  QString path = QStringLiteral("old");
  struct Case {
    const char* name;
    // Each row breaks a different condition: not a stream at all, a stream that ends early, whole
    // streams with the wrong content, and extra bytes after the end. The size 16 is given
    // explicitly because the database signature includes its final zero byte.
    QByteArray copy;
  } cases[] = {{"NotZlib", QByteArray("this is no zlib stream")},
               {"Truncated", deflated(QByteArray(100000, 'a')).left(40)},
               {"NoDatabase", deflated(QByteArray(4000, 'a'))},
               {"Trailing", deflated(QByteArray("SQLite format 3\0", 16)) + "junk"},
               {"HeaderOnly", deflated(QByteArray("SQLite format 3\0", 16) + QByteArray(100, 0))}};
  for (const Case& c : cases) {
    EXPECT_FALSE(SaveRecoveredProject(c.copy, path)) << c.name;
    EXPECT_TRUE(path.isEmpty()) << c.name;
    // A refused copy must not leave a temporary or half-written file in the user folder.
    EXPECT_EQ(userFiles(), before) << c.name;
  }
}

TEST(GatewayCopyStream, InflatingStopsAtItsLimit) {
  // Three megabytes of one repeated byte shrink to a few kilobytes, so the size of a stream says
  // little about the size of its content. The limit therefore applies to the output: 4 MB lets the
  // data through, 1 MB stops it.
  const QByteArray big(3 * 1024 * 1024, 'z');
  const QByteArray stream = deflated(big);
  EXPECT_LT(stream.size(), 5088);  // small enough to come from a gateway
  bool ok = false;
  EXPECT_EQ(inflated(stream, 4 * 1024 * 1024, &ok), big);
  EXPECT_TRUE(ok);
  inflated(stream, 1024 * 1024, &ok);
  EXPECT_FALSE(ok);
  // Even empty data gives a stream with some bytes, as zlib adds a header and a checksum. It
  // inflates to nothing and still counts as a success.
  EXPECT_TRUE(deflated(QByteArray()).size() > 0);
  EXPECT_EQ(inflated(deflated(QByteArray()), 10, &ok), QByteArray());
  EXPECT_TRUE(ok);
}

TEST(GatewayCopyStream, DateStampOfFileNames) {
  TestEnv env;
  // Eight digits, an underscore and six digits, the same form that the name of a recovered project
  // contains.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$"))
                  .match(GatewayCopy::FileDateStamp())
                  .hasMatch())
      << qPrintable(GatewayCopy::FileDateStamp());
}

}  // namespace
