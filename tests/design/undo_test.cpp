/*
 * Exercises SaveUndo and Undo on a configuration held both in the project database and in the
 * global design arrays. SaveUndo copies one configuration into the undo tables and offers the undo
 * button; Undo puts that copy back, empties the tables and withdraws the button. There is a single
 * level, so the tests place their edits between the two calls and then compare arrays, stored rows
 * and button state.
 */
#include "support/DesignTestSupport.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperUndo.h"
#include "project/frmHelperConfigurations.h"

namespace {

class DesignUndo : public DesignTest {
 protected:
  // Adds up the five undo tables, so zero means that every one of them is empty. The query fails
  // once one of these tables is dropped.
  qint64 undoRows() {
    return scalar("SELECT (SELECT COUNT(*) FROM devices_undo) + (SELECT COUNT(*) FROM links_undo)"
                  " + (SELECT COUNT(*) FROM walls_undo) + (SELECT COUNT(*) FROM cfg_metrics_undo)"
                  " + (SELECT COUNT(*) FROM cfg_floors_undo)");
  }
};

TEST_F(DesignUndo, UndoesTheLastEditOnlyAndDisablesTheButton) {
  SaveUndo(cfg());
  AddDevice(cfg(), kTypePhoto, 5, 5);
  EXPECT_TRUE(gUndoOffered);
  EXPECT_TRUE(view().undoEnabled);
  // This snapshot replaces the first and already contains the photo detector, so Undo returns to
  // two devices (gateway and photo) and no wall.
  SaveUndo(cfg());
  AddWall(cfg(), 0, 0, 9, 9, 1001, 2, QStringLiteral("glass"));
  ASSERT_EQ(gDeviceCount, 2);
  ASSERT_EQ(gWallCount, 1);

  Undo(cfg());
  EXPECT_EQ(gWallCount, 0);
  EXPECT_EQ(gDeviceCount, 2);  // the first edit stays
  EXPECT_FALSE(gUndoOffered);
  EXPECT_FALSE(view().undoEnabled);
  EXPECT_EQ(undoRows(), 0);

  // An undo cannot be undone: the snapshot is gone.
  Undo(cfg());
  EXPECT_EQ(gDeviceCount, 2);
}

TEST_F(DesignUndo, ADeletedDeviceComesBackWithItsLinksAndIds) {
  const int a = device(kTypeRepeater, 2);
  const int b = device(kTypePhoto, 3);
  link(gateway(), a, kPrimaryLink, 450);
  link(a, b, kPrimaryLink);
  gProjectDb->execSql("INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
                      "VALUES (1, 2, 3, 4, ?, 5, 6, ?)",
                      {cfg(), dbText("w")});
  gProjectDb->execSql("INSERT INTO cfg_metrics (id_cfg, x1, y1, x2, y2, lenght) "
                      "VALUES (?, 1, 2, 3, 4, 700)",
                      {cfg()});
  gProjectDb->execSql("INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, "
                      "number, height, info) VALUES (0, 0, 9, 9, 1, 1, ?, 9, 3, 300, '')",
                      {cfg()});
  // The rows above went straight into the database; the arrays checked below hold them only after
  // a reload.
  reload();
  const QStringList linksBefore = storedLinks();

  SaveUndo(cfg());
  DeleteDevice(cfg(), a);
  // Overwrites the ruler of length 700. With no snapshot in between, the single Undo has to bring
  // back both the device and the ruler.
  SetMetricRuler(cfg(), 0, 0, 0, 0, 0);  // a second edit without a snapshot
  ASSERT_EQ(gDeviceCount, 2);
  // Both links touch the repeater, so deleting it removes both.
  ASSERT_EQ(gLinkCount, 0);

  Undo(cfg());
  ASSERT_EQ(gDeviceCount, 3);
  // Index 0 is the gateway. The ids must survive the round trip because the stored links refer to
  // devices by id.
  EXPECT_EQ(gDevId[1], a);
  EXPECT_EQ(gDevId[2], b);
  EXPECT_EQ(storedLinks(), linksBefore);
  EXPECT_EQ(gLinkAtten[0], 450);
  EXPECT_EQ(gWallCount, 1);
  EXPECT_EQ(gWallText[0], "w");
  EXPECT_EQ(gRulerLength, 700);
  EXPECT_EQ(gFloorNumber[0], 3);
}

TEST_F(DesignUndo, AnEmptySnapshotChangesNothing) {
  device(kTypePhoto, 3);
  reload();
  clearModified();
  Undo(cfg());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices WHERE id_cfg = ?", {cfg()}), 2);
  EXPECT_EQ(gDeviceCount, 2);
  EXPECT_FALSE(gProjectModified);

  // A snapshot of another configuration is not this one's to restore.
  SaveUndo(cfg());
  Undo(cfg() + 1);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices WHERE id_cfg = ?", {cfg()}), 2);
  EXPECT_GT(undoRows(), 0);
}

TEST_F(DesignUndo, TheSnapshotHoldsOnlyTheSelectedConfiguration) {
  AddConfiguration(1, 7, 8, 32, 0, 0, 0, QString(), QStringLiteral("Other"));
  device(kTypePhoto, 3);
  clearModified();
  SaveUndo(cfg());
  EXPECT_TRUE(gProjectModified);  // the snapshot is written into the project file
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices_undo"), 2);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices_undo WHERE id_cfg <> ?", {cfg()}), 0);

  // A second snapshot replaces the first.
  AddDevice(cfg(), kTypePhoto, 1, 1);
  SaveUndo(cfg());
  // Gateway plus two photo detectors; appending to the old snapshot would give 2 + 3 = 5 rows.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices_undo"), 3);
}

TEST_F(DesignUndo, WithoutASelectedConfigurationNothingIsWritten) {
  clearModified();
  SaveUndo(kNoId);
  EXPECT_EQ(undoRows(), 0);
  EXPECT_FALSE(gProjectModified);
  EXPECT_FALSE(view().undoEnabled);
}

TEST_F(DesignUndo, AFailedSnapshotLeavesThePreviousOneAndTheButton) {
  SaveUndo(cfg());
  AddDevice(cfg(), kTypePhoto, 1, 1);
  // Makes the next SaveUndo fail on one of its tables.
  gProjectDb->execSql("DROP TABLE cfg_floors_undo");
  EXPECT_THROW(SaveUndo(cfg()), ESQLiteException);
  // One row is the first snapshot, taken with the gateway alone; a half-replaced snapshot would
  // show two.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM devices_undo"), 1);
  EXPECT_TRUE(view().undoEnabled);
}

}  // namespace
