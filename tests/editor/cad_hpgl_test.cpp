// HP-GL and HP-GL/2 plot files in the CAD converter: what each instruction
// draws, the printer wrappers around a plot, and damaged files.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "CadTestSupport.h"
#include "editor/cad/CadRender.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/HpglDrawing.h"

namespace {

// Half a millimetre per pixel: the 100 mm frame every plot below draws
// (4000 plotter units) is 200 pixels wide.
constexpr double kUpp = 0.5;
// Ends with the pen up at 0,0, so instructions appended by a test start from a known state. At 40
// units to the millimetre, PU400,2000 is the point (10, 50) of px().
const QByteArray kFrame = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";

// Fixed to kUpp, the same scale px() divides by; with another scale the test rectangles would miss
// what they look at.
QImage render(const CadDocument& drawing) { return renderCad(drawing, kUpp); }

// A reader error marks the test as failed but does not stop it, and the document is handed on as
// it is, so the result can be null.
std::unique_ptr<CadDocument> plot(const QByteArray& bytes) {
  CadOpenResult r = readHpglDrawing(bytes);
  EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  return std::move(r.document);
}

// The pixel of a point of the frame, in millimetres from its bottom left.
QPoint px(double xMm, double yMm) { return {qRound(xMm / kUpp), qRound((100 - yMm) / kUpp)}; }
// A square of 2r+1 pixels centred on the point. With r = 2, around(50, 50) covers pixels 98 to 102
// both ways, one millimetre to each side.
QRect around(double xMm, double yMm, int r = 2) { return QRect(px(xMm, yMm) - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)); }


// A value of an encoded polyline in the base-64 form.
QByteArray encoded(long long v) {
  // The sign goes into the lowest bit and the magnitude moves up by one: 800 becomes 1600, -800
  // becomes 1601.
  unsigned long long n = v < 0 ? (static_cast<unsigned long long>(-v) << 1) | 1 : static_cast<unsigned long long>(v) << 1;
  QByteArray out;
  // Digits go out lowest first. 1600 gives the digit 0 as byte 63 and leaves 25 for the last byte.
  while (n >= 64) {
    out += static_cast<char>(63 + n % 64);
    n /= 64;
  }
  // The last digit has the base 191 instead of 63, which is how a reader knows where the value
  // ends. 25 becomes byte 216, and a value of 0 is the single byte 191.
  out += static_cast<char>(191 + n);
  return out;
}

}  // namespace

