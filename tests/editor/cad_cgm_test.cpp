// CGM metafiles in the CAD converter, binary and clear text: what each
// element draws, one drawing in every format, and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>

#include "CadTestSupport.h"
#include "editor/cad/CadRender.h"
#include "editor/cad/CgmDrawing.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/HpglDrawing.h"

namespace {

constexpr double kUpp = 0.5;  // the 100 mm frame is 200 pixels wide

QImage render(const CadDocument& drawing) { return renderCad(drawing, kUpp); }

// Turns millimetres into picture pixels. The metafile's y axis points up and the picture's down,
// so y is mirrored at 100: (20, 80) becomes pixel (40, 40).
QPoint px(double xMm, double yMm) { return {qRound(xMm / kUpp), qRound((100 - yMm) / kUpp)}; }
// A square with r pixels on each side of the point, so the default of 2 gives 5 by 5 pixels and
// absorbs rounding and line width.
QRect around(double xMm, double yMm, int r = 2) { return QRect(px(xMm, yMm) - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)); }


// Writes binary metafile elements.
struct Binary {
  QByteArray bytes;

  // The header word holds the class in its top 4 bits, the id in the next 7 and the length in the
  // last 5. A polyline of two points, class 4, id 1 and 16 bytes, gives 0x4030. From 31 bytes on,
  // the length field is 31 and the real length follows in a word of its own. That word must stay
  // below 32768, because its top bit marks data continued in another part.
  Binary& element(int cls, int id, const QByteArray& params = {}) {
    const int length = static_cast<int>(params.size());
    auto word = [this](int w) {
      bytes += static_cast<char>((w >> 8) & 0xFF);
      bytes += static_cast<char>(w & 0xFF);
    };
    if (length < 31) {
      word((cls << 12) | (id << 5) | length);
    } else {
      word((cls << 12) | (id << 5) | 31);
      word(length);
    }
    bytes += params;
    // Elements start at even positions. The filler byte is not counted in the length, so a reader
    // has to skip it by itself.
    if (length & 1) bytes += '\0';
    return *this;
  }
  static QByteArray i16(int v) {
    QByteArray two;
    two += static_cast<char>((v >> 8) & 0xFF);
    two += static_cast<char>(v & 0xFF);
    return two;
  }
  // Fixed point: a signed whole part, then the fraction in 65536ths. 0.35 gives 0 and 22938. The
  // whole part is rounded down so that the fraction is never negative: -0.25 gives -1 and 49152.
  static QByteArray fixed(double v) {
    const int whole = static_cast<int>(std::floor(v));
    const int fraction = static_cast<int>(std::lround((v - whole) * 65536));
    return i16(whole) + i16(fraction);
  }
  static QByteArray f32(float v) {
    quint32 raw = 0;
    // Copies the bits of the number unchanged; the two halves are then written with the high byte
    // first, whatever the byte order of the machine.
    std::memcpy(&raw, &v, sizeof raw);
    return i16(static_cast<int>(raw >> 16)) + i16(static_cast<int>(raw & 0xFFFF));
  }
  static QByteArray point(double x, double y) { return fixed(x) + fixed(y); }
  // One length byte precedes the characters. It must stay below 255, which announces a longer form
  // of string.
  static QByteArray text(const QByteArray& s) { return static_cast<char>(s.size()) + s; }
};

// The frame, two lines, a circle and a label in millimetres, in every format.
const char* kClearText = R"(BEGMF 'one drawing';
MFVERSION 1;
VDCTYPE REAL;
BEGPIC 'plan';
SCALEMODE METRIC 1.0;
LINEWIDTHMODE ABS;
VDCEXT (0,0) (100,100);
BEGPICBODY;
LINEWIDTH 0.35;
LINE (0,0) (100,0) (100,100) (0,100) (0,0);
LINE (10,50) (90,50);
LINE (10,10) (90,90);
CIRCLE (50,50) 20;
CHARHEIGHT 8;
CHAREXPAN 0.8223684;
TEXT (20,80) FINAL 'ROOM 1';
ENDPIC;
ENDMF;
)";

