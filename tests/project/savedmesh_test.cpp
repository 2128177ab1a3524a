// Locking a configuration: its validated mesh saved with it, all or nothing.
#include "support/DesignTestSupport.h"
#include "design/frmHelperMeshValidation.h"
#include "design/frmHelperSavedMesh.h"

namespace {

// Each test starts with this small mesh loaded but not yet locked, so a test decides itself when
// rows are saved.
class SavedMesh : public DesignTest {
 protected:
  // A gateway with three nodes: A under the gateway, B and C with A as backup.
  void SetUp() override {
    DesignTest::SetUp();
    named("A", kTypeRepeater, 2);
    named("B", kTypePhoto, 3);
    named("C", kTypeMcp, 4);
    addLinks("G>A:0,G>B:0,A>B:1,G>C:0,A>C:1");
    reload();
  }
  // Reloads from the database first, so validation and saving work on the stored links. A mesh
  // that fails validation returns false and is never passed to LockConfiguration, which is why
  // callers assert the result.
  bool lock() {
    reload();
    if (!CheckMasters(false)) return false;
    LockConfiguration(cfg());
    return true;
  }
  // Both subqueries reuse ?1, so one bound id serves them. A locked mesh of three nodes gives 3 +
  // 1 = 4.
  qint64 savedRows() {
    return scalar("SELECT (SELECT COUNT(*) FROM cfg_nodes_saved WHERE id_cfg = ?1) + "
                  "(SELECT COUNT(*) FROM cfg_gateway_saved WHERE id_cfg = ?1)",
                  {cfg()});
  }
  qint64 locked() { return scalar("SELECT signed FROM configurations WHERE id = ?", {cfg()}); }
};

TEST_F(SavedMesh, LockingSavesOneRowPerNodeAndOneForTheGateway) {
  // Cleared beforehand so that the date and flag checked below can only come from the lock, not
  // from the setup.
  clearConfigurationDate();
  clearModified();
  ASSERT_TRUE(lock());
  EXPECT_EQ(locked(), 1);
  EXPECT_TRUE(configurationTouched());
  EXPECT_TRUE(gProjectModified);

  QList<qint64> devices;
  auto t = gProjectDb->getTable("SELECT id_device FROM cfg_nodes_saved ORDER BY rowid");
  for (; !t->eof(); t->next()) devices << t->fieldAsInteger("id_device");
  EXPECT_EQ(devices, (QList<qint64>{id("A"), id("B"), id("C")}));

  // The arrays are indexed from 1 and so are one entry larger than the data. The -7 in entry 0
  // shows up any write to it.
  int nrChild = -1, onNet = -1;
  int children[33], degrees[9];
  children[0] = degrees[0] = -7;
  LoadGatewaySaved(gateway(), cfg(), nrChild, onNet, children, degrees);
  EXPECT_EQ(nrChild, 3);
  EXPECT_EQ(onNet, 3);
  // Three slots are used; the fourth entry and the last one, 32, must hold the filler 255.
  EXPECT_EQ(std::vector<int>(children + 1, children + 5), (std::vector<int>{1, 2, 3, 255}));
  EXPECT_EQ(children[32], 255);
  EXPECT_EQ(children[0], -7);  // entry 0 is never written
  EXPECT_EQ(degrees[1], 3 * 64);  // A only under the gateway, B and C with a backup
  EXPECT_EQ(degrees[0], -7);

  int slot = -1, nrParent = -1, nrChildren = -1, childDeg = -1;
  int parents[3], parentDeg[3], childSlots[5], descendants[9];
  LoadNodeSaved(id("A"), cfg(), slot, nrParent, parents, parentDeg, nrChildren,
                         childSlots, descendants, childDeg);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(nrParent, 1);
  EXPECT_EQ(parents[1], 0);
  EXPECT_EQ(parents[2], 255);  // no secondary parent
  EXPECT_EQ(parentDeg[2], 255);
  // B and C count as children of A although A is only their backup, so their slots 2 and 3 appear
  // here as well as in the gateway's list.
  EXPECT_EQ(nrChildren, 2);
  EXPECT_EQ(std::vector<int>(childSlots + 1, childSlots + 5), (std::vector<int>{2, 3, 255, 255}));
  EXPECT_EQ(descendants[1], 64 + 32);
  EXPECT_EQ(childDeg, 64 + 16);

  // The loader now gives every node its saved slot.
  reload();
  EXPECT_EQ(gDevSlot[1], 1);
  EXPECT_EQ(gDevSlot[3], 3);
}

TEST_F(SavedMesh, ALockedConfigurationIsNotLockedAgain) {
  ASSERT_TRUE(lock());
  // Saving twice would raise the sum from 4 to 8. The flag is cleared after the first lock, which
  // sets it.
  const qint64 rows = savedRows();
  clearModified();
  LockConfiguration(cfg());
  EXPECT_EQ(savedRows(), rows);
  EXPECT_FALSE(gProjectModified);
}

TEST_F(SavedMesh, AFailingInsertLeavesTheConfigurationOpenWithoutRows) {
  // Only the gateway insert is refused. ABORT undoes just the failing statement, so node rows
  // written earlier in the same lock would remain unless the whole transaction is rolled back.
  gProjectDb->execSql(
      "CREATE TRIGGER refuse BEFORE INSERT ON cfg_gateway_saved BEGIN SELECT RAISE(ABORT, 'full'); "
      "END");
  reload();
  // Validation is asserted apart from the lock, so the exception expected below can only come from
  // saving.
  ASSERT_TRUE(CheckMasters(false));
  clearModified();
  EXPECT_THROW(LockConfiguration(cfg()), ESQLiteException);
  EXPECT_EQ(locked(), 0);
  EXPECT_EQ(savedRows(), 0);
  EXPECT_FALSE(gProjectModified);
}

TEST_F(SavedMesh, ReadersKeepTheCallersValuesWithoutARow) {
  // Nothing has been locked here, so the readers find no row, and -7 must survive as the caller's
  // own default.
  int nrChild = -7, onNet = -7;
  int children[33] = {}, degrees[9] = {};
  LoadGatewaySaved(gateway(), cfg(), nrChild, onNet, children, degrees);
  EXPECT_EQ(nrChild, -7);
  int slot = -7, nrParent = -7, nrChildren = -7, childDeg = -7;
  int parents[3] = {}, parentDeg[3] = {}, childSlots[5] = {}, descendants[9] = {};
  LoadNodeSaved(id("A"), cfg(), slot, nrParent, parents, parentDeg, nrChildren,
                         childSlots, descendants, childDeg);
  EXPECT_EQ(slot, -7);
  EXPECT_EQ(childDeg, -7);
}

TEST_F(SavedMesh, WithoutAProjectTheLockWarns) {
  // With the globals reset, the lock must report one message through the user interface rather
  // than throw.
  resetProjectGlobals();
  LockConfiguration(cfg());
  EXPECT_EQ(ui().texts(), QStringList{"No project database open!"});
}

}  // namespace
