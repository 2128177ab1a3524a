// The stored diagnostics in a real project file: register rows, notes, type
// and log, deleting, the record grid's rows, the look-up of an earlier marked
// diagnostic, and a stored diagnostic replayed into the result arrays.
#include <QDateTime>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "support/DesignTestSupport.h"
#include "diagnostics/DiagRecords.h"
#include "diagnostics/NetworkTable.h"
#include "editor/map/MapGlobals.h"
#include "project/ProjectValues.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperDiagRecords.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

// Writes diagnostics into a project database and reads them back by plain SQL, as grid rows and
// through the load and replay functions. A diagnostic's id ties its register rows together, one
// per slot, with slot 0 for the gateway. The fixture adds a second configuration so that tests can
// show what a call leaves alone. Answers to questions are set with ui().answer() before the call
// that asks. Tests also reset gProjectModified before a change, so that the flag tells about that
// call.
class DiagRecords : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // Runs before the second configuration is added, so that one does not get this sync word; the
    // gateway mark test gives it the word later and relies on the difference.
    gProjectDb->execSql("UPDATE configurations SET sync1 = 12, sync2 = 3, sync3 = 200");
    AddConfiguration(1, 5, 6, 32, 0, 0, 0, QString(), QStringLiteral("Other"));
    m_other = int(scalar("SELECT MAX(id) FROM configurations"));
    // Drops messages from the setup, so that tests can count texts() from zero.
    ui().clear();
  }
  int record(int cfgId) {
    const int id = AddDiagnostic(cfgId, QString(), QString());
    EXPECT_GT(id, 0);
    return id;
  }
  // Gives the 19 + 6 + 4 + 17 = 46 values consecutive numbers, so a value found in the wrong
  // column tells where it came from. Base 100 runs from 100 to 145.
  static DeviceRegisterSet counting(int base) {
    DeviceRegisterSet s;
    int v = base;
    for (int& r : s.registers1to19) r = v++;
    for (int& r : s.registers30to35) r = v++;
    for (int& r : s.register36) r = v++;
    for (int& r : s.register64) r = v++;
    return s;
  }
  static QList<qint64> storedRow(int diagId, int slot) {
    auto t = gProjectDb->getTable(
        "SELECT * FROM diagnostic_device_reg WHERE id_diag = ? AND slot = ?", {diagId, slot});
    // Stays empty when there is no such row. Otherwise it holds 48 columns in table order: the id,
    // the slot and the 46 values.
    QList<qint64> row;
    for (int c = 0; t->count() && c < 48; ++c) row << t->fieldAsInteger(t->columnName(c));
    return row;
  }
  static qint64 count(const QByteArray& sql, const SqlParams& p = {}) { return scalar(sql, p); }
  int other() const { return m_other; }

 private:
  int m_other = -1;
};