// Repeats the clear text drawing element by element, so a change to one must be made in the other
// as well. Coordinates and sizes are fixed-point numbers, whereas the scale factor of the metric
// mode is a floating-point one.
QByteArray binaryDrawing() {
  Binary b;
  b.element(0, 1, Binary::text("one drawing"))
      .element(1, 1, Binary::i16(1))
      .element(1, 3, Binary::i16(1))
      .element(0, 3, Binary::text("plan"))
      .element(2, 1, Binary::i16(1) + Binary::f32(1.0f))
      .element(2, 3, Binary::i16(0))
      .element(2, 6, Binary::point(0, 0) + Binary::point(100, 100))
      .element(0, 4)
      .element(5, 3, Binary::fixed(0.35))
      .element(4, 1, Binary::point(0, 0) + Binary::point(100, 0) + Binary::point(100, 100) + Binary::point(0, 100) +
                         Binary::point(0, 0))
      .element(4, 1, Binary::point(10, 50) + Binary::point(90, 50))
      .element(4, 1, Binary::point(10, 10) + Binary::point(90, 90))
      .element(4, 12, Binary::point(50, 50) + Binary::fixed(20))
      .element(5, 15, Binary::fixed(8))
      .element(5, 12, Binary::fixed(0.8223684))
      .element(4, 4, Binary::point(20, 80) + Binary::i16(1) + Binary::text("ROOM 1"))
      .element(0, 5)
      .element(0, 2);
  return b.bytes;
}

// Returns null when the reader refuses the bytes, so callers check the pointer before they draw.
std::unique_ptr<CadDocument> metafile(const QByteArray& bytes) {
  CadOpenResult r = readCgmDrawing(bytes);
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  return std::move(r.document);
}

// Wraps a body in a complete metafile. The frame is drawn each time, which gives the picture the
// same 100 mm extent whatever the body draws, and px() depends on that.
QByteArray clearText(const QByteArray& body) {
  return "BEGMF 'test'; VDCTYPE REAL; BEGPIC 'p'; SCALEMODE METRIC 1.0; VDCEXT (0,0) (100,100); BEGPICBODY;"
         " LINE (0,0) (100,0) (100,100) (0,100) (0,0);\n" +
         body + "\nENDPIC; ENDMF;";
}

}  // namespace

TEST(CadCgm, OneDrawingInEveryFormatGivesTheSamePicture) {
  TestEnv env;
  const auto text = metafile(kClearText);
  const auto binary = metafile(binaryDrawing());
  // The plot uses 40 units per millimetre: 4000 is the 100 mm side and CI800 the circle of radius
  // 20. SI takes centimetres, so 0.8 is the character height of 8 mm. The expansion factor in the
  // metafiles brings their text to the same width.
  CadOpenResult plot = readHpglDrawing("IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU400,2000;PD3600,2000;"
                                       "PU2000,2000;CI800;PU400,400;PD3600,3600;PU800,3200;SI0.5,0.8;LBROOM 1\x03");
  ASSERT_TRUE(text && binary && plot.document);
  const QImage reference = render(*plot.document);
  // Two empty pictures would match each other perfectly, so the reference must hold a good amount
  // of ink first.
  EXPECT_GT(countInked(reference, reference.rect()), 600);
  for (const CadDocument* d : {text.get(), binary.get()}) {
    EXPECT_NEAR(d->box().width(), 100, 1e-3);
    EXPECT_NEAR(d->box().height(), 100, 1e-3);
    const QImage picture = render(*d);
    // Each call only finds ink of its first picture that the second lacks. Both directions are
    // needed to notice missing as well as surplus lines.
    EXPECT_EQ(unmatchedInk(reference, picture), 0);
    EXPECT_EQ(unmatchedInk(picture, reference), 0);
  }
}