TEST(CadHpgl, InstructionsDrawWhereThePlotterWould) {
  TestEnv env;
  // Positions are in millimetres of the frame. The absolute arc starts at (70, 50) around (50,
  // 50), so 90 degrees end at (50, 70); the relative one turns -90 and passes to (50, 30) instead.
  // With user scaling 0..10 on 4000 units, PU2,5 is (20, 50), which leaves (10, 50) blank.
  struct Case {
    const char* what;
    QByteArray plot;
    // Each of these rectangles needs at least one drawn pixel, each blank one must have none. With
    // both lists empty, a case only checks that the plot opens and renders.
    std::vector<QRect> inked;
    std::vector<QRect> blank;
  } cases[] = {
      {"absolute pen-down line", "PU400,2000;PD3600,2000;", {around(50, 50), around(20, 50)}, {around(50, 30)}},
      {"relative moves", "PU400,400;PR;PD0,800,800,0;PA;", {around(10, 20), around(20, 30)}, {around(50, 50)}},
      {"pen up draws nothing", "PU400,2000,3600,2000;", {}, {around(50, 50)}},
      {"circle around the pen", "PU2000,2000;CI800;", {around(70, 50), around(50, 70), around(30, 50)}, {around(50, 50)}},
      {"arc of 90 degrees", "PU2800,2000;PD;AA2000,2000,90;PU;", {around(70, 50), around(50, 70)}, {around(30, 50)}},
      {"relative arc", "PU2800,2000;PD;AR-800,0,-90;PU;", {around(50, 30)}, {around(50, 70)}},
      {"edge rectangle", "PU800,800;EA3200,3200;", {around(20, 50), around(80, 50)}, {around(50, 50)}},
      {"filled rectangle", "PU800,800;RA3200,3200;", {around(50, 50, 5)}, {around(90, 90)}},
      {"filled polygon", "PU800,800;PM0;PD3200,800,2000,3200;PM2;FP;", {around(50, 40, 3)}, {around(25, 75)}},
      {"user scaling", "IP0,0,4000,4000;SC0,10,0,10;PU2,5;PD8,5;", {around(50, 50), around(30, 50)}, {around(10, 50)}},
      {"input window clips", "IW1000,0,3000,4000;PU400,2000;PD3600,2000;", {around(50, 50)}, {around(15, 50), around(85, 50)}},
      {"rotated by 90 degrees keeps drawing", "RO90;PU0,0;PD4000,0;", {}, {}},
      {"label", "PU800,2000;SI1,1;LBPLAN\x03", {QRect(px(20, 60), px(40, 50))}, {around(80, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame comes first, so it is drawn before an instruction such as IW, SC or RO can change
    // where coordinates land.
    const auto drawing = plot(kFrame + c.plot);
    ASSERT_TRUE(drawing);
    const QImage picture = render(*drawing);
    for (const QRect& r : c.inked) EXPECT_GT(countInked(picture, r), 0) << r.x() << "," << r.y();
    for (const QRect& r : c.blank) EXPECT_EQ(countInked(picture, r), 0) << r.x() << "," << r.y();
  }
}

TEST(CadHpgl, PlotAndDxfOfOneDrawingGiveTheSamePicture) {
  TestEnv env;
  // The same drawing as the DXF below, in plotter units: CI800 is the circle of radius 20, and the
  // 0.8 cm character height of SI is the text height 8 in group 40.
  const QByteArray hpgl = kFrame + "PU400,2000;PD3600,2000;PU2000,2000;CI800;PU400,400;PD3600,3600;"
                                   "PU800,3200;SI0.5,0.8;LBROOM 1\x03";
  QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
  // Groups 10 and 20 hold the start, 11 and 21 the end. The arg() calls fill the lowest marker
  // left each time, so their order must stay x1, y1, x2, y2.
  auto line = [&dxf](double x1, double y1, double x2, double y2) {
    dxf += QStringLiteral("0\nLINE\n8\nPen 1\n62\n7\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
               .arg(x1).arg(y1).arg(x2).arg(y2).toLatin1();
  };
  line(0, 0, 100, 0);
  line(100, 0, 100, 100);
  line(100, 100, 0, 100);
  line(0, 100, 0, 0);
  line(10, 50, 90, 50);
  line(10, 10, 90, 90);
  dxf += "0\nCIRCLE\n8\nPen 1\n10\n50\n20\n50\n40\n20\n";
  dxf += "0\nTEXT\n8\nPen 1\n10\n20\n20\n80\n40\n8\n41\n0.8223684\n1\nROOM 1\n";
  dxf += "0\nENDSEC\n0\nEOF\n";
  const auto a = plot(hpgl);
  CadOpenResult b = readDxfDrawing(dxf);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b.document) << b.error.toStdString();
  // The boxes must agree first: a different size would shift or scale one picture and make the
  // pixel comparison below meaningless.
  EXPECT_NEAR(a->box().width(), b.document->box().width(), 1e-6);
  EXPECT_NEAR(a->box().height(), b.document->box().height(), 1e-6);
  const QImage pa = render(*a), pb = render(*b.document);
  // Guards against two nearly empty pictures passing as equal; the frame alone is about 800 pixels
  // long.
  EXPECT_GT(countInked(pa, pa.rect()), 600);
  // Setting this variable to a folder keeps both pictures for comparing by eye; without it nothing
  // is written.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    pa.save(QString::fromLocal8Bit(shots) + "/hpgl_plot.png");
    pb.save(QString::fromLocal8Bit(shots) + "/hpgl_dxf.png");
  }
  // Checked in both orders, so that neither picture may have ink the other lacks.
  EXPECT_EQ(unmatchedInk(pa, pb), 0);
  EXPECT_EQ(unmatchedInk(pb, pa), 0);
}

TEST(CadHpgl, EncodedPolylineDrawsAsItsPenMoves) {
  TestEnv env;
  // PE with relative moves, a pen-up move and an absolute point, in the
  // 8-bit and the 7-bit encoding.
  const QByteArray pd = kFrame + "PU400,400;PD1200,400,1200,1200;PU2000,2000;PD2800,2000;PU3200,400;PD3600,400;PU;";
  // From 400,400 the pairs lead to 1200,400 and 1200,1200. The "<" lifts the pen for the move by
  // 800,800 to 2000,2000, then the line runs to 2800,2000. "<=" goes pen up to the absolute point
  // 3200,400, and the last pair is relative again, ending at 3600,400.
  QByteArray pe = kFrame + "PU400,400;PE" + encoded(800) + encoded(0) + encoded(0) + encoded(800) + "<" + encoded(800) +
                  encoded(800) + encoded(800) + encoded(0) + "<=" + encoded(3200) + encoded(400) + encoded(400) +
                  encoded(0) + ";PU;";
  const QImage a = render(*plot(pd)), b = render(*plot(pe));
  EXPECT_EQ(unmatchedInk(a, b), 0);
  EXPECT_EQ(unmatchedInk(b, a), 0);

  // The first line in the 7-bit form: 800 is sent as 1600 = 0 + 32 * (18 + 32 * 1).
  const QByteArray seven = kFrame + "PU400,400;PE7" + QByteArray(1, static_cast<char>(63 + 0)) +
                           QByteArray(1, static_cast<char>(63 + 18)) + QByteArray(1, static_cast<char>(95 + 1)) +
                           QByteArray(1, static_cast<char>(95 + 0)) + ";";
  // The bytes after the 7 are x = 800 and y = 0, a line from (10, 10) to (30, 10) mm. Its middle
  // must be inked and the area above it blank.
  const QImage c = render(*plot(seven));
  EXPECT_GT(countInked(c, around(20, 10)), 0);
  EXPECT_EQ(countInked(c, around(20, 30)), 0);
}

TEST(CadHpgl, PensGiveColoursWidthsAndLayers) {
  TestEnv env;
  const auto drawing = plot(kFrame + "SP2;PW3;PU400,2000;PD3600,2000;SP5;LT2,10;PU400,1000;PD3600,1000;");
  ASSERT_TRUE(drawing);
  // The layers are looked up by the pen's number; an index of 0 or more means the layer exists.
  // Pen 1 comes from the frame.
  EXPECT_GE(cadLayerIndex(*drawing, "Pen 1"), 0);
  EXPECT_GE(cadLayerIndex(*drawing, "Pen 2"), 0);
  EXPECT_GE(cadLayerIndex(*drawing, "Pen 5"), 0);
  const QImage picture = render(*drawing);
  // Pen 2 is red, 3 mm wide: 6 pixels of the line's column.
  EXPECT_GE(countNear(picture, QRect(px(50, 55).x(), px(50, 55).y(), 1, 21), Qt::red), 5);
  // Pen 5 is blue and dashed: gaps along the line.
  const QRect dashed(px(10, 25).x(), px(10, 25).y() - 1, 160, 3);
  // The strip is 160 by 3 pixels, 480 in all. More than 60 must be blue, and fewer than 420 inked,
  // so the line is there but has gaps.
  const int blue = countNear(picture, dashed, Qt::blue);
  EXPECT_GT(blue, 60);
  EXPECT_LT(countInked(picture, dashed), 3 * 160 - 60);

  // A pen switched off hides its lines.
  drawing->setLayerVisible(cadLayerIndex(*drawing, "Pen 2"), false);
  // The same document is rendered again, so the switch has to work without reading the plot a
  // second time.
  EXPECT_EQ(countNear(render(*drawing), around(50, 50), Qt::red), 0);
}

TEST(CadHpgl, PrinterWrappersAroundThePlotAreSkipped) {
  TestEnv env;
  const QByteArray body = kFrame + "PU400,2000;PD3600,2000;";
  // The count in b6W covers exactly the six bytes "PD0,0;", so a reader has to skip by count and
  // not search for the next instruction.
  const QByteArray raster = "\x1b*r1A\x1b*b6WPD0,0;\x1b*rC";  // data bytes that look like a plot
  // A PCL job that enters the plot with ESC%1B and leaves it with ESC%0A, a PJL header that
  // selects HPGL2 directly, and plotter device-control escapes. The literals are split before E
  // because it is a hex digit and would otherwise join the \x1b escape.
  const QByteArray wrapped[] = {
      "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE=PCL\r\n\x1b" "E" + raster + "\x1b%1B" + body +
          "\x1b%0A\x1b" "E\x1b%-12345X",
      "\x1b%-12345X@PJL ENTER LANGUAGE = HPGL2\n" + body + "\x1b%-12345X",
      "\x1b.(\x1b.I81;;17:" + body + "\x1b.)",
  };
  const QImage plain = render(*plot(body));
  for (const QByteArray& bytes : wrapped) {
    const auto drawing = plot(bytes);
    ASSERT_TRUE(drawing);
    const QImage picture = render(*drawing);
    EXPECT_EQ(unmatchedInk(plain, picture), 0);
    EXPECT_EQ(unmatchedInk(picture, plain), 0);
  }
}

TEST(CadHpgl, DamagedPlotsGiveAMessage) {
  TestEnv env;
  // The good frame before the damage does not rescue a plot: it is refused as a whole. The printer
  // data announces 99999999 bytes and has three; the ten "?" are zero digits of six bits each,
  // which put the next digit 60 bits up.
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* says;
  } cases[] = {
      {"no plot at all", "just some words", "not an HP-GL plot"},
      {"binary noise", QByteArray(4000, '\x93'), "not an HP-GL plot"},
      {"label without its end", kFrame + "LBhalf", "cut off"},
      {"encoded polyline without its end", kFrame + "PE" + encoded(10), "cut off"},
      {"printer data longer than the file", "\x1b" "E\x1b*b99999999W123", "cut off"},
      {"huge number", kFrame + "PD1234567890123456789,0;", "out of range"},
      {"encoded value too long", kFrame + "PE??????????" + encoded(1) + ";", "out of range"},
      {"moves that run away", kFrame + "SC0,100000,0,1,2;PA;PD100000000000,0;", "out of range"},
      // Whole-number parameters beyond the plotter's integer range.
      {"scaling type", kFrame + "SC0,100,0,100,9999999999;", "out of range"},
      {"polygon mode", kFrame + "PM9999999999;", "out of range"},
      {"line type", kFrame + "LT-9999999999;", "out of range"},
      {"pen of a colour", kFrame + "PC9999999999,0,0,0;", "out of range"},
      {"rotation", kFrame + "RO9999999999;", "out of range"},
      {"label origin", kFrame + "LO9999999999;", "out of range"},
      {"label too long", kFrame + "LB" + QByteArray(40000, 'x') + "\x03", "too long"},
  };
  for (const Case& c : cases) {
    const CadOpenResult r = readHpglDrawing(c.bytes);
    EXPECT_FALSE(r.document) << c.what;
    // Only a fragment of the message is compared, so its other words can change without breaking
    // the test.
    EXPECT_TRUE(r.error.contains(c.says)) << c.what << ": " << r.error.toStdString();
  }
}

TEST(CadHpgl, LargeCountsStayBounded) {
  TestEnv env;
  // Work that a small file can ask for: many circles with the finest chord,
  // a dash pattern far finer than the line, a wide scaling. Each opens (or is
  // refused) quickly and draws within the picture's work limit.
  const QByteArray plots[] = {
      kFrame + "PU2000,2000;" + QByteArray("CI800,0.0001;").repeated(2000),
      kFrame + "LT2,0.00001,1;PU0,0;PD4000,4000;",
      kFrame + "SC0,1,0,1,2;PU0,0;PD999999999999,999999999999;",
      kFrame + "PM0;PM0;PM1;PM2;PM2;EP;FP;FP;",
      "SP0;PD100,100;LBx\x03",
  };
  for (const QByteArray& bytes : plots) {
    // The frame takes 46 of these 60 bytes, which leaves 14 to tell the cases apart without
    // printing a plot of some 26000 bytes.
    SCOPED_TRACE(bytes.left(60).toStdString());
    // Every plot in the list must end as "drawn"; a refusal fails the test as well.
    EXPECT_STREQ(outcomeName(drawIfOpened(readHpglDrawing(bytes))), "drawn");
  }
}

TEST(CadHpgl, PlotFilesOpenByTheirExtensions) {
  TestEnv env;
  QTemporaryDir dir;
  for (const char* ext : {"plt", "hgl", "hg", "hpg", "plo", "hp", "hp1", "hp2", "hpgl", "hpgl2", "gl2", "prn", "spl", "rtl"}) {
    const QString path = dir.filePath(QStringLiteral("plan.") + ext);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kFrame);
    // Closing writes out the buffered bytes; the drawing is then opened by its path and must find
    // the complete file.
    f.close();
    const CadOpenResult r = openCadDrawing(path);
    ASSERT_TRUE(r.document) << ext << ": " << r.error.toStdString();
    // 4000 units at 40 to the millimetre, whatever the extension.
    EXPECT_EQ(r.document->box(), QSizeF(100, 100)) << ext;
    EXPECT_EQ(r.document->units(), CadUnits::Millimetres);
  }
}

TEST(CadHpgl, FloorPlanFixtureOpensWithItsPensAndUserScale) {
  TestEnv env;
  const auto plan = openCadFixture("plan.plt");
  ASSERT_TRUE(plan);
  // User units 0..400 x 0..300 on P1..P2 of 16000 x 12000 plotter units.
  EXPECT_NEAR(plan->box().width(), 400, 1e-6);
  EXPECT_NEAR(plan->box().height(), 300, 1e-6);
  for (const char* pen : {"Pen 1", "Pen 2", "Pen 3"}) EXPECT_GE(cadLayerIndex(*plan, pen), 0) << pen;
  const QImage picture = render(*plan);
  // 400 mm at 0.5 mm per pixel are 800 pixels, and the picture adds 16 of margin.
  EXPECT_EQ(picture.width(), 800 + 16);
  // The filled room of pen 3 (green) at 250..350 x 50..100.
  EXPECT_GT(countNear(picture, QRect(600, 450, 20, 20), QColor(0, 160, 0)), 300);
}