TEST_F(DiagRecords, RegisterRowsKeepTheColumnOrderAndTheGatewaySplit) {
  const int id = record(cfg());
  AddDiagnosticDeviceReg(id, 3, counting(100));
  QList<qint64> expected{id, 3};
  for (int v = 100; v < 146; ++v) expected << v;
  EXPECT_EQ(storedRow(id, 3), expected);
  // The column names in the file are the format.
  auto t = gProjectDb->getTable("SELECT * FROM diagnostic_device_reg LIMIT 1");
  // Two key columns and 19 registers come first, so r30 is column 21; six more lead to r36_1 at
  // 27, and r64_17 is the last at 47.
  EXPECT_EQ(t->columnName(21).toStdString(), "r30");
  EXPECT_EQ(t->columnName(27).toStdString(), "r36_1");
  EXPECT_EQ(t->columnName(47).toStdString(), "r64_17");

  // The gateway block: 0-18, 19-24, 25-28, 29-45 in table order, and back.
  int block[kGatewayBlockSize];
  for (int i = 0; i < kGatewayBlockSize; ++i) block[i] = 200 + i;
  // The block is cut into the same group sizes as a slot's registers, 19, 6, 4 and 17, so the
  // gateway fits the same table and keeps its order.
  AddDiagnosticDeviceReg(id, 0, gatewayBlockAsRegisters(block));
  QList<qint64> gateway{id, 0};
  for (int i = 0; i < kGatewayBlockSize; ++i) gateway << 200 + i;
  EXPECT_EQ(storedRow(id, 0), gateway);

  int run[kGatewayBlockSize];
  // Filled beforehand so that values the load fails to clear would show.
  DeviceRegisterSet set = counting(1);
  ASSERT_TRUE(LoadDiagnosticDeviceReg(id, 0, run, set));
  EXPECT_EQ(QList<int>(run, run + kGatewayBlockSize), QList<int>(block, block + kGatewayBlockSize));
  EXPECT_EQ(set.registers1to19[0], -1);  // the four groups stay empty for the gateway
  EXPECT_EQ(set.register64[16], -1);
  // For a slot other than 0 the values go into set: 100 + 18 = 118 is the last of the first group
  // and 119 starts the next.
  ASSERT_TRUE(LoadDiagnosticDeviceReg(id, 3, run, set));
  EXPECT_EQ(set.registers1to19[18], 118);
  EXPECT_EQ(set.registers30to35[0], 119);
  EXPECT_EQ(set.register36[3], 128);
  EXPECT_EQ(set.register64[16], 145);
  EXPECT_FALSE(LoadDiagnosticDeviceReg(id, 4, run, set));
  // A missing row returns false and also clears set, so slot 3's values cannot be taken for slot
  // 4's.
  EXPECT_EQ(set.registers1to19[0], -1);
}

TEST_F(DiagRecords, NotesTypeAndLogUpdatesMarkTheProject) {
  const int id = record(cfg());
  // A second record in the same configuration shows that the updates go by id and not by
  // configuration.
  const int untouched = record(cfg());
  gProjectModified = false;
  // Quotes and a semicolon have to come back unchanged, so the note must be stored as data and not
  // become part of the statement.
  UpdateDiagnosticNotes(id, QStringLiteral("Fire door ' ; DROP \"x\""));
  EXPECT_TRUE(gProjectModified);
  SetDiagnosticType(id, 1);
  SetDiagnosticLog(id, QStringLiteral("line 1\nline 2"));
  const QList<QStringList> rows = diagnosticGridRows(cfg());
  ASSERT_EQ(rows.size(), 2);
  const QStringList& row = rows.at(1);  // the older record comes second
  EXPECT_EQ(row.at(0), QString::number(id));
  EXPECT_EQ(row.at(3), QStringLiteral("Fire door ' ; DROP \"x\""));
  EXPECT_EQ(row.at(4), QStringLiteral("1"));
  EXPECT_EQ(row.at(5), QStringLiteral("line 1\nline 2"));
  EXPECT_EQ(rows.at(0).at(0), QString::number(untouched));
  EXPECT_EQ(rows.at(0).at(4), QStringLiteral("0"));
  EXPECT_EQ(rows.at(0).at(3), QString());
}

TEST_F(DiagRecords, GridRowsNewestFirstWithRunningNumbers) {
  EXPECT_TRUE(diagnosticGridRows(cfg()).isEmpty());
  const int a = record(cfg());
  // Lies between the others in time but belongs to another configuration, so it must neither
  // appear nor use up a running number.
  record(other());
  const int b = record(cfg());
  const int c = record(cfg());
  // Column 6 of the grid tells whether a picture is stored; these two bytes are enough to make it
  // 1.
  gProjectDb->execSql("UPDATE diagnostic SET picture = x'FFD8' WHERE id = ?", {b});
  const QList<QStringList> rows = diagnosticGridRows(cfg());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows.at(0).at(0), QString::number(c));
  EXPECT_EQ(rows.at(1).at(0), QString::number(b));
  EXPECT_EQ(rows.at(2).at(0), QString::number(a));
  // A grid of 4 rows: data rows 1..3 hold 3, 2, 1.
  EXPECT_EQ(rows.at(0).at(7), QStringLiteral("3"));
  EXPECT_EQ(rows.at(2).at(7), QStringLiteral("1"));
  EXPECT_EQ(rows.at(1).at(6), QStringLiteral("1"));
  EXPECT_EQ(rows.at(0).at(6), QStringLiteral("0"));
  EXPECT_EQ(rows.at(0).at(1), QString::number(cfg()));
  EXPECT_EQ(rows.at(0).at(2).size(), 19);  // "yyyy/mm/dd hh:nn:ss"
  for (const QStringList& row : rows) EXPECT_EQ(row.size(), kDiagnosticGridColumns);
}

