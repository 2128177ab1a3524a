// The drawing backends of the CAD converter: DXF drawings written by another
// program's writer (layers, colours, blocks, text, layouts, units), SVG
// drawings with layers, and files that must be refused with a message.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <vector>

#include "CadTestSupport.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/DxfText.h"
#include "editor/cad/SvgDrawing.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kOrange(255, 127, 0);  // colour 30

// Draws a drawing into `rect` of a white picture of `size`.
QImage drawInto(const CadDocument& drawing, const QRect& rect, const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawing.draw(painter, rect, Qt::white);
  return image;
}

// A small hand-made DXF (old format) around the given group-code lines.
QByteArray dxf(const QByteArray& entities, const QByteArray& blocks = {}) {
  QByteArray out = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  out += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  return out;
}

QByteArray insertOf(const QByteArray& block) {
  return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n1\n20\n1\n";
}

QByteArray blockOf(const QByteArray& name, const QByteArray& entities) {
  return "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n" + entities +
         "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n";
}

QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

}  // namespace

TEST(CadDxf, FloorPlanLayersLayoutsAndExtents) {
  TestEnv env;
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  QStringList names;
  for (int i = 0; i < plan->layerCount(); ++i) names << plan->layer(i).name;
  EXPECT_EQ(names, QStringList({"0", "Defpoints", "WALLS", "PARTITIONS", "DOORS", "TEXT", "FURNITURE",
                                "HIDDEN_NOTES"}));
  EXPECT_TRUE(plan->layer(cadLayerIndex(*plan, "WALLS")).visible);
  EXPECT_FALSE(plan->layer(cadLayerIndex(*plan, "HIDDEN_NOTES")).visible);  // as the file stores it
  EXPECT_EQ(plan->layoutNames(), QStringList({"Model", "Layout1"}));
  EXPECT_EQ(plan->defaultLayoutIndex(), 0);
  EXPECT_EQ(plan->units(), CadUnits::Millimetres);
  EXPECT_EQ(plan->box(), QSizeF(10000, 6000));
  plan->setCurrentLayout(1);
  EXPECT_EQ(plan->box(), QSizeF(420, 297));  // the title frame of the paper layout
  plan->setCurrentLayout(7);                  // no such layout: kept
  EXPECT_EQ(plan->currentLayout(), 1);
}

// Each named paper layout draws the entities of its own block: the active
// one those the file keeps among its entities, another its *Paper_Space0 with
// the model seen through its viewports, each cut by its rectangle.
TEST(CadDxf, NamedPaperLayoutsDrawTheirOwnEntities) {
  TestEnv env;
  const auto drawing = openCadFixture("layouts.dxf");
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->layoutNames(), QStringList({"Model", "Ground floor", "First floor"}));
  EXPECT_EQ(drawing->box(), QSizeF(5000, 3000));
  struct Case {
    int layout;
    QSizeF box;
    // Points of the layout in millimetres, drawn at one pixel per millimetre.
    std::vector<QPointF> drawn, notDrawn;
  } cases[] = {
      // The circle's right side; not the other layout's diagonal.
      {1, {420, 297}, {{150, 150}}, {{148.5, 105}}},
      // The diagonal and the model's frame in the large viewport (112.5 to
      // 187.5 across); not the circle, nor the model's frame beyond the small
      // viewport (its top edge would cross y 95 from x -15 to 135).
      {2, {297, 210}, {{148.5, 105}, {112.5, 100}, {150, 127.5}}, {{50, 150}, {30, 95}, {90, 95}}},
  };
  for (const Case& c : cases) {
    drawing->setCurrentLayout(c.layout);
    EXPECT_EQ(drawing->currentLayout(), c.layout);
    EXPECT_EQ(drawing->box(), c.box) << c.layout;
    const QSize size = c.box.toSize();
    const QImage picture = drawInto(*drawing, QRect(QPoint(0, 0), size), size);
    const auto around = [&c](const QPointF& mm) {
      const QPoint px(qRound(mm.x()), qRound(c.box.height() - mm.y()));
      return QRect(px - QPoint(2, 2), px + QPoint(2, 2));
    };
    for (const QPointF& mm : c.drawn)
      EXPECT_GT(countInked(picture, around(mm)), 0) << c.layout << " " << mm.x() << "," << mm.y();
    for (const QPointF& mm : c.notDrawn)
      EXPECT_EQ(countInked(picture, around(mm)), 0) << c.layout << " " << mm.x() << "," << mm.y();
  }
}

