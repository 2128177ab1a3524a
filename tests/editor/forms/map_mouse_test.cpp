// The map's double click on each page, panning by drag, the zoom, the undo
// button and the link-clearing commands, driven with real mouse events.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "support/MapWindowSupport.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "design/DeviceTypes.h"
#include "editor/forms/ToolGroup.h"
#include "editor/forms/dlgEditDeviceU.h"
#include "editor/forms/dlgEditFloorU.h"
#include "editor/forms/dlgEditWallU.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "platform/ProgramTimer.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "project/forms/frmHelperSiteView.h"
#include "project/frmHelperSurveys.h"

namespace {

class MapMouse : public MapWindowTest {
 protected:
  void TearDown() override {
    setModalRunner({});
    MapWindowTest::TearDown();
  }
  // Records the class of every dialog shown and lets `act` answer it.
  template <typename Dialog>
  void answerDialog(std::function<void(Dialog&)> act) {
    setModalRunner([this, act](QDialog& d) {
      shown.append(QString::fromLatin1(d.metaObject()->className()));
      if (auto* dialog = qobject_cast<Dialog*>(&d)) act(*dialog);
    });
  }
  bool menuShown() {
    const bool visible = w().PopupMenu1->isVisible();
    w().PopupMenu1->hide();
    return visible;
  }
  void zoomTo(int position) {
    w().tbCfgZoom->setValue(position);
    w().tbCfgZoomChange(nullptr);
  }
  QStringList shown;
};

TEST_F(MapMouse, DoubleClickOpensTheEditorOfWhatLiesThere) {
  const int c = cfgId();
  AddDevice(c, 7, 400, 300);
  AddWall(c, 100, 500, 700, 500, 4, 12, QStringLiteral("old"));
  AddFloor(c, 800, 100, 1000, 300);
  const int ids[] = {gDevId[1]};
  SetDownloadFlags(ids, 1);
  ASSERT_EQ(gDevDownload[1], 1);

  answerDialog<TdlgEditDevice>([](TdlgEditDevice& d) {
    d.edtLoc->setText(QStringLiteral("Corridor"));
    d.btnOk->click();
  });
  doubleClick(400, 300);
  EXPECT_EQ(shown, QStringList{"TdlgEditDevice"});
  EXPECT_EQ(gDevLocation[1], QStringLiteral("Corridor"));
  EXPECT_EQ(gDevDownload[1], 1);  // the type stayed: the device keeps its download mark
  EXPECT_TRUE(w().btnDesignUndo->isEnabled());

  answerDialog<TdlgEditWall>([](TdlgEditWall& d) {
    d.edtAtt->setText(QStringLiteral("40"));
    d.btnOk->click();
  });
  doubleClick(300, 500);
  EXPECT_EQ(gWallAtten[0], 40);
  EXPECT_EQ(gWallType[0], 4);

  answerDialog<TdlgEditFloor>([](TdlgEditFloor& d) {
    d.edtHeight->setText(QStringLiteral("1.15"));
    d.edtNumber->setText(QStringLiteral("3"));
    d.btnOk->click();
  });
  doubleClick(800, 100);  // the floor's reference point
  EXPECT_EQ(gFloorHeight[0], 115);
  EXPECT_EQ(gFloorNumber[0], 3);

  // A cancelled editor changes nothing.
  answerDialog<TdlgEditFloor>([](TdlgEditFloor& d) {
    d.edtNumber->setText(QStringLiteral("5"));
    d.btnCancel->click();
  });
  doubleClick(800, 100);
  EXPECT_EQ(gFloorNumber[0], 3);

  shown.clear();
  doubleClick(600, 700);  // empty map: the context menu
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_TRUE(menuShown());
}

TEST_F(MapMouse, DoubleClickOnLinksAndSurveyLinesGoesToTheSurvey) {
  const int c = cfgId();
  AddDevice(c, 7, 400, 100);
  AddLink(c, gDevId[0], gDevId[1], kPrimaryLink, -1);
  const int area = w().sgAreas->cell(0, w().sgAreas->row()).toInt();
  AddLinkSurvey(area, QStringLiteral("1"), QStringLiteral("2"), -70, 80, QString(), 200,
                           600, 600, 600, 5, 0);
  AddLinkSurvey(area, QStringLiteral("1"), QStringLiteral("3"), -75, 70, QString(), 200,
                           700, 600, 700, 5, 0);
  LoadLinkSurveys(area);
  w().sgLocLinkQ->setRow(2);
  answerDialog<TdlgEditLocLinkQ>([](TdlgEditLocLinkQ& d) { d.btnCancel->click(); });
  doubleClick(400, 600);  // the first survey line: its record in the editor, no menu
  EXPECT_EQ(w().sgLocLinkQ->row(), 1);
  EXPECT_EQ(shown, QStringList{"TdlgEditLocLinkQ"});
  EXPECT_FALSE(menuShown());
  ui().answer(mrNo);
  doubleClick(250, 100);  // the design link: the offer of its survey record, no menu
  EXPECT_EQ(ui().texts(), QStringList{"Do you want to create a survey record from this link?"});
  EXPECT_FALSE(menuShown());
  w().cboDesignShowLinks->setChecked(false);
  w().cboDesignLocLinksQ->setChecked(false);
  doubleClick(250, 100);  // hidden links and survey lines: the menu
  EXPECT_TRUE(menuShown());
  doubleClick(400, 700);
  EXPECT_TRUE(menuShown());
}

TEST_F(MapMouse, DoubleClickWithAToolOnlyWithMove) {
  AddDevice(cfgId(), 7, 400, 300);
  answerDialog<TdlgEditDevice>([](TdlgEditDevice& d) { d.btnCancel->click(); });
  w().bgDesignNodes11->findChild<QToolButton*>()->click();  // Add wall
  doubleClick(400, 300);
  EXPECT_TRUE(shown.isEmpty());
  w().pnlDesignClick(nullptr);
  w().bgDesignNodes9->findChild<QToolButton*>()->click();  // Move
  doubleClick(400, 300);
  EXPECT_EQ(shown, QStringList{"TdlgEditDevice"});
  EXPECT_EQ(gDesignTool, kToolNone);  // the double click deselected it
}

TEST_F(MapMouse, DoubleClickOnTheOtherPages) {
  AddDevice(cfgId(), 7, 400, 300);
  AddLink(cfgId(), gDevId[0], gDevId[1], kPrimaryLink, -1);
  w().pcCfg->setActivePage(w().tsCfgCommissioning);
  // The device operations and the link measurement open their dialogs: closed.
  setModalRunner([this](QDialog& d) {
    shown.append(QString::fromLatin1(d.metaObject()->className()));
    d.close();
  });
  doubleClick(400, 300);  // a device: its operations, no menu
  EXPECT_EQ(shown.size(), 1);
  EXPECT_FALSE(menuShown());
  doubleClick(900, 700);
  EXPECT_TRUE(menuShown());
  w().btnPreComm->setEnabled(false);
  doubleClick(900, 700);
  EXPECT_FALSE(menuShown());

  w().pcCfg->setActivePage(w().tsCfgDiagnostic);
  cfgUSRLVL = 0;
  doubleClick(250, 200);  // a link at user level 0: the menu
  EXPECT_TRUE(menuShown());
  cfgUSRLVL = 1;
  doubleClick(250, 200);
  EXPECT_FALSE(menuShown());
  cfgUSRLVL = 0;
}

TEST_F(MapMouse, DraggingPansTheMap) {
  zoomTo(15);
  QScrollBar* h = w().sbCfg->horizontalScrollBar();
  QScrollBar* v = w().sbCfg->verticalScrollBar();
  h->setValue(300);
  v->setValue(300);
  press(600, 600);
  move(550, 605);
  EXPECT_EQ(h->value(), 350);
  EXPECT_EQ(v->value(), 300);
  EXPECT_EQ(QPoint(gDragX, gDragY), QPoint(600, 605));  // the anchor stays under the mouse
  w().tmrslide->start();  // the last step was less than 25 ms ago: nothing
  move(500, 540);
  EXPECT_EQ(h->value(), 350);
  w().tmrslideTimer();
  move(900, 600);  // more than 256 pixels: ignored
  EXPECT_EQ(h->value(), 350);
  w().tmrslideTimer();
  move(640, 640);  // right and down: the picture follows
  EXPECT_EQ(h->value(), 310);
  EXPECT_EQ(v->value(), 265);
  release(640, 640);
  EXPECT_EQ(gDragX, -1);

  w().tmrslideTimer();
  w().bgDesignNodes9->findChild<QToolButton*>()->click();  // a tool: no panning
  press(600, 600);
  move(500, 500);
  EXPECT_EQ(h->value(), 310);
  release(500, 500);
}

TEST_F(MapMouse, ZoomSetsTheScrollRanges) {
  zoomTo(15);
  EXPECT_EQ(w().pb->size(), QSize(2250, 1500));  // 1200 x 800 at 1.875
  zoomTo(8);
  EXPECT_EQ(w().pb->size(), QSize(1200, 800));
  // The keyboard moves the track bar without rescaling.
  w().tbCfgZoom->setFocus();
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
  QApplication::sendEvent(w().tbCfgZoom, &right);
  EXPECT_EQ(w().tbCfgZoom->value(), 9);
  EXPECT_EQ(w().pb->size(), QSize(1200, 800));

  setTag(w().imgCfgMap, 0);  // no picture: 4096 map pixels
  zoomTo(1);
  EXPECT_EQ(w().pb->size(), QSize(512, 512));
  EXPECT_EQ(MapScrollRange(false, 0, 0), QSize(512, 512));
}

TEST_F(MapMouse, ClearingTheLinks) {
  const int c = cfgId();
  AddDevice(c, 7, 300, 300);
  AddDevice(c, 8, 500, 300);
  AddLink(c, gDevId[0], gDevId[1], kPrimaryLink, -1);
  AddLink(c, gDevId[1], gDevId[2], kPrimaryLink, -1);
  ASSERT_EQ(gLinkCount, 2);
  w().btnCfgDelLinksNoRemClick(nullptr);  // asks nothing, keeps the indicator's link
  EXPECT_TRUE(ui().messages().isEmpty());
  ASSERT_EQ(gLinkCount, 1);
  EXPECT_EQ(gLinkChild[0], gDevId[2]);
  w().btnDesignUndo->click();
  EXPECT_EQ(gLinkCount, 2);

  ui().answer(mrNo);
  w().btnCfgDelLinksClick(nullptr);
  EXPECT_EQ(ui().texts(), QStringList{"Are you sure you want to delete all links?"});
  EXPECT_EQ(gLinkCount, 2);
  ui().answer(mrYes);
  w().btnCfgDelLinksClick(nullptr);
  EXPECT_EQ(gLinkCount, 0);
  ui().clear();
  w().btnCfgDelLinksClick(nullptr);  // no links: no question
  EXPECT_TRUE(ui().messages().isEmpty());
}

TEST_F(MapMouse, UndoButtonFollowsTheSnapshot) {
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());
  w().bgDesignNodes->button()->click();
  click(400, 300);
  ASSERT_EQ(gDeviceCount, 2);
  EXPECT_TRUE(w().btnDesignUndo->isEnabled());
  w().EnableDesignControls(false);
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());
  w().EnableDesignControls(true);
  EXPECT_TRUE(w().btnDesignUndo->isEnabled());
  w().btnDesignUndo->click();
  EXPECT_EQ(gDeviceCount, 1);
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());
  w().EnableDesignControls(true);  // nothing to undo: it stays off
  EXPECT_FALSE(w().btnDesignUndo->isEnabled());
}

TEST_F(MapMouse, ClickOnTheEmptyToolPanelDeselects) {
  w().bgDesignNodes11->findChild<QToolButton*>()->click();
  EXPECT_EQ(gDesignTool, kToolWall);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w().shdesignop, &press);
  EXPECT_EQ(gDesignTool, kToolNone);
  EXPECT_FALSE(static_cast<ToolGroup*>(w().bgDesignNodes11)->itemSelected());
}

}  // namespace
