// The DESIGN page's tools driven with real mouse events on the map, writing
// a real project through the design operations.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "support/MapWindowSupport.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "design/DeviceTypes.h"
#include "editor/forms/ToolGroup.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "design/frmHelperWalls.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperSurveys.h"

namespace {

class MapTools : public MapWindowTest {
 protected:
  void select(ToolGroup* tool) { tool->button()->click(); }
  // The tool groups the shell declares as plain widgets.
  void select(QWidget* tool) { select(static_cast<ToolGroup*>(tool)); }
  // A device of `type` placed with the palette (the slot is found by type).
  int place(int type, int x, int y) {
    for (int s = 0; s < gOfferedTypeCount; ++s) {
      if (gOfferedTypes[s] != type) continue;
      gPaletteFirst = s / 4 * 4;
      w().RefreshDevicePalette();
      select(w().designToolGroups().at(s % 4));
      click(x, y);
      w().pnlDesignClick(nullptr);
      return gDeviceCount - 1;
    }
    ADD_FAILURE() << "type not offered " << type;
    return -1;
  }
  // The value dialog answers the metric reference's length (or cancels).
  void typeLength(const QString& text, bool ok = true) {
    setModalRunner([text, ok](QDialog& d) {
      auto* edit = qobject_cast<TdlgEdit1*>(&d);
      ASSERT_TRUE(edit);
      edit->edt->setText(text);
      if (ok)
        edit->btnOkClick();
      else
        edit->btnCancelClick();
    });
  }
  void TearDown() override {
    setModalRunner({});
    MapWindowTest::TearDown();
  }
};

TEST_F(MapTools, PaletteAddsDevicesWithTheirAddresses) {
  ASSERT_EQ(gDeviceCount, 1);
  EXPECT_EQ(QPoint(gDevX[0], gDevY[0]), QPoint(100, 100));
  select(w().bgDesignNodes);
  EXPECT_EQ(gDesignTool, 0);
  const int type = gOfferedTypes[0];
  const int address = AutoLoopAddress(type);
  click(400, 300);
  ASSERT_EQ(gDeviceCount, 2);
  EXPECT_EQ(gDevType[1], type);
  EXPECT_EQ(QPoint(gDevX[1], gDevY[1]), QPoint(400, 300));
  EXPECT_EQ(gDevAddress[1], address);
  click(415, 300);  // on the device (16-pixel radius): nothing
  EXPECT_EQ(gDeviceCount, 2);
  click(420, 300);  // 20 pixels away: another device, though its box covers the point
  EXPECT_EQ(gDeviceCount, 3);
  EXPECT_EQ(gDesignTool, 0);
  EXPECT_EQ(w().lblDesignTotDevices->text(), QStringLiteral("3 / 50"));
  EXPECT_TRUE(w().btnDesignUndo->isEnabled());
  w().btnDesignUndo->click();
  EXPECT_EQ(gDeviceCount, 2);
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());
}

TEST_F(MapTools, LinkToolsPickTwoDevices) {
  const int a = place(7, 300, 100);
  const int b = place(7, 500, 100);
  select(w().bgDesignNodes8);  // secondary link
  click(100, 100);             // from the gateway: refused at once
  EXPECT_EQ(ui().texts(), QStringList{"Gateway cannot be a parent of a secondary link!"});
  EXPECT_EQ(gToolStep, 0);
  ui().clear();
  click(320, 100);  // 20 pixels off, within the 32-pixel radius: picked
  EXPECT_EQ(gPickDevice, a);
  click(500, 100);
  EXPECT_EQ(ui().texts(), QStringList{"Missing primary parent!"});  // the design's rule
  EXPECT_EQ(gLinkCount, 0);

  w().cboDesignShowLinks->setChecked(false);
  select(w().bgDesignNodes7);  // primary link
  click(100, 100);
  EXPECT_TRUE(w().cboDesignShowLinks->isChecked());  // links are shown again
  click(100, 100);                                    // the picked device again: still waiting
  EXPECT_EQ(gToolStep, 1);
  click(300, 100);
  ASSERT_EQ(gLinkCount, 1);
  EXPECT_EQ(gLinkFather[0], gDevId[0]);
  EXPECT_EQ(gLinkChild[0], gDevId[a]);
  EXPECT_EQ(gLinkType[0], kPrimaryLink);
  click(300, 100);
  click(500, 100);
  EXPECT_EQ(gLinkCount, 2);
  EXPECT_EQ(gPickDevice, -1);
  EXPECT_EQ(gDevId[b], gLinkChild[1]);
}