TEST_F(DiagRecords, DeleteAsksAndTouchesNothingElse) {
  const int keep = record(cfg());
  const int gone = record(cfg());
  const int elsewhere = record(other());
  for (int id : {keep, gone, elsewhere}) AddDiagnosticDeviceReg(id, 1, counting(id));

  gProjectModified = false;
  // The answer has to be set before the call. With No the call returns false and the project stays
  // unmodified.
  ui().answer(mrNo);
  EXPECT_FALSE(DeleteDiagnostic(gone));
  EXPECT_FALSE(gProjectModified);
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic"), 3);
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_EQ(ui().texts().at(0).toStdString(), "Are you sure you want to delete the selected record ?");

  ui().answer(mrYes);
  EXPECT_TRUE(DeleteDiagnostic(gone));
  EXPECT_TRUE(gProjectModified);
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic WHERE id = ?", {gone}), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic_device_reg WHERE id_diag = ?", {gone}), 0);
  // Three register rows less the one that went with its diagnostic.
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic_device_reg"), 2);

  gProjectModified = false;
  ui().answer(mrNo);
  EXPECT_FALSE(DeleteAllDiagnostics(cfg()));
  EXPECT_FALSE(gProjectModified);
  ui().answer(mrYes);
  EXPECT_TRUE(DeleteAllDiagnostics(cfg()));
  EXPECT_EQ(ui().texts().last().toStdString(), "Are you sure you want to delete all the records ?");
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic WHERE id_cfg = ?", {cfg()}), 0);
  // The other configuration keeps its record and its registers.
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic WHERE id = ?", {elsewhere}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic_device_reg WHERE id_diag = ?", {elsewhere}), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM diagnostic_device_reg"), 1);
}

TEST_F(DiagRecords, WritesWithoutAProjectWarnAndChangeNothing) {
  // Answers the question that closing a modified project asks.
  ui().answer(mrNo);  // not saved
  CloseProject();
  ASSERT_FALSE(IsProjectOpen());
  // Removes that question from the list, so the three texts counted at the end come from the three
  // calls below.
  ui().clear();
  SetDiagnosticType(1, 1);
  AddDiagnosticDeviceReg(1, 0, counting(0));
  EXPECT_FALSE(DeleteDiagnostic(1));
  // Each of the three calls gives the warning once, and the delete does so in place of its
  // question.
  EXPECT_EQ(ui().texts(), QStringList(3, QStringLiteral("No project database open!")));
}