// Layouts as a damaged or sparse file may state them: one whose block record
// is missing is left out, model space always comes first and once.
TEST(CadDxf, LayoutsWithoutTheirBlocksAreLeftOut) {
  TestEnv env;
  const QByteArray tables =
      "0\nSECTION\n2\nTABLES\n0\nBLOCK_RECORD\n5\n1F\n2\n*Paper_Space\n0\nENDSEC\n";
  const QByteArray layout = "0\nLAYOUT\n5\n30\n100\nAcDbPlotSettings\n1\nsetup\n330\n1F\n100\nAcDbLayout\n";
  const QByteArray objects = "0\nSECTION\n2\nOBJECTS\n" + layout + "1\nSheet A\n71\n2\n330\n1f\n" + layout +
                             "1\nLost\n71\n1\n330\n99\n" + layout + "1\nModel\n71\n0\n330\n77\n0\nENDSEC\n";
  const QByteArray lines = "0\nLINE\n67\n1\n10\n0\n20\n0\n11\n10\n21\n5\n0\nLINE\n10\n0\n20\n0\n11\n40\n21\n20\n";
  QByteArray file = dxf(lines);
  file.insert(0, tables);
  file.insert(file.lastIndexOf("0\nEOF"), objects);
  CadOpenResult opened = readDxfDrawing(file);
  ASSERT_TRUE(opened.document) << opened.error.toStdString();
  EXPECT_EQ(opened.document->layoutNames(), QStringList({"Model", "Sheet A"}));
  opened.document->setCurrentLayout(1);
  EXPECT_EQ(opened.document->box(), QSizeF(10, 5));
}

TEST(CadDxf, UnitsFromTheFile) {
  TestEnv env;
  const auto imperial = openCadFixture("imperial.dxf");
  ASSERT_TRUE(imperial);
  EXPECT_EQ(imperial->units(), CadUnits::Inches);
  EXPECT_EQ(imperial->box(), QSizeF(40, 20));
  EXPECT_EQ(imperial->layoutNames(), QStringList({"Model", "Layout1"}));  // an empty layout is offered too
  const auto r12 = openCadFixture("polylines_r12.dxf");  // no unit variables: millimetres
  ASSERT_TRUE(r12);
  EXPECT_EQ(r12->units(), CadUnits::Millimetres);
}

TEST(CadDxf, BulgeMakesTheHalfCircleOnTheRightSide) {
  TestEnv env;
  CadOpenResult opened = openCadDrawing(testData("cad/polylines_r12.dxf"));
  auto* drawing = dynamic_cast<DxfDrawing*>(opened.document.get());
  ASSERT_TRUE(drawing);
  ASSERT_EQ(drawing->m_model.paths.size(), 2u);
  // Bulge 1 from (10, 5) to (20, 5) turns counter-clockwise: below the chord.
  const QRectF arc = drawing->m_model.paths[1].boundingRect();
  EXPECT_NEAR(arc.left(), 10, 1e-6);
  EXPECT_NEAR(arc.right(), 20, 1e-6);
  EXPECT_NEAR(arc.top(), 0, 1e-6);
  EXPECT_NEAR(arc.bottom(), 5, 1e-6);
}