TEST_F(MapTools, WallsSnapAlignAndTakeTheLastMaterial) {
  select(w().bgDesignNodes11);
  click(200, 200);
  EXPECT_EQ(QPoint(gWallStartX, gWallStartY), QPoint(200, 200));
  click(202, 202);  // too short: the start stays
  EXPECT_EQ(gWallCount, 0);
  click(216, 400);  // 16 to the side: exactly vertical
  ASSERT_EQ(gWallCount, 1);
  EXPECT_EQ(QList<int>({gWallX1[0], gWallY1[0], gWallX2[0], gWallY2[0]}),
            QList<int>({200, 200, 200, 400}));
  int attenuation = 0;
  QString name;
  FillWallMaterials(cfgITYPDWN, attenuation, name);
  EXPECT_EQ(gWallType[0], cfgITYPDWN);
  EXPECT_EQ(gWallAtten[0], attenuation);

  EditWall(cfgId(), gWallId[0], 2, 33, QString());
  click(208, 390);  // snaps to the first wall's end (200, 400)
  EXPECT_EQ(QPoint(gWallStartX, gWallStartY), QPoint(200, 400));
  click(500, 410);  // 10 above or below: exactly horizontal
  ASSERT_EQ(gWallCount, 2);
  EXPECT_EQ(QList<int>({gWallX1[1], gWallY1[1], gWallX2[1], gWallY2[1]}),
            QList<int>({200, 400, 500, 400}));
  EXPECT_EQ(gWallType[1], 2);
  EXPECT_EQ(gWallAtten[1], 33);

  w().cboDesignShowWalls->setChecked(false);
  click(600, 600);
  EXPECT_EQ(gWallStartX, -1);  // hidden walls are not drawn
}

TEST_F(MapTools, FloorsAndTheirOverlap) {
  select(w().bgDesignNodes13);
  click(300, 300);
  click(600, 500);
  ASSERT_EQ(gFloorCount, 1);
  EXPECT_EQ(QList<int>({gFloorX1[0], gFloorY1[0], gFloorX2[0], gFloorY2[0]}),
            QList<int>({300, 300, 600, 500}));
  EXPECT_EQ(gFloorNumber[0], 0);
  click(400, 400);  // a first corner inside a floor
  EXPECT_EQ(ui().texts(), QStringList{"Floors cannot have common areas!"});
  EXPECT_EQ(gToolStep, 0);
  EXPECT_EQ(gPickX, -1);
}

TEST_F(MapTools, MetricReferenceFromATypedLength) {
  select(w().bgDesignNodes12);
  typeLength(QStringLiteral("12.345"));
  click(100, 500);
  click(108, 700);  // aligned: exactly vertical
  EXPECT_EQ(QList<int>({gRulerX1, gRulerY1, gRulerX2, gRulerY2, gRulerLength}),
            QList<int>({100, 500, 100, 700, 1234}));
  EXPECT_EQ(gDesignTool, -1);  // the tool is done
  EXPECT_EQ(gRulerNewX1, -1);

  select(w().bgDesignNodes12);
  ui().answer(mrNo);
  click(300, 300);
  EXPECT_EQ(ui().texts(), QStringList{"Do you want to change the current metric reference?"});
  EXPECT_EQ(gToolStep, 0);
  ui().answer(mrYes);
  typeLength(QStringLiteral("3"), false);
  click(300, 300);
  click(500, 300);
  EXPECT_EQ(gRulerLength, 1234);  // cancelled: the old reference stays
  EXPECT_EQ(gDesignTool, kToolMetricReference);
  EXPECT_EQ(gRulerNewX2, -1);
}

TEST_F(MapTools, DistanceMeterShowsMetres) {
  SetMetricRuler(cfgId(), 100, 600, 400, 600, 1000);  // 300 pixels = 10 m
  click(200, 300);  // the meter is off
  EXPECT_EQ(gMeasureX1, -1);
  w().cboDesignEnableMeas->setChecked(true);
  click(200, 300);
  click(350, 300);
  EXPECT_EQ(ui().texts(), QStringList{"5 m"});
  EXPECT_EQ(gMeasureX1, -1);
  click(200, 300);
  click(200, 400);
  EXPECT_EQ(ui().texts().constLast(), QStringLiteral("3.33 m"));
}

TEST_F(MapTools, MoveDevicesAndFloorReferences) {
  const int d = place(7, 300, 300);
  AddFloor(cfgId(), 500, 500, 700, 700);
  select(w().bgDesignNodes9);
  click(310, 300);
  EXPECT_EQ(gPickDevice, d);
  click(-5 + 40, 50);
  EXPECT_EQ(QPoint(gDevX[d], gDevY[d]), QPoint(35, 50));
  click(505, 495);  // the floor's reference point
  EXPECT_EQ(gPickItem, 0);
  click(650, 650);
  EXPECT_EQ(QPoint(gFloorXRef[0], gFloorYRef[0]), QPoint(650, 650));
  w().cboDesignEnableMeas->setChecked(true);
  click(35, 50);  // with the meter on, devices cannot be picked
  EXPECT_EQ(gPickDevice, -1);
  EXPECT_EQ(gToolStep, 0);
}

