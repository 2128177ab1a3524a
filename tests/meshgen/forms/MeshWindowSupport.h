#pragma once
// The main window with a project on its DESIGN page (see MapWindowSupport.h),
// a small design put in through the design operations, a scripted user of
// the modal dialogs, and the mesh tool started from the map's context menu.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "app/UiServices.h"
#include "design/DeviceTypes.h"
#include "support/MapWindowSupport.h"
#include "support/SiteWindow.h"
#include "meshgen/MeshGenGlobals.h"
#include "meshgen/forms/dlgChooseU.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"

class MeshWindowTest : public MapWindowTest {
 protected:
  void TearDown() override {
    EXPECT_TRUE(m_dialogs.done()) << "a scripted dialog was never shown";
    MapWindowTest::TearDown();
  }

  // 10 map pixels per metre; devices of a type at the points given.
  void design(std::initializer_list<QPoint> devices, int type = kTypePhoto) {
    SetMetricRuler(cfgId(), 100, 700, 200, 700, 1000);
    for (const QPoint& p : devices) AddDevice(cfgId(), type, p.x(), p.y());
    ui().clear();
  }
  // The ids of the design's devices, in design order.
  QList<int> ids() const {
    QList<int> out;
    for (int i = 0; i < gDeviceCount; ++i) out << gDevId[i];
    return out;
  }

  // The mesh tool as the user starts it: the map's context menu on the
  // DESIGN page, its entry for the tool.
  void startFromContextMenu() {
    gPopupX = gPopupY = 20;
    w().PopupMenu1Popup(w().pb);
    QAction* entry = nullptr;
    for (QAction* a : w().PopupMenu1->actions())
      if (a->objectName() == QLatin1String("btnCfgAutoLinks")) entry = a;
    ASSERT_NE(entry, nullptr) << "the map's context menu offers no mesh tool";
    w().PopupMenu1->hide();
    entry->trigger();
  }
  // The options dialog answered with "GENERATE MESH" after `more`.
  void generateWith(std::function<void(TdlgChoose&)> more = {}) {
    m_dialogs.then<TdlgChoose>([more](TdlgChoose& d) {
      if (more) more(d);
      d.btnGenerate1->click();
    });
  }

  DialogScript m_dialogs;
};