TEST(CadDxf, DrawsColoursByLayerAndBlockAndHidesLayers) {
  TestEnv env;
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  // 0.1 pixel per millimetre: the plan's y = 6000 is row 0, y = 0 row 600.
  const QRect rect(0, 0, 1000, 600);
  const QRect partition(610, 198, 380, 5);     // y = 4000, x 6100 .. 9900
  const QRect doorSwing(660, 318, 20, 20);     // the arc around (6707, 2707)
  const QRect deskEdge(110, 497, 100, 6);      // desk bottom edge at y = 1000
  const QRect officeText(200, 265, 200, 40);   // "OFFICE", 30 pixels high
  const QRect outerWall(100, 598, 800, 4);

  QImage image = drawInto(*plan, rect, {1010, 610});
  EXPECT_GT(countNear(image, partition, kRed, 0), 300);
  EXPECT_GT(countNear(image, doorSwing, kGreen, 0), 5);
  EXPECT_GT(countNear(image, deskEdge, kOrange, 2), 80);  // layer "0" in the block takes FURNITURE's colour
  EXPECT_GT(countNear(image, officeText, kBlue, 100), 20);
  EXPECT_GT(countNear(image, outerWall, Qt::black, 0), 700);

  plan->setLayerVisible(cadLayerIndex(*plan, "PARTITIONS"), false);
  plan->setLayerVisible(cadLayerIndex(*plan, "FURNITURE"), false);
  image = drawInto(*plan, rect, {1010, 610});
  EXPECT_EQ(countNear(image, partition, kRed, 100), 0);
  EXPECT_EQ(countNear(image, deskEdge, kOrange, 60), 0);
  EXPECT_GT(countNear(image, outerWall, Qt::black, 0), 700);  // other layers stay
}

