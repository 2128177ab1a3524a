// The mesh tool on the main window: started from the map's context menu,
// stopped with the map's stop button, and the link search of the device
// editor, with the busy display and the design controls around each run.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "MeshWindowSupport.h"
#include "editor/forms/dlgEditDeviceU.h"
#include "meshgen/MeshHelper.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"

namespace {

class MeshToolWindow : public MeshWindowTest {};

TEST_F(MeshToolWindow, GeneratedFromTheContextMenu) {
  design({{200, 150}, {300, 150}, {250, 250}, {350, 250}});
  generateWith();
  startFromContextMenu();
  EXPECT_EQ(ui().texts(), QStringList{"Mesh generated!"});
  EXPECT_EQ(gLinkCount, 4 + 3);
  EXPECT_EQ(m_dialogs.titles(), QStringList{"Mesh management"});
  // The computing display is gone and the design can be edited again.
  EXPECT_TRUE(w().lblElaborating->isHidden());
  EXPECT_TRUE(w().btnStopElaborating->isHidden());
  EXPECT_TRUE(w().btnCfgAutoLinks->isEnabled());
  EXPECT_FALSE(gBusy);
  EXPECT_TRUE(w().btnDesignUndo->isEnabled());  // the generation can be undone
  w().btnDesignUndo->click();
  EXPECT_EQ(gLinkCount, 0);
}

TEST_F(MeshToolWindow, StoppedWithTheMapsStopButton) {
  design({{200, 150}, {300, 150}, {400, 150}});
  InsertLink(cfgId(), ids()[0], ids()[1], kPrimaryLink, -1.0);
  InsertLink(cfgId(), 0, 0, -1, -1.0);
  const int coefficient = cfgENVATT;
  int builds = 0;
  bool stopOffered = false;
  gMeshBuild = [this, &builds, &stopOffered](const MeshBuildInput&, MeshBuildOutput&) {
    if (++builds == 1) {
      stopOffered = w().btnStopElaborating->isVisible() && w().btnStopElaborating->isEnabled() &&
                    !w().lblElaborating->isHidden() && !w().btnCfgAutoLinks->isEnabled() &&
                    !w().btnDesignUndo->isEnabled() && !w().btnSaveSite->isEnabled() &&
                    !w().btnSaveAsSite->isEnabled() && gBusy;
      // The user presses Stop while the search computes.
      QTimer::singleShot(0, w().btnStopElaborating, &QPushButton::click);
    }
    return kMeshNoTree;
  };
  generateWith([](TdlgChoose& d) { d.rbReliability->setChecked(true); });
  startFromContextMenu();
  EXPECT_TRUE(stopOffered);
  EXPECT_EQ(builds, 2);  // the first attempt's two phases
  EXPECT_EQ(ui().texts(), QStringList{"Calculation stopped by user!"});
  ASSERT_EQ(gLinkCount, 1);  // the old link is back
  EXPECT_EQ(gLinkChild[0], ids()[1]);
  EXPECT_EQ(cfgENVATT, coefficient);
  EXPECT_TRUE(w().btnStopElaborating->isHidden());
  EXPECT_TRUE(w().lblElaborating->isHidden());
  EXPECT_TRUE(w().btnCfgAutoLinks->isEnabled());
  EXPECT_TRUE(w().btnSaveAsSite->isEnabled());
}

TEST_F(MeshToolWindow, CancelledOptionsLeaveEverythingAsItWas) {
  design({{200, 150}, {300, 150}});
  m_dialogs.then<TdlgChoose>([](TdlgChoose& d) { d.btnCancel->click(); });
  startFromContextMenu();
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_FALSE(gUndoOffered);
  EXPECT_EQ(gMeshToolMarker, -1);
}

TEST_F(MeshToolWindow, LinksForANewDeviceFromItsEditor) {
  design({{200, 150}, {300, 150}}, kTypeRepeater);
  InsertLink(cfgId(), ids()[0], ids()[1], kPrimaryLink, -1.0);
  InsertLink(cfgId(), ids()[0], ids()[2], kPrimaryLink, -1.0);
  InsertLink(cfgId(), ids()[1], ids()[2], kSecondaryLink, -1.0);
  AddDevice(cfgId(), kTypePhoto, 250, 220);
  ui().clear();
  const int slot = gDevSlot[1];
  m_dialogs.then<TdlgEditDevice>([](TdlgEditDevice& d) {
    ASSERT_TRUE(d.btnAutoFindParents->isVisibleTo(&d));
    d.btnAutoFindParents->click();
  });
  doubleClick(250, 220);
  EXPECT_EQ(ui().texts(), QStringList{"Links added!"});
  ASSERT_EQ(gLinkCount, 5);
  EXPECT_EQ(gLinkChild[3], ids()[3]);
  EXPECT_EQ(gLinkChild[4], ids()[3]);
  EXPECT_EQ(gDevSlot[1], slot);
  EXPECT_FALSE(gUndoOffered);  // no undo snapshot in this mode
  EXPECT_TRUE(w().lblElaborating->isHidden());
  EXPECT_TRUE(w().imgCfgMap->isVisible() || !w().cboShowMap->isChecked());
}

}  // namespace
