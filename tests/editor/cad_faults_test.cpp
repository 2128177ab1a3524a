// DXF drawings that once hung the converter, lost content or read undefined
// values, and drawings whose cost must stay bounded: each case is the
// smallest file that shows it.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

#include "CadTestSupport.h"
#include "editor/cad/CadRender.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/DxfGeometry.h"
#include "editor/cad/DxfPairs.h"

namespace {

QByteArray dxf(const QByteArray& entities, const QByteArray& blocks = {}) {
  QByteArray out = "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
  out += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
  return out;
}

QByteArray ellipse(const char* start, const char* end) {
  return QByteArray("0\nELLIPSE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n40\n0.5\n41\n") + start + "\n42\n" + end + "\n";
}

// A solid hatch whose one loop is a single elliptic edge; `direction` is the
// edge's group 73 line pair, or nothing.
QByteArray hatchWithEllipseEdge(const char* start, const char* end, const QByteArray& direction) {
  return QByteArray("0\nHATCH\n8\n0\n62\n5\n10\n0\n20\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n1\n72\n3\n") +
         "10\n0\n20\n0\n11\n100\n21\n0\n40\n0.5\n50\n" + start + "\n51\n" + end + "\n" + direction +
         "97\n0\n75\n0\n76\n1\n98\n0\n";
}

QImage render(const CadDocument& drawing, const QRect& target, bool* complete = nullptr) {
  QImage image(target.right() + 11, target.bottom() + 11, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const bool whole = drawing.draw(painter, target, Qt::white);
  if (complete) *complete = whole;
  return image;
}

}  // namespace

// Parameters of any size come into one turn; what is not finite is refused.
TEST(CadFaults, EllipseParametersOfAnySizeEnd) {
  struct Case {
    const char* start;
    const char* end;
    bool drawn;
  } cases[] = {
      {"1e20", "0", true},   {"0", "1e20", true},   {"-1e300", "1e300", true}, {"1e308", "-1e308", true},
      {"1e400", "0", false}, {"0", "-1e999", false}, {"nan", "1", false},       {"0", "6.283185307179586", true},
  };
  TestEnv env;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.end);
    const CadOpenResult r = readDxfDrawing(dxf(ellipse(c.start, c.end)));
    ASSERT_TRUE(r.document) << r.error.toStdString();
    const auto* drawing = static_cast<const DxfDrawing*>(r.document.get());
    ASSERT_EQ(drawing->m_model.paths.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const QPainterPath& path = drawing->m_model.paths[0];
    EXPECT_LE(path.elementCount(), 97);
    const QRectF box = path.boundingRect();
    EXPECT_TRUE(QRectF(-100.5, -50.5, 201, 101).contains(box)) << box.width() << " x " << box.height();
  }
  // The same through the function, for the hatch edges that use it.
  const std::vector<QPointF> points = ellipsePoints({0, 0}, {10, 0}, 1, 1e20, 0);
  EXPECT_GE(points.size(), 5u);
  EXPECT_LE(points.size(), 97u);
  for (const QPointF& p : points) EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
  EXPECT_TRUE(ellipsePoints({0, 0}, {10, 0}, 1, INFINITY, 0).empty());
  EXPECT_EQ(ellipsePoints({0, 0}, {10, 0}, 1, 0, 2 * M_PI).size(), 97u);  // a full turn stays full
}

TEST(CadFaults, HatchEllipseEdgesOfAnySizeEndAndWithoutDirectionAreCounterClockwise) {
  TestEnv env;
  // A full ellipse edge without group 73: counter-clockwise, the format's
  // default; filled, its middle is coloured.
  for (const QByteArray& direction : {QByteArray(), QByteArray("73\n1\n")}) {
    const CadOpenResult r = readDxfDrawing(dxf(hatchWithEllipseEdge("0", "360", direction)));
    ASSERT_TRUE(r.document) << r.error.toStdString();
    EXPECT_EQ(r.document->box(), QSizeF(200, 100));
    const QImage image = render(*r.document, QRect(0, 0, 200, 100));
    EXPECT_EQ(image.pixelColor(100, 50), QColor(0, 0, 255)) << direction.constData();
    EXPECT_EQ(image.pixelColor(100, 5), QColor(0, 0, 255));  // near the top of the ellipse
  }
  // Half an ellipse, upper half when counter-clockwise from 0 to 180 degrees.
  const CadOpenResult half = readDxfDrawing(dxf(hatchWithEllipseEdge("0", "180", {})));
  ASSERT_TRUE(half.document);
  EXPECT_EQ(half.document->box(), QSizeF(200, 50));
  // Huge edge parameters end, like the entity's.
  const CadOpenResult huge = readDxfDrawing(dxf(hatchWithEllipseEdge("1e20", "0", {}) + ellipse("1", "2")));
  ASSERT_TRUE(huge.document) << huge.error.toStdString();
}

