// View maths of the CAD converter: zoom list, units per pixel, the view and
// fit rectangles, zoom and pan, the scroll drag and the default file name.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/Settings.h"
#include "app/TranslationTable.h"
#include "editor/cad/CadRender.h"
#include "editor/cad/CadView.h"
#include "support/TestEnv.h"

TEST(CadView, ZoomList) {
  const QStringList items = cadScaleItems();
  ASSERT_EQ(items.size(), 60);
  EXPECT_EQ(items.first(), "10%");
  EXPECT_EQ(items[kCadScaleDefaultIndex], "100%");
  EXPECT_EQ(items[49], "500%");
  EXPECT_EQ(items.mid(50), QStringList({"600%", "700%", "800%", "900%", "1000%", "1500%", "2000%", "3000%",
                                         "4000%", "5000%"}));
  EXPECT_DOUBLE_EQ(cadZoomFromItem("150%"), 1.5);
  EXPECT_DOUBLE_EQ(cadZoomFromItem("5000%"), 50.0);
  EXPECT_DOUBLE_EQ(cadZoomFromItem("x%"), 0.0);
  EXPECT_DOUBLE_EQ(cadZoomFromItem(""), 0.0);
}

TEST(CadView, UnitsPerPixel) {
  struct Case {
    CadUnits units;
    double mm;
    int pixels;
    double expected;
  } cases[] = {
      {CadUnits::Millimetres, 400.0, 1600, 0.25},
      {CadUnits::Inches, 400.0, 1600, 0.25 / 25.4},
      {CadUnits::Millimetres, 0.0, 1600, 25.4 / 96},  // a screen without a physical size
      {CadUnits::Inches, 510.0, 0, 1.0 / 96},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(cadUnitsPerPixel(c.units, c.mm, c.pixels), c.expected);
}

TEST(CadView, ViewRectFollowsZoomPanAndAspect) {
  // 10 m x 6 m in millimetres on a screen of 0.25 mm per pixel.
  const QSizeF plan(10000, 6000);
  EXPECT_EQ(cadViewRect({0, 0}, plan, 0.25, 1.0), QRect(0, 0, 40000, 24000));  // physical size at 100 %
  EXPECT_EQ(cadViewRect({0, 0}, plan, 0.25, 0.1), QRect(0, 0, 4000, 2400));
  EXPECT_EQ(cadViewRect({100, -50}, plan, 0.25, 0.1), QRect(100, -50, 4000, 2400));
  // Width and height are truncated: 333.33.. then 333 / 3 * 1.
  EXPECT_EQ(cadViewRect({0, 0}, QSizeF(100, 100 / 3.0), 0.3, 1.0), QRect(0, 0, 333, 111));
  EXPECT_TRUE(cadViewRect({0, 0}, QSizeF(0, 0), 0.25, 1.0).isNull());
  // Absurd extents stay inside int.
  const QRect huge = cadViewRect({0, 0}, QSizeF(1e300, 1), 0.25, 50.0);
  EXPECT_GT(huge.width(), 0);
}

TEST(CadView, FitRectKeepsAspect) {
  EXPECT_EQ(cadFitRect({800, 600}, {100, 50}), QRect(0, 0, 800, 400));  // wider than the box
  EXPECT_EQ(cadFitRect({800, 600}, {50, 100}), QRect(0, 0, 300, 600));  // taller
  EXPECT_TRUE(cadFitRect({800, 600}, {0, 100}).isNull());
}

TEST(CadView, ZoomScalesPanOffsets) {
  CadViewState view;
  view.panPress({10, 10});
  view.panMove({13, 7});
  EXPECT_EQ(view.panOffset(), QPoint(3, -3));
  view.applyZoom(2.0);  // 100 % -> 200 % doubles the offsets
  EXPECT_EQ(view.panOffset(), QPoint(6, -6));
  view.applyZoom(1.5);  // 6 * 0.75 = 4.5 and -4.5 truncate towards zero
  EXPECT_EQ(view.panOffset(), QPoint(4, -4));
  EXPECT_DOUBLE_EQ(view.zoom(), 1.5);
  EXPECT_DOUBLE_EQ(view.previousZoom(), 1.5);
  view.autoCentre();
  EXPECT_EQ(view.panOffset(), QPoint(0, 0));
  // A later pan starts from the centred offset.
  view.panPress({50, 50});
  view.panMove({60, 45});
  EXPECT_EQ(view.panOffset(), QPoint(10, -5));
}

TEST(CadView, ScrollDragSteps) {
  CadViewState view;
  EXPECT_EQ(view.dragMove({100, 100}), QPoint());  // no press recorded
  view.dragPress({100, 100});
  view.dragPress({500, 500});  // a recorded point stays
  EXPECT_EQ(view.dragPoint(), QPoint(100, 100));
  EXPECT_EQ(view.dragMove({108, 92}), QPoint());  // within 8 pixels
  EXPECT_EQ(view.dragPoint(), QPoint(100, 100));
  EXPECT_EQ(view.dragMove({109, 100}), QPoint(48, 0));
  EXPECT_EQ(view.dragPoint(), QPoint(109, 100));
  EXPECT_EQ(view.dragMove({100, 120}), QPoint(-48, 48));
  EXPECT_EQ(view.dragMove({100, 100}), QPoint(0, -48));
  view.dragRelease();
  EXPECT_EQ(view.dragPoint(), QPoint(-1, -1));
}

TEST(CadView, LayoutNamesHoldAtMost100Characters) {
  const QString hundred(100, u'L');
  EXPECT_EQ(cadLayoutName(hundred), hundred);
  EXPECT_EQ(cadLayoutName(hundred + "XYZ"), hundred);
  EXPECT_EQ(cadLayoutName("Model"), "Model");
}

TEST(CadView, DefaultJpgName) {
  TestEnv env;
  env.helper();
  const QDateTime when(QDate(2024, 3, 15), QTime(14, 5, 9));
  EXPECT_EQ(cadDefaultJpgName(when, u'/', u':'), "Unknown_20240315_140509.jpg");
  EXPECT_EQ(cadDefaultJpgName(when, u'.', u'.'), "Unknown_20240315_140509.jpg");
  EXPECT_EQ(cadDefaultJpgName(when, u'-', u':'), "Unknown_2024-03-15_140509.jpg");
  EXPECT_TRUE(QRegularExpression("^Unknown_\\d{8}_\\d{6}\\.jpg$").match(cadDefaultJpgName(when)).hasMatch());

  TranslationTable table;
  table.loadLines({"00*Unknown_|", "03*Sconosciuto_|", "00*yyyy/mm/dd hh:nn:ss|", "03*dd/mm/yyyy hh:nn:ss|"});
  env.helper().setTranslationTable(table);
  cfgLANG = 3;
  EXPECT_EQ(cadDefaultJpgName(when, u'/', u':'), "Sconosciuto_15032024_140509.jpg");
}