TEST_F(MapTools, DeleteTakesTheFirstItemUnderTheMouse) {
  const int a = place(7, 300, 100);
  AddLink(cfgId(), gDevId[0], gDevId[a], kPrimaryLink, -1);
  AddWall(cfgId(), 100, 400, 500, 400, 4, 12, QString());
  AddFloor(cfgId(), 600, 300, 800, 500);
  SetMetricRuler(cfgId(), 100, 600, 400, 600, 1000);
  select(w().bgDesignNodes10);
  click(100, 100);
  EXPECT_EQ(ui().texts(), QStringList{"Gateway cannot be deleted!"});
  click(200, 104);  // the link, shown or not
  EXPECT_EQ(gLinkCount, 0);
  w().cboDesignShowWalls->setChecked(false);
  click(300, 400);  // a hidden wall stays
  EXPECT_EQ(gWallCount, 1);
  w().cboDesignShowWalls->setChecked(true);
  click(300, 400);
  EXPECT_EQ(gWallCount, 0);
  ui().answer(mrYes);
  click(600, 300);  // the floor's reference point; the design asks first
  EXPECT_EQ(gFloorCount, 0);
  click(250, 600);
  EXPECT_EQ(gRulerLength, -1);
  gFocusDevice = a;
  click(300, 100);
  EXPECT_EQ(gDeviceCount, 1);
  EXPECT_EQ(gFocusDevice, -1);
}

TEST_F(MapTools, DeleteASurveyLineAfterTheQuestion) {
  const int area = w().sgAreas->cell(0, w().sgAreas->row()).toInt();
  AddLinkSurvey(area, QStringLiteral("1"), QStringLiteral("2"), -70, 80, QString(), 200,
                           600, 600, 600, 5, 0);
  LoadLinkSurveys(area);
  ASSERT_FALSE(w().sgLocLinkQ->cell(6, 1).isEmpty());
  select(w().bgDesignNodes10);
  w().cboDesignLocLinksQ->setChecked(false);
  click(400, 600);  // hidden survey lines are not deleted
  EXPECT_TRUE(ui().messages().isEmpty());
  w().cboDesignLocLinksQ->setChecked(true);
  ui().answer(mrNo);
  click(400, 600);
  EXPECT_EQ(ui().texts(), QStringList{"Are you sure you want to delete the survey link?"});
  EXPECT_FALSE(w().sgLocLinkQ->cell(6, 1).isEmpty());
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());  // survey records are not part of the design
  ui().answer(mrYes);
  click(400, 600);
  EXPECT_TRUE(w().sgLocLinkQ->cell(6, 1).isEmpty());
}

TEST_F(MapTools, LinksFocusTogglesAndEscapeResets) {
  const int a = place(7, 300, 100);
  select(w().bgDesignNodes14);
  click(300, 100);
  EXPECT_EQ(gFocusDevice, a);
  click(300, 100);
  EXPECT_EQ(gFocusDevice, -1);
  click(300, 100);
  select(w().bgDesignNodes11);
  click(500, 500);
  EXPECT_EQ(gToolStep, 1);
  ASSERT_TRUE(w().tbCfgZoom->hasFocus());  // every click moves the focus there
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w().tbCfgZoom, &escape);
  EXPECT_EQ(gDesignTool, -1);
  EXPECT_EQ(gToolStep, 0);
  EXPECT_EQ(gWallStartX, -1);
  EXPECT_EQ(gFocusDevice, a);  // the focus stays
  EXPECT_FALSE(static_cast<ToolGroup*>(w().bgDesignNodes11)->itemSelected());
}

TEST_F(MapTools, ToolButtonsSelectDeselectAndRespectBusy) {
  select(w().bgDesignNodes9);
  EXPECT_EQ(gDesignTool, kToolMove);
  EXPECT_TRUE(static_cast<ToolGroup*>(w().bgDesignNodes9)->itemSelected());
  select(w().bgDesignNodes9);  // again: deselected, the button stays highlighted
  EXPECT_EQ(gDesignTool, -1);
  EXPECT_TRUE(static_cast<ToolGroup*>(w().bgDesignNodes9)->itemSelected());
  gBusy = true;
  select(w().bgDesignNodes10);
  EXPECT_EQ(gDesignTool, -1);
  gBusy = false;
}