TEST(CadCgm, ElementsDrawWhereTheyShould) {
  TestEnv env;
  // A coloured region needs at least one pixel near the colour, a blank one must hold no ink at
  // all. The blank spot is where a wrong reading would draw. The arc by centre runs from direction
  // (20, 0) to (0, 20), so its middle lies at 50 + 20 * 0.707 = 64 on both axes, and the opposite
  // point 36 stays empty. The disjoint lines are pairs of points, which leaves a gap from 40 to
  // 60.
  struct Case {
    const char* what;
    QByteArray body;
    std::vector<std::pair<QRect, QColor>> coloured;
    std::vector<QRect> blank;
  } cases[] = {
      {"solid polygon in an indexed colour", "INTSTYLE SOLID; FILLCOLR 2; POLYGON (20,20) (80,20) (50,80);",
       {{around(50, 40), Qt::red}}, {around(20, 70)}},
      {"hollow polygon: outline only", "POLYGON (20,20) (80,20) (50,80);", {{around(50, 20), Qt::black}}, {around(50, 40)}},
      {"colour table entry", "COLRTABLE 10 0 0 255; INTSTYLE SOLID; FILLCOLR 10; RECT (30,30) (70,70);",
       {{around(50, 50), Qt::blue}}, {around(20, 20)}},
      {"direct colour", "COLRMODE DIRECT; INTSTYLE SOLID; FILLCOLR 0 160 0; RECT (30,30) (70,70);",
       {{around(50, 50), QColor(0, 160, 0)}}, {}},
      {"visible edges", "INTSTYLE EMPTY; EDGEVIS ON; EDGECOLR 2; RECT (30,30) (70,70);",
       {{around(30, 50, 1), Qt::red}}, {around(50, 50)}},
      {"circle", "CIRCLE (50,50) 20;", {{around(70, 50, 1), Qt::black}, {around(50, 30, 1), Qt::black}}, {around(50, 50)}},
      {"ellipse", "ELLIPSE (50,50) (80,50) (50,60);", {{around(80, 50, 1), Qt::black}, {around(50, 60, 1), Qt::black}},
       {around(50, 70)}},
      {"arc through three points", "ARC3PT (30,50) (50,70) (70,50);", {{around(50, 70, 1), Qt::black}}, {around(50, 30)}},
      {"arc by centre", "ARCCTR (50,50) 20 0 0 20 20;", {{around(64, 64, 2), Qt::black}}, {around(36, 36)}},
      {"pie of an arc, filled", "INTSTYLE SOLID; FILLCOLR 2; ARCCTRCLOSE (50,50) 20 0 0 20 20 PIE;",
       {{around(57, 57), Qt::red}}, {around(43, 43)}},
      {"polygon set with a hole", "INTSTYLE SOLID; FILLCOLR 4; POLYGONSET (20,20) VIS (80,20) VIS (80,80) VIS (20,80) CLOSEVIS"
                                  " (40,40) VIS (60,40) VIS (60,60) VIS (40,60) CLOSEVIS;",
       {{around(30, 30), Qt::blue}}, {around(50, 50)}},
      {"disjoint lines", "DISJTLINE (10,30) (40,30) (60,30) (90,30);", {{around(20, 30, 1), Qt::black}}, {around(50, 30, 1)}},
      {"text in its colour", "TEXTCOLR 2; CHARHEIGHT 10; TEXT (20,40) FINAL 'ABC';", {{QRect(px(20, 50), px(40, 40)), Qt::red}},
       {}},
      {"appended text", "CHARHEIGHT 10; TEXT (10,40) NOTFINAL 'AB'; APNDTEXT FINAL 'CDEFGH';",
       {{QRect(px(50, 50), px(70, 40)), Qt::black}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto drawing = metafile(clearText(c.body));
    ASSERT_TRUE(drawing);
    const QImage picture = render(*drawing);
    for (const auto& [r, colour] : c.coloured) EXPECT_GT(countNear(picture, r, colour), 0) << r.x() << "," << r.y();
    for (const QRect& r : c.blank) EXPECT_EQ(countInked(picture, r), 0) << r.x() << "," << r.y();
  }
}

TEST(CadCgm, LineAttributesAndExtentDirection) {
  TestEnv env;
  const auto solid = metafile(clearText("LINEWIDTHMODE ABS; LINEWIDTH 3; LINECOLR 2; LINE (10,50) (90,50);"));
  const auto dashed = metafile(clearText("LINETYPE 2; LINE (10,50) (90,50);"));
  ASSERT_TRUE(solid && dashed);
  const QImage a = render(*solid), b = render(*dashed);
  // 3 mm wide: 6 pixels across.
  EXPECT_GE(countNear(a, QRect(px(50, 55).x(), px(50, 55).y(), 1, 21), Qt::red), 5);
  // A strip three pixels high along the whole line: 80 mm are 160 pixels.
  const QRect along(px(10, 50).x(), px(10, 50).y() - 1, 160, 3);
  // Gaps must make the dashed line hold less ink than the solid one, and the lower bound below
  // keeps a line that is missing altogether from passing.
  EXPECT_LT(countInked(b, along), countInked(render(*metafile(clearText("LINE (10,50) (90,50);"))), along));
  EXPECT_GT(countInked(b, along), 60);

  // An extent from top left to bottom right runs y downwards: a line near y=10
  // of the metafile lies near the top of the picture.
  const auto down = metafile("BEGMF 'x'; VDCTYPE REAL; BEGPIC 'p'; VDCEXT (0,100) (100,0); BEGPICBODY;"
                             "LINE (0,0) (100,0) (100,100) (0,100) (0,0); LINE (10,10) (90,10); ENDPIC; ENDMF;");
  ASSERT_TRUE(down);
  const QImage c = render(*down);
  // y = 10 of the metafile now lies 10 mm below the upper edge, at pixel row 20, which px()
  // reaches as y = 90.
  EXPECT_GT(countInked(c, around(50, 90, 1)), 0);
  EXPECT_EQ(countInked(c, around(50, 10, 1)), 0);
}

TEST(CadCgm, ElementsItDoesNotDrawAreSkippedByTheirLength) {
  TestEnv env;
  // An escape element whose data looks like a polyline header, a long-form
  // element and a second picture: the drawing is the first picture's.
  QByteArray fake = Binary::i16((4 << 12) | (1 << 5) | 8) + Binary::point(0, 0) + Binary::point(90, 90);
  Binary b;
  b.element(0, 1, Binary::text("x"))
      .element(1, 3, Binary::i16(1))
      .element(0, 3, Binary::text("one"))
      .element(2, 6, Binary::point(0, 0) + Binary::point(100, 100))
      .element(0, 4)
      .element(6, 1, Binary::i16(7) + Binary::text(fake))
      .element(7, 2, QByteArray(100, 'x'))
      .element(4, 1, Binary::point(0, 0) + Binary::point(100, 0) + Binary::point(100, 100) + Binary::point(0, 100) +
                         Binary::point(0, 0))
      .element(0, 5)
      .element(0, 3, Binary::text("two"))
      .element(0, 4)
      .element(4, 1, Binary::point(10, 90) + Binary::point(90, 10))
      .element(0, 5)
      .element(0, 2);
  const auto drawing = metafile(b.bytes);
  ASSERT_TRUE(drawing);
  const QImage picture = render(*drawing);
  EXPECT_GT(countInked(picture, around(0, 50, 1)), 0);
  // One spot rules out both mistakes: the hidden polyline from (0, 0) to (90, 90) and the second
  // picture's line from (10, 90) to (90, 10) would each pass through (50, 50).
  EXPECT_EQ(countInked(picture, around(50, 50, 3)), 0);
}

TEST(CadCgm, DamagedMetafilesGiveAMessage) {
  TestEnv env;
  // The damaged files are made from a complete drawing or from short sequences with a single
  // defect, so each message can be tied to one cause.
  const QByteArray whole = binaryDrawing();
  Binary nested;
  nested.element(0, 1, Binary::text("x"));
  QByteArray inner;
  {
    Binary deeper;
    // The inner element is a defaults list too, and its data is the header of an empty element.
    // Put inside another defaults list below, it makes the nesting one level too deep.
    deeper.element(1, 12, Binary::i16(0x0020));
    inner = deeper.bytes;
  }
  nested.element(1, 12, inner).element(0, 2);
  Binary badPrecision;
  // An integer precision of 7 bits is not one the reader can work with.
  badPrecision.element(0, 1, Binary::text("x")).element(1, 4, Binary::i16(7)).element(0, 2);
  Binary notFinite;
  notFinite.element(0, 1, Binary::text("x")).element(0, 3, Binary::text("p")).element(2, 1, Binary::i16(1) + Binary::f32(NAN));
  // Cuts the file just before the length byte of "plan". The 0xFF put there starts the long form
  // of string, and 0x7FFF then promises 32767 characters that do not follow.
  QByteArray longString = whole.left(whole.indexOf("plan") - 1);
  longString += "\xff\x7f\xff";
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"cut in half", whole.left(whole.size() / 2), "cut off"},
      {"length beyond the file", Binary().element(0, 1, Binary::text("x")).bytes + Binary::i16((4 << 12) | (1 << 5) | 31) +
                                     Binary::i16(30000) + "abc", "cut off"},
      {"string longer than its element", longString, "cut off"},
      {"defaults nested in defaults", nested.bytes, "too deeply"},
      {"precision that cannot be read", badPrecision.bytes, "precisions"},
      {"not a finite number", notFinite.bytes, "out of range"},
      {"no metafile at all", QByteArray(500, '\x93'), "not a CGM"},
      {"clear text cut in a string", "BEGMF 'x'; BEGPIC 'never ends", "cut off"},
      {"clear text without its end", "BEGMF 'x'; BEGPIC 'p'; BEGPICBODY; LINE 0 0 10 10;", "cut off"},
      {"clear text number out of range", "BEGMF 'x'; LINE 0 0 1e999 10; ENDMF;", "out of range"},
      // Choices and indexes beyond what the binary form can hold.
      {"text's final flag", "BEGMF 'x'; TEXT 0 0 1e12 'a'; ENDMF;", "out of range"},
      {"interior style", "BEGMF 'x'; INTSTYLE 1e12; ENDMF;", "out of range"},
      {"text alignment", "BEGMF 'x'; TEXTALIGN 0 -1e12; ENDMF;", "out of range"},
      {"VDC type", "BEGMF 'x'; VDCTYPE 1e12; ENDMF;", "out of range"},
      {"line type", "BEGMF 'x'; LINETYPE 1e12; ENDMF;", "out of range"},
      {"edge type", "BEGMF 'x'; EDGETYPE -1e12; ENDMF;", "out of range"},
      {"element before the metafile begins", "LINE 0 0 10 10; BEGMF 'x'; ENDMF;", "not a CGM"},
  };
  for (const Case& c : cases) {
    const CadOpenResult r = readCgmDrawing(c.bytes);
    // A refusal has two halves: no document is handed out, and the message names the cause. Only a
    // part of the message is compared, so its wording may change around that part.
    EXPECT_FALSE(r.document) << c.what;
    EXPECT_TRUE(r.error.contains(c.says)) << c.what << ": " << r.error.toStdString();
  }
}