// A reference inside a block to a block defined later, with more blocks
// after it (the block list grows many times while the file is read): its
// content is drawn.
TEST(CadFaults, ReferencesInsideBlocksFindBlocksDefinedLater) {
  TestEnv env;
  QByteArray blocks = "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0\n20\n0\n"
                      "0\nINSERT\n8\n0\n2\nINNER\n10\n0\n20\n0\n0\nENDBLK\n8\n0\n"
                      "0\nBLOCK\n8\n0\n2\nINNER\n70\n0\n10\n0\n20\n0\n"
                      "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n200\n21\n100\n0\nENDBLK\n8\n0\n";
  for (int b = 0; b < 40; ++b)
    blocks += "0\nBLOCK\n8\n0\n2\nB" + QByteArray::number(b) + "\n70\n0\n10\n0\n20\n0\n"
              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n";
  const CadOpenResult r = readDxfDrawing(dxf("0\nINSERT\n8\n0\n2\nOUTER\n10\n0\n20\n0\n", blocks));
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const auto* drawing = static_cast<const DxfDrawing*>(r.document.get());
  ASSERT_EQ(drawing->m_blocks.size(), 42u);
  ASSERT_EQ(drawing->m_blocks[0].inserts.size(), 1u);
  EXPECT_EQ(drawing->m_blocks[0].inserts[0].block, 1);
  EXPECT_EQ(drawing->box(), QSizeF(200, 100));
  const QImage image = render(*drawing, QRect(0, 0, 200, 100));
  EXPECT_GT(countNear(image, QRect(0, 0, 210, 110), QColor(255, 0, 0), 0), 150);
}

// A chain of blocks nested as deep as a file can make them (each inserts
// the next at half its size): it opens with the extents of the whole chain
// and draws its first levels; deeper levels are left out of the picture.
TEST(CadFaults, BlocksNestedInALongChainOpenAndDraw) {
  TestEnv env;
  constexpr int kBlocks = 100'000;
  QByteArray blocks;
  blocks.reserve(kBlocks * 120);
  for (int b = 0; b < kBlocks; ++b) {
    blocks += "0\nBLOCK\n8\n0\n2\nB" + QByteArray::number(b) + "\n70\n0\n10\n0\n20\n0\n"
              "0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n11\n100\n21\n100\n";
    if (b + 1 < kBlocks)
      blocks += "0\nINSERT\n8\n0\n2\nB" + QByteArray::number(b + 1) + "\n10\n100\n20\n0\n41\n0.5\n42\n0.5\n";
    blocks += "0\nENDBLK\n8\n0\n";
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("chain.dxf");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dxf("0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n", blocks));
  }
  const CadOpenResult r = openDxfDrawing(path);
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const auto* drawing = static_cast<const DxfDrawing*>(r.document.get());
  ASSERT_EQ(drawing->m_blocks.size(), static_cast<size_t>(kBlocks));
  // 100 + 50 + 25 + ... wide, 100 high.
  EXPECT_NEAR(drawing->box().width(), 200, 1e-6);
  EXPECT_NEAR(drawing->box().height(), 100, 1e-6);
  const QImage image = render(*drawing, QRect(0, 0, 400, 200));
  EXPECT_GT(countNear(image, QRect(0, 0, 200, 210), QColor(255, 0, 0), 0), 150);  // the outer block
  EXPECT_GT(countNear(image, QRect(200, 0, 100, 210), QColor(255, 0, 0), 0), 50);  // the next one
}