TEST_F(MapTools, PalettePages) {
  ASSERT_EQ(gOfferedTypeCount, 12);
  EXPECT_EQ(w().btnCfgDeviceDec->toolTip(), QStringLiteral("Previous devices"));
  EXPECT_EQ(w().btnCfgDeviceInc->toolTip(), QStringLiteral("Next devices"));
  EXPECT_FALSE(w().btnCfgDeviceDec->isEnabled());
  EXPECT_TRUE(w().btnCfgDeviceInc->isEnabled());
  EXPECT_EQ(w().bgDesignNodes->button()->toolTip(),
            QStringLiteral("Add device: ") + gTypeShortName[gOfferedTypes[0]]);
  w().btnCfgDeviceInc->click();
  w().btnCfgDeviceInc->click();
  EXPECT_EQ(gPaletteFirst, 8);
  EXPECT_FALSE(w().btnCfgDeviceInc->isEnabled());
  EXPECT_EQ(w().lblDesignNodes0->text(), gTypeShortName[gOfferedTypes[8]]);
  w().btnCfgDeviceDec->click();
  EXPECT_EQ(gPaletteFirst, 4);
  EXPECT_TRUE(w().btnCfgDeviceDec->isEnabled());
  w().EnableDesignControls(false);
  EXPECT_FALSE(w().btnStopPreComm->isHidden());
  EXPECT_TRUE(w().btnStopPreComm->isEnabled());
  EXPECT_FALSE(w().btnCfgDeviceInc->isEnabled());
  EXPECT_TRUE(gBusy);
  select(w().bgDesignNodes9);
  EXPECT_EQ(gDesignTool, -1);
  w().btnCfgDeviceInc->setEnabled(true);
  w().btnCfgDeviceInc->click();
  w().EnableDesignControls(true);
  EXPECT_TRUE(w().btnStopPreComm->isHidden());
  EXPECT_FALSE(w().btnCfgDeviceInc->isEnabled());  // the last page
  EXPECT_FALSE(gBusy);
}

// Every type's short name shows whole on its palette button (on two lines
// where one is too narrow), never cut, and the palette lies within the
// DESIGN page; the screenshot of each page is written to QV_SHOT_DIR when it
// is set.
void expectPaletteCaptionsWhole(TfrmMain& w, const QString& shotName) {
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  gPaletteFirst = 0;
  w.RefreshDevicePalette();
  for (int page = 0; page * kPaletteSlots < gOfferedTypeCount; ++page) {
    if (page > 0) w.btnCfgDeviceInc->click();
    QApplication::processEvents();
    for (int k = 0; k < kPaletteSlots && page * kPaletteSlots + k < gOfferedTypeCount; ++k) {
      QToolButton* button = static_cast<ToolGroup*>(w.designToolGroups().at(k))->button();
      const QString name = gTypeShortName[gOfferedTypes[page * kPaletteSlots + k]];
      const QString caption = button->text();
      // The lines joined again are the name: nothing left out, nothing cut.
      QString joined = caption;
      joined.replace(QStringLiteral("-\n"), QStringLiteral("-")).replace(u'\n', u' ');
      EXPECT_EQ(joined, name);
      EXPECT_LE(caption.count(u'\n'), 1) << name.toStdString();
      EXPECT_LE(button->sizeHint().width(), button->width()) << name.toStdString();
      EXPECT_LE(button->sizeHint().height(), button->height()) << name.toStdString();
      const QRect inPage(button->mapTo(w.tsCfgDesign, QPoint(0, 0)), button->size());
      EXPECT_TRUE(w.tsCfgDesign->rect().contains(inPage)) << name.toStdString();
      const QRect inPanel(button->mapTo(w.shaddDevice, QPoint(0, 0)), button->size());
      EXPECT_TRUE(w.shaddDevice->rect().contains(inPanel)) << name.toStdString();
    }
    if (!shots.isEmpty())
      w.pnldevices->grab().save(QString::fromLocal8Bit(shots) + u'/' + shotName +
                                QStringLiteral("_%1.png").arg(page));
  }
}

TEST_F(MapTools, PaletteCaptionsShowWhole) {
  expectPaletteCaptionsWhole(w(), QStringLiteral("palette"));
}

// In a font larger than the palette's buttons were drawn for (any font the
// machine has may be wider), the buttons grow to their captions, and the
// palette panel and the DESIGN page with them.
class MapToolsLargeFont : public MapTools {
 protected:
  void SetUp() override {
    QFont large = m_font;
    large.setPointSize(16);
    QApplication::setFont(large);
    MapTools::SetUp();
  }
  void TearDown() override {
    MapTools::TearDown();
    QApplication::setFont(m_font);
  }
  const QFont m_font = QApplication::font();
};

TEST_F(MapToolsLargeFont, PaletteCaptionsShowWhole) {
  EXPECT_GT(w().DesignPageWidth(), TfrmMain::kDesignPageWidth);
  EXPECT_EQ(w().pcCfg->width(), w().DesignPageWidth());
  expectPaletteCaptionsWhole(w(), QStringLiteral("palette_large"));
}

}  // namespace