TEST(CadCgm, LargeCountsStayBounded) {
  TestEnv env;
  // A colour table starting far out, an enormous circle, many arcs: each opens
  // (or is refused) and draws within the picture's work limit.
  QByteArray arcs;
  // Each arc is a quarter circle of radius 40 around the centre, so the load comes from the number
  // of elements and not from their size.
  for (int i = 0; i < 3000; ++i) arcs += "ARCCTR (50,50) 1 0 0 1 40;";
  const QByteArray files[] = {
      clearText("COLRTABLE 4000000000 1 2 3; FILLCOLR 99999; INTSTYLE SOLID; RECT (0,0) (10,10);"),
      clearText("CIRCLE (50,50) 999999999;"),
      clearText(arcs),
      clearText("CHARHEIGHT 0; TEXT (0,0) FINAL 'x'; CHARORI 0 0 0 0; TEXT (0,0) FINAL 'y';"),
  };
  for (const QByteArray& bytes : files) {
    SCOPED_TRACE(bytes.left(60).toStdString());
    // All four files must come out drawn whole; being refused or cut short by the work limit fails
    // the test. Comparing the names instead of the values makes a failure readable.
    EXPECT_STREQ(outcomeName(drawIfOpened(readCgmDrawing(bytes))), "drawn");
  }
}