TEST(CadDxf, ForegroundColourFollowsTheBackground) {
  TestEnv env;
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  QImage image(1010, 610, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  plan->draw(painter, QRect(0, 0, 1000, 600), Qt::black);
  painter.end();
  EXPECT_GT(countNear(image, QRect(100, 598, 800, 4), Qt::white, 0), 700);  // walls are colour 7
}

TEST(CadDxf, SplinesHatchesEllipsesAndMultiLineText) {
  TestEnv env;
  CadOpenResult opened = openCadDrawing(testData("cad/curves.dxf"));
  auto* drawing = dynamic_cast<DxfDrawing*>(opened.document.get());
  ASSERT_TRUE(drawing) << opened.error.toStdString();
  EXPECT_EQ(drawing->box(), QSizeF(1000, 500));
  const DxfSpace& model = drawing->m_model;
  // A clamped spline starts and ends on its end control points and stays
  // inside their hull.
  const QPainterPath& spline = model.paths[1];
  EXPECT_EQ(spline.pointAtPercent(0), QPointF(50, 50));
  EXPECT_EQ(spline.pointAtPercent(1), QPointF(450, 50));
  EXPECT_LT(spline.boundingRect().bottom(), 250);
  EXPECT_GT(spline.boundingRect().bottom(), 120);
  const QRectF ellipse = model.paths[2].boundingRect();
  EXPECT_NEAR(ellipse.left(), 600, 0.5);
  EXPECT_NEAR(ellipse.right(), 900, 0.5);
  EXPECT_NEAR(ellipse.top(), 50, 0.5);
  EXPECT_NEAR(ellipse.bottom(), 200, 0.5);
  ASSERT_EQ(model.texts.size(), 1u);
  EXPECT_EQ(model.texts[0].text, "Plant\nroom");
  EXPECT_EQ(model.texts[0].vAlign, 3);  // attached at its top left

  // One pixel per millimetre: y = 500 is row 0.
  const QImage image = drawInto(*drawing, QRect(0, 0, 1000, 500), {1010, 510});
  EXPECT_EQ(image.pixelColor(150, 150), kBlue);   // inside the solid square
  EXPECT_EQ(image.pixelColor(400, 100), kBlue);   // inside the solid half disc
  EXPECT_EQ(image.pixelColor(400, 160), Qt::white);  // below its straight edge
  EXPECT_EQ(image.pixelColor(480, 60), Qt::white);   // outside its arc
  EXPECT_GT(countNear(image, QRect(40, 440, 420, 20), kRed, 0), 10);  // the spline's ends
  // The dimension line at y = 330, drawn from its block in the colour of its layer.
  EXPECT_GT(countNear(image, QRect(620, 168, 260, 5), QColor(255, 0, 255), 0), 200);
  drawing->setLayerVisible(cadLayerIndex(*drawing, "DIMS"), false);
  const QImage hidden = drawInto(*drawing, QRect(0, 0, 1000, 500), {1010, 510});
  EXPECT_EQ(countNear(hidden, QRect(580, 100, 340, 120), QColor(255, 0, 255), 60), 0);
}

TEST(CadDxf, TextCodes) {
  EXPECT_EQ(dxfText("%%c50 %%d %%p1 %%uunder%%u 100%%%"), QString::fromUtf8("⌀50 ° ±1 under 100%"));
  EXPECT_EQ(dxfText("Caf\\U+00E9"), QString::fromUtf8("Café"));
  EXPECT_EQ(dxfText("K\xFC"
                    "che"),
            QString::fromUtf8("Küche"));  // an old file's Windows-1252
  EXPECT_EQ(dxfText("K\xC3\xBC"
                    "che"),
            QString::fromUtf8("Küche"));
  EXPECT_EQ(dxfPlainMText("{\\fArial|b1;Meeting}\\PRoom \\S1^2;\\~A\\\\B"), "Meeting\nRoom 1/2 A\\B");
}

TEST(CadDxf, RefusesWhatIsNotAReadableDrawing) {
  TestEnv env;
  QTemporaryDir dir;
  const QByteArray plan = [] {
    QFile f(testData("cad/floorplan.dxf"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"words.dxf", "hello world\nthis is not a drawing\n", "not a DXF drawing"},
      {"empty.dxf", "", "not a DXF drawing"},
      {"noise.dxf", QByteArray(3000, '\x93'), "not a DXF drawing"},
      {"cut.dxf", plan.left(plan.size() / 2), "incomplete"},
      {"binary.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\1'), "Binary DXF"},
      {"damaged.dxf", "0\nSECTION\n2\nENTITIES\nxx\nLINE\n0\nENDSEC\n0\nEOF\n", "damaged near line 5"},
      // A block that inserts itself, directly or round a chain of blocks.
      {"self.dxf", dxf(insertOf("LOOP"), blockOf("LOOP", insertOf("LOOP"))),
       "damaged: block \"LOOP\" inserts itself"},
      {"chain.dxf",
       dxf(insertOf("A"), blockOf("A", insertOf("B")) + blockOf("B", insertOf("C") + insertOf("B2")) +
                              blockOf("B2", {}) + blockOf("C", insertOf("A"))),
       "inserts itself"},
      {"plan.dwg", "AC1032", "not supported: DWG"},
      {"plot.cgm", "BEGMF 'plan'; LINE 0 0 10 10;", "cut off"},
      {"words.plt", "hello world", "not an HP-GL plot"},
      {"label.plt", "IN;SP1;PU0,0;LBhalf a label", "cut off"},
      {"notes.txt", "just some notes", "not a drawing the converter can read"},
      {"broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><g></svg>", "not an SVG drawing"},
      {"html.svg", "<html><body>no</body></html>", "not an SVG drawing"},
  };
  for (const Case& c : cases) {
    const QString path = writeTemp(dir, c.name, c.bytes);
    const CadOpenResult r = openCadDrawing(path);
    EXPECT_FALSE(r.document) << c.name;
    EXPECT_TRUE(r.error.contains(c.says)) << c.name << ": " << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(path)) << c.name;
  }
  const CadOpenResult missing = openCadDrawing(dir.filePath("missing.dxf"));
  EXPECT_FALSE(missing.document);
  EXPECT_TRUE(missing.error.startsWith("The CAD file cannot be opened:"));
}

// A block that several others insert, along more than one path, is no
// block inserting itself: the drawing opens.
TEST(CadDxf, BlocksSharedAlongSeveralPathsOpen) {
  TestEnv env;
  const CadOpenResult r = readDxfDrawing(
      dxf(insertOf("A") + insertOf("C"),
          blockOf("A", insertOf("B") + insertOf("C")) + blockOf("B", insertOf("C")) +
              blockOf("C", {})));
  ASSERT_TRUE(r.document) << r.error.toStdString();
  EXPECT_EQ(r.document->box(), QSizeF(3, 3));
}

TEST(CadDxf, DxfContentUnderAnotherNameOpens) {
  TestEnv env;
  QTemporaryDir dir;
  const QString path = writeTemp(dir, "drawing.cad", dxf("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n5\n"));
  const CadOpenResult r = openCadDrawing(path);
  ASSERT_TRUE(r.document) << r.error.toStdString();
  EXPECT_EQ(r.document->box(), QSizeF(10, 5));
}

TEST(CadDxf, WindowsLineEndsReadTheSame) {
  TestEnv env;
  QFile f(testData("cad/floorplan.dxf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray bytes = f.readAll();
  bytes.replace("\r\n", "\n").replace("\n", "\r\n");
  const CadOpenResult r = readDxfDrawing(bytes);
  ASSERT_TRUE(r.document) << r.error.toStdString();
  EXPECT_EQ(r.document->box(), QSizeF(10000, 6000));
  EXPECT_EQ(r.document->layerCount(), 8);
  EXPECT_EQ(r.document->layer(7).name, "HIDDEN_NOTES");
}

TEST(CadDxf, DamagedCountsAndNumbersNeitherExhaustNorCrash) {
  TestEnv env;
  // Counts that promise half a billion vertices or two billion knots; a
  // block placed 900 million times; coordinates that are not numbers or huge.
  const QByteArray lw = "0\nLWPOLYLINE\n8\n0\n90\n500000000\n70\n0\n10\n1\n20\n1\n10\n2\n20\n2\n";
  const QByteArray spline = "0\nSPLINE\n8\n0\n71\n3\n72\n2000000000\n73\n2000000000\n74\n-7\n";
  const QByteArray self = "0\nBLOCK\n8\n0\n2\nLOOP\n70\n0\n10\n0\n20\n0\n"
                          "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n";
  const QByteArray insert = "0\nINSERT\n8\n0\n2\nLOOP\n10\n0\n20\n0\n70\n30000\n71\n30000\n44\n1\n45\n1\n";
  const QByteArray odd = "0\nLINE\n8\n0\n10\nnan\n20\n0\n11\n1\n21\n1\n0\nLINE\n8\n0\n10\n1e308\n20\n-1e308\n11\n1\n21\n1\n";
  QElapsedTimer timer;
  timer.start();
  const CadOpenResult r = readDxfDrawing(dxf(lw + spline + insert + odd, self));
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const QSizeF box = r.document->box();
  EXPECT_TRUE(std::isfinite(box.width()) && std::isfinite(box.height()));
  QImage image(500, 500, QImage::Format_RGB32);
  QPainter painter(&image);
  r.document->draw(painter, QRect(0, 0, 500, 500), Qt::white);
  painter.end();
  EXPECT_LT(timer.elapsed(), 30000);
}

TEST(CadSvg, LayersUnitsAndDrawing) {
  TestEnv env;
  const auto plan = openCadFixture("plan.svg");
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->units(), CadUnits::Millimetres);
  EXPECT_EQ(plan->box(), QSizeF(200, 100));
  ASSERT_EQ(plan->layerCount(), 3);
  EXPECT_EQ(plan->layer(0).name, "Walls");
  EXPECT_EQ(plan->layer(2).name, "Notes");
  EXPECT_FALSE(plan->layer(2).visible);  // stored hidden
  EXPECT_EQ(plan->layoutNames(), QStringList({"Model"}));

  // 4 pixels per millimetre.
  const QRect rect(0, 0, 800, 400);
  const QRect notes(560, 110, 160, 160);     // the red diagonal (130,20)-(190,80)
  const QRect circle(170, 190, 20, 20);      // left edge of the blue circle at (45, 50)
  QImage image = drawInto(*plan, rect, {810, 410});
  EXPECT_EQ(countNear(image, notes, kRed, 80), 0);
  EXPECT_GT(countNear(image, circle, kBlue, 80), 10);

  plan->setLayerVisible(2, true);
  plan->setLayerVisible(1, false);
  image = drawInto(*plan, rect, {810, 410});
  EXPECT_GT(countNear(image, notes, kRed, 80), 100);
  EXPECT_EQ(countNear(image, circle, kBlue, 80), 0);
  EXPECT_GT(countInked(image, QRect(10, 10, 780, 20)), 500);  // the walls' top edge at y = 5 mm
}

// The renderer walks groups and references by recursion: a file that nests
// them deeper than any drawing does (a long chain of references, each
// drawing the one before; groups inside groups) is refused with a message
// before it is drawn. A chain as deep as the limit opens and draws.
TEST(CadSvg, DrawingsNestedBeyondTheLimitAreRefused) {
  TestEnv env;
  const auto useChain = [](int links) {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                     " width='100' height='50'><rect id='u0' x='0' y='0' width='10' height='50' fill='#f00'/>";
    for (int i = 1; i <= links; ++i)
      svg += "<use id='u" + QByteArray::number(i) + "' xlink:href='#u" + QByteArray::number(i - 1) + "'/>";
    return svg + "</svg>";
  };
  const auto nestedGroups = [](int levels) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>" + QByteArray("<g>").repeated(levels) +
           "<rect width='10' height='50' fill='#f00'/>" + QByteArray("</g>").repeated(levels) + "</svg>";
  };
  // Groups inside groups that the references repeat, and references that
  // point at what comes later in the file.
  const auto mixed = [](int links, int levels) {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                     " width='100' height='50'>";
    for (int i = links; i >= 1; --i)
      svg += "<g id='m" + QByteArray::number(i) + "'>" + QByteArray("<g>").repeated(levels) + "<use href='#m" +
             QByteArray::number(i - 1) + "'/>" + QByteArray("</g>").repeated(levels) + "</g>";
    return svg + "<rect id='m0' width='10' height='50' fill='#f00'/></svg>";
  };
  struct Case {
    const char* name;
    QByteArray bytes;
    bool opens;
  } cases[] = {
      {"a chain of 100,000 references", useChain(100'000), false},
      {"100,000 groups inside each other", nestedGroups(100'000), false},
      {"references through nested groups", mixed(100, 20), false},
      {"a chain of 1,000 references", useChain(1'000), true},
      {"1,000 groups inside each other", nestedGroups(1'000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CadOpenResult r = SvgDrawing::read(c.bytes);
    if (!c.opens) {
      EXPECT_EQ(r.error.toStdString(), "The drawing nests its elements more than 1024 levels deep.");
      // Drawn as the program would draw what it opened.
      if (r.document) drawInto(*r.document, QRect(0, 0, 200, 100), {200, 100});
      EXPECT_FALSE(r.document);
      continue;
    }
    ASSERT_TRUE(r.document) << r.error.toStdString();
    const QImage image = drawInto(*r.document, QRect(0, 0, 200, 100), {200, 100});
    EXPECT_GT(countNear(image, QRect(0, 0, 20, 100), kRed, 0), 1000);
  }
}

TEST(CadSvg, LayerTagsAreRewrittenWithoutBreakingTheFile) {
  TestEnv env;
  QTemporaryDir dir;
  const QString path = writeTemp(dir, "tags.svg",
                                 "<?xml version='1.0'?>\n<!-- a > b -->\n"
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
                                 "<g id='empty'/>"
                                 "<g id='lines' style='stroke:#00f' display='none'>"
                                 "<line x1='0' y1='25' x2='100' y2='25' stroke-width='4'/></g>"
                                 "<rect x='40' y='0' width='20' height='50' fill='#f00'/>"
                                 "<g style='display:inline' display='none'/>"
                                 "</svg>");
  const CadOpenResult r = openCadDrawing(path);
  ASSERT_TRUE(r.document) << r.error.toStdString();
  CadDocument& svg = *r.document;
  ASSERT_EQ(svg.layerCount(), 3);
  EXPECT_TRUE(svg.layer(2).visible);  // the style's display wins over the attribute
  EXPECT_EQ(svg.layer(0).name, "empty");
  EXPECT_FALSE(svg.layer(1).visible);  // stored off
  EXPECT_NEAR(svg.box().width(), 100 * 25.4 / 96, 1e-9);  // CSS pixels
  const QRect rect(0, 0, 200, 100);
  QImage image = drawInto(svg, rect, {200, 100});
  EXPECT_EQ(countNear(image, QRect(0, 40, 60, 20), kBlue, 60), 0);
  EXPECT_GT(countNear(image, QRect(85, 0, 30, 100), kRed, 0), 1000);  // content outside the layers stays
  svg.setLayerVisible(1, true);
  svg.setLayerVisible(0, false);
  image = drawInto(svg, rect, {200, 100});
  EXPECT_GT(countNear(image, QRect(0, 40, 60, 20), kBlue, 60), 200);
}