TEST_F(DiagRecords, TheGatewayMarkIsAllowedOncePerListedSyncWord) {
  bool found = false;
  // The sync bytes arrive as hex text, while the list holds decimals: 0C, 03, C8 is looked up as
  // ",12,3,200,". The commas belong to the key, so that 12 cannot match the end of a number such
  // as 112.
  const struct {
    const char* s1;
    const char* s2;
    const char* s3;
    const char* list;
    bool allowed;
  } cases[] = {
      {"11", "22", "33", "", false},             // the default sync word
      {"0C", "00", "C8", "", false},             // a zero byte
      {"0C", "03", "C8", "", true},              // no gtw.txt: any other word
      {"0C", "03", "C8", "17,34,68\n", false},   // not listed
      {"0C", "03", "C8", ",12,3,200,\n", true},  // a line holding the key
      {"0C", "03", "C8", "x,1,12,3,200,9", true},  // inside a longer line
      {"0C", "03", "C8", "12,3,200", false},       // the key goes with its commas
  };
  for (const auto& c : cases) {
    memgw = QString::fromLatin1(c.list);
    found = false;
    EXPECT_EQ(FindTypeOneDiagnostic(QLatin1String(c.s1), QLatin1String(c.s2),
                                             QLatin1String(c.s3), found),
              c.allowed)
        << c.s1 << " " << c.s2 << " " << c.s3 << " [" << c.list << "]";
    // A refusal because of the sync word or the list leaves found false. That lets a caller tell
    // it from a refusal because of an earlier mark.
    EXPECT_FALSE(found);
  }
  // With an empty list the results below depend on the stored records.
  memgw.clear();
  // An earlier marked record of the same network, in any configuration of it.
  gProjectDb->execSql("UPDATE configurations SET sync1 = 12, sync2 = 3, sync3 = 200 WHERE id = ?",
                      {other()});
  const int marked = record(other());
  SetDiagnosticType(marked, 1);
  EXPECT_FALSE(FindTypeOneDiagnostic(QStringLiteral("0C"), QStringLiteral("03"),
                                              QStringLiteral("C8"), found));
  EXPECT_TRUE(found);
  // Another network's mark does not count; the flag is never cleared here.
  EXPECT_TRUE(FindTypeOneDiagnostic(QStringLiteral("0C"), QStringLiteral("03"),
                                             QStringLiteral("C9"), found));
  // Since the flag keeps its old value, a caller has to set it to false before each look-up.
  EXPECT_TRUE(found);
}

TEST_F(DiagRecords, AStoredDiagnosticIsReplayedIntoTheResultArrays) {
  const int a = named("A", kTypeRepeater, 2);
  const int b = named("B", kTypePhoto, 3);
  addLinks("G>A:0,A>B:0,G>B:1");
  // Replay needs the saved node layout to know which slot belongs to which device and which
  // parents its link bytes refer to. A is slot 1 under the gateway; B is slot 2 with parent slots
  // 1 and 0, and 255 fills the unused parent places of A.
  gProjectDb->execSql(
      "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
      "slot_parent_2, parent_deg_1, parent_deg_2, nr_child) VALUES (?, ?, 1, 1, 0, 255, 1, 255, 0), "
      "(?, ?, 2, 2, 1, 0, 1, 2, 0)",
      {cfg(), a, cfg(), b});
  reload();
  const int id = record(cfg());
  DeviceRegisterSet node;
  // Leaves the other registers unset, so the byte for B's second parent is unusable in the check
  // below.
  node.clear();
  node.registers1to19[0] = 0x40 | 0x20;  // battery low, attached
  node.registers1to19[1] = 77;
  // 2 * 64 + 30 = 158 packs two fields into one byte; this link's RSSI is expected as 120 below.
  node.registers1to19[13] = (2 << 6) | 30;  // the link to saved parent 1
  // Stored under slot 2, B's place in the saved layout, not under its device id or address.
  AddDiagnosticDeviceReg(id, 2, node);

  // 9 is a marker that replay must overwrite even for devices without a stored row.
  std::fill(std::begin(gDiagBattery), std::end(gDiagBattery), 9);
  ReplayStoredDiagnostic(cfg(), id);
  // The result arrays go by the device's index in the loaded design, so the database id has to be
  // translated first.
  const int bi = DeviceIndexById(b);
  EXPECT_EQ(gDiagBattery[bi], 4);
  EXPECT_EQ(gDiagStatusWord[bi], 77);
  EXPECT_EQ(gDiagBattery[DeviceIndexById(a)], -1);  // reset, no stored row
  // B reports both parents: A with a level, G with an unset (unusable)
  // byte; nobody reports G's link to A.
  ASSERT_EQ(gLinkCount, 3);
  for (int k = 0; k < gLinkCount; ++k) {
    // Father and child are compared with the database id of A. G>A gives -2 because A has no
    // stored row to report it, A>B gives 120, and G>B gives -1 because B's row is there but its
    // byte is unset.
    const int expected = gLinkChild[k] == a ? -2 : gLinkFather[k] == a ? 120 : -1;
    EXPECT_EQ(gDiagLinkRssi[k], expected) << k;
  }
}

}  // namespace