TEST(CadCgm, MetafilesOpenByTheirExtension) {
  TestEnv env;
  QTemporaryDir dir;
  const std::pair<const char*, QByteArray> files[] = {{"text.cgm", kClearText}, {"binary.cgm", binaryDrawing()}};
  for (const auto& [name, bytes] : files) {
    const QString path = dir.filePath(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // The file has to be closed before it is opened by name, or buffered bytes could still be
    // missing from it.
    f.close();
    const CadOpenResult r = openCadDrawing(path);
    ASSERT_TRUE(r.document) << name << ": " << r.error.toStdString();
    // Layers are named after the colour of their elements. Neither drawing sets a colour, so the
    // layer is that of the default black.
    EXPECT_GE(cadLayerIndex(*r.document, "Colour #000000"), 0) << name;
  }
}

TEST(CadCgm, FloorPlanFixturesOpenAtTheirScale) {
  TestEnv env;
  // Clear text in millimetres (20 m x 15 m), binary at 10 mm per unit.
  for (const char* name : {"plan.cgm", "plan_binary.cgm"}) {
    const auto plan = openCadFixture(name);
    ASSERT_TRUE(plan) << name;
    // The tolerance of 200 is 1 % of the width. It leaves room for small differences at the edges,
    // but a wrong scale factor fails.
    EXPECT_NEAR(plan->box().width(), 20000, 200) << name;
    EXPECT_NEAR(plan->box().height(), 15000, 200) << name;
    EXPECT_GE(cadLayerIndex(*plan, "Colour #FF0000"), 0) << name;
    CadViewState view;
    // At 100 units per pixel the 20000 units are 200 pixels, and the picture is 16 wider than
    // that. The store room covers 40 by 30 pixels, so the probe of 10 by 10 fits well inside it.
    const QImage picture = cadRenderPicture(plan.get(), view, 100, Qt::white);
    EXPECT_EQ(picture.width(), 200 + 16) << name;
    // The store room (14..18 m x 2..5 m) is filled.
    EXPECT_GT(countNear(picture, QRect(155, 110, 10, 10), QColor(255, 0, 0)), 0) << name;
  }
}