// Nested arrays of text and text thousands of pixels high are bounded by
// what they cost: the picture is refused with the limit in the message, or
// drawn, within seconds; a plain drawing is drawn whole.
TEST(CadFaults, DrawingWorkIsBoundedByItsCost) {
  TestEnv env;
  const QByteArray text = "0\nBLOCK\n8\n0\n2\nT\n70\n0\n10\n0\n20\n0\n"
                          "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nABCDEFGHIJ\n0\nENDBLK\n8\n0\n"
                          "0\nBLOCK\n8\n0\n2\nROW\n70\n0\n10\n0\n20\n0\n"
                          "0\nINSERT\n8\n0\n2\nT\n10\n0\n20\n0\n70\n100\n71\n100\n44\n10\n45\n2\n0\nENDBLK\n8\n0\n";
  const QByteArray arrays = "0\nINSERT\n8\n0\n2\nROW\n10\n0\n20\n0\n70\n100\n71\n100\n44\n1000\n45\n200\n";
  // Twenty wide letters, a hundred copies of them in one place.
  const QByteArray big = "0\nBLOCK\n8\n0\n2\nBIG\n70\n0\n10\n0\n20\n0\n"
                         "0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n10\n1\nWWWWWWWWWWWWWWWWWWWW\n0\nENDBLK\n8\n0\n";
  const QByteArray copies = "0\nINSERT\n8\n0\n2\nBIG\n10\n0\n20\n0\n70\n100\n44\n0\n";
  struct Case {
    const char* name;
    QByteArray bytes;
    double pixelsPerUnit;
  } cases[] = {
      {"nested arrays of text", dxf(arrays, text), 0.04},   // the whole drawing in 4000 pixels
      {"text thousands of pixels high", dxf(copies, big), 300},  // letters 3000 pixels high
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.bytes.size(), 2048);
    QElapsedTimer timer;
    timer.start();
    const CadOpenResult r = readDxfDrawing(c.bytes);
    ASSERT_TRUE(r.document) << r.error.toStdString();
    // Saved through the converter: refused with the limit in the message.
    CadViewState view;
    const CadSaveResult saved =
        SaveDrawingAsJpeg(r.document.get(), view, 1 / c.pixelsPerUnit, Qt::white, dir.filePath("x.jpg"));
    EXPECT_FALSE(saved.saved);
    EXPECT_TRUE(saved.error.contains("too large to convert at this scale")) << saved.error.toStdString();
    EXPECT_TRUE(saved.error.contains(QString::number(kCadDrawWorkLimit / 1'000'000) + " million"));
    EXPECT_LT(timer.elapsed(), 30000);  // minutes before; seconds now
  }
  // A plan draws whole.
  const auto plan = openCadFixture("floorplan.dxf");
  ASSERT_TRUE(plan);
  bool complete = false;
  render(*plan, QRect(0, 0, 1000, 600), &complete);
  EXPECT_TRUE(complete);
}

// Numbers as files write them, and what is none: never an exception, never
// the locale's separator.
TEST(CadFaults, NumbersOfTheFileReadAsWrittenOrNotAtAll) {
  struct RealCase {
    const char* text;
    double value;  // NaN: not a number
  } reals[] = {{"12.5", 12.5}, {"+3", 3},    {"-0.25", -0.25}, {"1e3", 1000},  {".5", 0.5},
               {"1e-400", 0},  {"12,5", NAN}, {"", NAN},        {"abc", NAN}, {"1.5x", NAN}};
  for (const RealCase& c : reals) {
    const double v = dxfReal(c.text);
    if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(v)) << c.text;
    else EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  EXPECT_TRUE(std::isinf(dxfReal("1e400")));
  EXPECT_TRUE(std::isinf(dxfReal("-1e400")) && dxfReal("-1e400") < 0);
  struct IntCase {
    const char* text;
    int value;
  } ints[] = {{"7", 7}, {"+7", 7}, {"-7", -7}, {"7.9", 7}, {"99999999999", -1}, {"x", -1}, {"", -1}, {"1e400", -1}};
  for (const IntCase& c : ints) EXPECT_EQ(dxfInt(c.text, -1), c.value) << c.text;
}

// The values a block reference carries are drawn where they stand, unless
// they are invisible; blank lines after the end of the file are fine.
TEST(CadFaults, AttributeValuesAreDrawnLikeTexts) {
  TestEnv env;
  const QByteArray blocks = "0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n"
                            "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n0\nENDBLK\n8\n0\n";
  const QByteArray insert = "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n0\n20\n0\n"
                            "0\nATTRIB\n8\n0\n10\n10\n20\n10\n40\n5\n1\nROOM 12\n2\nNAME\n70\n0\n"
                            "0\nATTRIB\n8\n0\n10\n10\n20\n20\n40\n5\n1\nsecret\n2\nHIDDEN\n70\n1\n"
                            "0\nSEQEND\n8\n0\n";
  const CadOpenResult r = readDxfDrawing(dxf(insert, blocks) + "\n\n  \n");
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const auto* drawing = static_cast<const DxfDrawing*>(r.document.get());
  ASSERT_EQ(drawing->m_model.texts.size(), 1u);
  EXPECT_EQ(drawing->m_model.texts[0].text, "ROOM 12");
  EXPECT_EQ(drawing->m_model.texts[0].position, QPointF(10, 10));
  ASSERT_EQ(drawing->m_model.inserts.size(), 1u);
  EXPECT_EQ(drawing->m_model.inserts[0].block, 0);
}
