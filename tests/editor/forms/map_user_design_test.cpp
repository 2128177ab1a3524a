// A small design drawn on the map with the mouse only, as a new user does it,
// saved, reopened and compared. With QV_SHOT_DIR set the reopened map is also
// written there as "map_user_design.png" to be looked at, beside a copy of the
// project ("map_user_design.qmx") to open in the program.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "support/MapWindowSupport.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "design/DeviceTypes.h"
#include "editor/forms/ToolGroup.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/map/MapEditRules.h"
#include "project/frmHelperProject.h"
#include "project/frmHelperProjectFile.h"

namespace {

// The whole design as plain numbers, to compare before and after reopening.
QList<QList<int>> designRows() {
  QList<QList<int>> rows;
  for (int i = 0; i < gDeviceCount; ++i)
    rows.append({1, gDevType[i], gDevX[i], gDevY[i], gDevAddress[i]});
  for (int i = 0; i < gLinkCount; ++i)
    rows.append({2, gLinkFather[i], gLinkChild[i], gLinkType[i]});
  for (int i = 0; i < gWallCount; ++i)
    rows.append({3, gWallX1[i], gWallY1[i], gWallX2[i], gWallY2[i], gWallType[i], gWallAtten[i]});
  for (int i = 0; i < gFloorCount; ++i)
    rows.append({4, gFloorX1[i], gFloorY1[i], gFloorX2[i], gFloorY2[i], gFloorHeight[i]});
  rows.append({5, gRulerX1, gRulerY1, gRulerX2, gRulerY2, gRulerLength});
  return rows;
}

class MapUserDesign : public MapWindowTest {
 protected:
  void TearDown() override {
    setModalRunner({});
    MapWindowTest::TearDown();
  }
  void tool(QWidget* group) { group->findChild<QToolButton*>()->click(); }
  // Pages the palette with its buttons to the slot of `type` and picks it.
  void pickDeviceType(int type) {
    int slot = -1;
    for (int s = 0; s < gOfferedTypeCount; ++s)
      if (gOfferedTypes[s] == type) slot = s;
    ASSERT_GE(slot, 0);
    while (gPaletteFirst > slot) w().btnCfgDeviceDec->click();
    while (gPaletteFirst + kPaletteSlots <= slot) w().btnCfgDeviceInc->click();
    tool(w().designToolGroups().at(slot - gPaletteFirst));
  }
};

TEST_F(MapUserDesign, DrawnWithTheMouseSavedAndReopened) {
  pickDeviceType(4);  // the repeater in the middle of the hall
  click(600, 150);
  pickDeviceType(7);  // five detectors
  const QPoint detectors[] = {{300, 300}, {500, 300}, {700, 300}, {900, 300}, {600, 550}};
  for (const QPoint& p : detectors) click(p.x(), p.y());
  ASSERT_EQ(gDeviceCount, 7);

  w().btnadvtools->click();  // the link tools sit behind "Advanced tools"
  tool(w().bgDesignNodes7);
  click(100, 100);
  click(600, 150);
  for (int k = 0; k < 5; ++k) {  // two detectors hang on the gateway, three on the repeater
    const QPoint father = k < 2 ? QPoint(100, 100) : QPoint(600, 150);
    click(father.x(), father.y());
    click(detectors[k].x(), detectors[k].y());
  }
  EXPECT_EQ(gLinkCount, 6);

  tool(w().bgDesignNodes11);  // a wall across the hall and one down from it
  click(50, 420);
  click(1150, 426);
  click(400, 424);
  click(396, 760);
  ASSERT_EQ(gWallCount, 2);
  EXPECT_EQ(QList<int>({gWallX1[1], gWallY1[1], gWallX2[1]}), QList<int>({400, 420, 400}));

  tool(w().bgDesignNodes13);
  click(40, 40);
  click(1160, 780);
  ASSERT_EQ(gFloorCount, 1);

  setModalRunner([](QDialog& d) {
    auto* value = qobject_cast<TdlgEdit1*>(&d);
    ASSERT_TRUE(value);
    value->edt->setText(QStringLiteral("12.5"));
    value->btnOkClick();
  });
  tool(w().bgDesignNodes12);
  click(100, 700);
  click(600, 705);
  EXPECT_EQ(gRulerLength, 1250);
  EXPECT_EQ(gRulerY2, 700);
  EXPECT_TRUE(ui().texts().isEmpty()) << ui().texts().join(QLatin1Char('|')).toStdString();

  const QList<QList<int>> drawn = designRows();
  w().btnSaveSite->click();
  EXPECT_FALSE(w().btnSaveSite->isEnabled());
  ASSERT_TRUE(CloseProject());
  ui().answerFile(projectPath());
  w().btnOpenSite->click();
  ASSERT_TRUE(IsProjectOpen());
  openDesign();
  EXPECT_EQ(designRows(), drawn);
  EXPECT_EQ(w().lblDesignTotDevices->text(), QStringLiteral("7 / 50"));

  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    w().resize(1400, 900);
    QApplication::processEvents();
    const QString folder = QString::fromLocal8Bit(shots);
    w().grab().save(folder + QStringLiteral("/map_user_design.png"));
    QFile::remove(folder + QStringLiteral("/map_user_design.qmx"));
    QFile::copy(projectPath(), folder + QStringLiteral("/map_user_design.qmx"));
  }
}

}  // namespace
