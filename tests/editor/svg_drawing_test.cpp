// The SVG reader against files made to break the renderer behind it: every
// form of reference the renderer follows is measured, cycles and fan-out are
// cut or refused, pictures named outside the drawing cannot stall it, dash
// patterns cannot make it work without end, and layers switch in one pass.
// Ordinary drawings draw exactly as the renderer draws the file itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <sys/types.h>

#include "CadTestSupport.h"
#include "editor/cad/SvgDrawing.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QByteArray kHead =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='50'>";
const char* const kTooDeep = "The drawing nests its elements more than 1024 levels deep.";
const char* const kTooLarge =
    "The drawing is too large: it draws more than 1 million elements, counting every copy that its references draw.";

QByteArray num(int i) { return QByteArray::number(i); }

QImage drawInto(const CadDocument& drawing, const QSize& size = {200, 100}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawing.draw(painter, QRect(QPoint(0, 0), size), Qt::white);
  return image;
}

// The file drawn by the renderer itself, as SvgDrawing places it.
QImage drawnByRenderer(const QByteArray& svg, const QSize& size = {200, 100}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QSvgRenderer renderer(svg);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
  return image;
}

QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// A chain of references, each drawing the one before it, the first a red bar.
QByteArray useChain(int links, const QByteArray& idAttribute, const QByteArray& hrefAttribute) {
  QByteArray svg = kHead + "<rect " + idAttribute + "='u0' width='10' height='50' fill='#f00'/>";
  for (int i = 1; i <= links; ++i)
    svg += "<use " + idAttribute + "='u" + num(i) + "' " + hrefAttribute + "='#u" + num(i - 1) + "'/>";
  return svg;
}

}  // namespace

// References in every form the renderer follows are measured the way it
// binds them. Before, each of these opened and then overflowed the stack when
// drawn: ids given as xml:id, ids defined twice (the renderer takes the first
// definition, the check took the last), a chain of gradients that inherit
// their stops from one another.
TEST(SvgDrawing, EveryFormOfReferenceIsMeasured) {
  TestEnv env;
  const auto twice = [](int links) {
    // The first definitions make a chain; the second ones point nowhere deep.
    QByteArray svg = useChain(links, "id", "xlink:href");
    for (int i = 0; i <= links; ++i) svg += "<rect id='u" + num(i) + "' width='1' height='1'/>";
    return svg + "</svg>";
  };
  const auto gradients = [](int links, const QByteArray& href) {
    QByteArray svg = kHead + "<defs><linearGradient id='g0'><stop offset='0' stop-color='#f00'/></linearGradient>";
    for (int i = 1; i <= links; ++i)
      svg += "<linearGradient id='g" + num(i) + "' " + href + "='#g" + num(i - 1) + "'/>";
    return svg + "</defs><rect width='10' height='50' fill='url(#g" + num(links) + ")'/></svg>";
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a chain of <use> named by xml:id", useChain(100'000, "xml:id", "xlink:href") + "</svg>"},
      {"a shorter chain named by xml:id", useChain(2'000, "xml:id", "xlink:href") + "</svg>"},
      {"a chain of <use> linked by href", useChain(2'000, "id", "href") + "</svg>"},
      {"a chain whose ids are all defined twice", twice(2'000)},
      {"a chain of gradients", gradients(100'000, "xlink:href")},
      {"a shorter chain of gradients linked by href", gradients(2'000, "href")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CadOpenResult r = SvgDrawing::read(c.bytes);
    EXPECT_EQ(r.error.toStdString(), kTooDeep);
    // Drawn as the converter would draw what it opened.
    if (r.document) drawInto(*r.document);
    EXPECT_FALSE(r.document);
  }
}

// Groups that use one another: a cycle is cut where it would close, and
// fan-out that multiplies what is drawn is refused by the count of drawn
// elements. Before, 300 groups each using all others overflowed the stack,
// 200 took half a minute to draw.
TEST(SvgDrawing, CyclesAreCutAndFanOutIsRefused) {
  TestEnv env;
  const auto everyOther = [](int groups) {
    QByteArray svg = kHead + "<defs>";
    for (int i = 0; i < groups; ++i) {
      svg += "<g id='g" + num(i) + "'><rect width='1' height='1'/>";
      for (int j = 0; j < groups; ++j)
        if (j != i) svg += "<use xlink:href='#g" + num(j) + "'/>";
      svg += "</g>";
    }
    return svg + "</defs><use xlink:href='#g0'/></svg>";
  };
  for (int groups : {300, 200}) {
    SCOPED_TRACE(groups);
    const CadOpenResult r = SvgDrawing::read(everyOther(groups));
    EXPECT_EQ(r.error.toStdString(), kTooLarge);
    if (r.document) drawInto(*r.document);
    EXPECT_FALSE(r.document);
  }

  // Two groups that use each other, one of them through a style's paint: the
  // references that close the cycles are left out, the rest draws.
  const QByteArray cycle = kHead +
                           "<defs><g id='a'><rect width='10' height='50' fill='#f00'/><use xlink:href='#b'/></g>"
                           "<g id='b'><use href='#a'/></g></defs><use xlink:href='#a'/>"
                           "<rect id='c' x='50' width='10' height='50' style='fill:url(#c)'/></svg>";
  const CadOpenResult r = SvgDrawing::read(cycle);
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const QImage image = drawInto(*r.document);
  EXPECT_GT(countNear(image, QRect(0, 0, 20, 100), kRed, 0), 1000);
}

// Ordinary drawings are neither refused nor drawn differently from the
// renderer's own drawing of the file.
TEST(SvgDrawing, OrdinaryDrawingsDrawAsTheRendererDrawsThem) {
  TestEnv env;
  const auto symbolUsedOften = [] {
    QByteArray svg = kHead + "<defs><g id='s'><rect width='0.5' height='0.5' fill='#00f'/>"
                             "<path d='M0,0 L1,1' stroke='#f00' stroke-width='0.1' stroke-dasharray='0.2,0.1'/></g>"
                             "</defs>";
    for (int i = 0; i < 5000; ++i)
      svg += "<use xlink:href='#s' x='" + num(i % 100) + "' y='" + num(i / 100) + "'/>";
    return svg + "</svg>";
  };
  const QByteArray gradients =
      kHead +
      "<defs><linearGradient id='base'><stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/>"
      "</linearGradient><linearGradient id='mid' xlink:href='#base' x2='0.5'/>"
      "<radialGradient id='top' xlink:href='#mid' cx='0.5' cy='0.5' r='0.5'/></defs>"
      "<rect width='40' height='50' fill='url(#mid)'/><rect x='50' width='40' height='50' style='fill:url(#top)'/>"
      "<rect x='90' width='10' height='50' fill='url(#missing)' stroke='#0f0'/></svg>";
  const QByteArray nested = kHead + QByteArray("<g transform='translate(0.1,0)'>").repeated(100) +
                            "<rect width='10' height='50' fill='#f00'/>" + QByteArray("</g>").repeated(100) + "</svg>";
  const QByteArray layers =
      kHead + "<style>.w{stroke:#00f;stroke-width:2;stroke-dasharray:4 2}</style>"
              "<g id='Walls' inkscape:label='Walls' xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>"
              "<path class='w' d='M5,5 H95 V45 H5 Z' fill='none'/></g>"
              "<g id='Notes' style='display:none'><text x='10' y='20'>note</text></g>"
              "<g id='Doors'><!-- a comment --><circle cx='50' cy='25' r='10' fill='#f00'/>"
              "<use xlink:href='#later' x='20'/></g><rect id='later' width='5' height='5'/></svg>";
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a symbol used 5,000 times", symbolUsedOften()},
      {"gradients that inherit from one another", gradients},
      {"100 groups inside each other", nested},
      {"layers with a style sheet", layers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CadOpenResult r = SvgDrawing::read(c.bytes);
    ASSERT_TRUE(r.document) << r.error.toStdString();
    const QImage ours = drawInto(*r.document, {400, 200});
    EXPECT_EQ(ours, drawnByRenderer(c.bytes, {400, 200}));
    EXPECT_GT(countInked(ours, ours.rect()), 100);
  }
}

// A picture is read only from a regular file of bounded size and pixels,
// and only as a raster picture; anything else is left out of the drawing
// without waiting on it. Before, a pipe named by its path kept the program
// waiting for ever.
TEST(SvgDrawing, PicturesOutsideTheDrawingCannotStallIt) {
  TestEnv env;
  QTemporaryDir dir;
  QImage blue(8, 8, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(dir.filePath("blue.png")));
  QImage huge(5000, 4000, QImage::Format_RGB32);
  huge.fill(Qt::blue);
  ASSERT_TRUE(huge.save(dir.filePath("huge.png")));
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
  writeFile(dir.filePath("inner.svg"), kHead + "<rect width='100' height='50' fill='#00f'/></svg>");

  const auto withPicture = [](const QByteArray& link) {
    return kHead + "<image x='0' y='0' width='50' height='50' xlink:href='" + link + "'/></svg>";
  };
  const QByteArray absolute = QFile::encodeName(dir.filePath("blue.png"));
  QFile png(dir.filePath("blue.png"));
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  const QByteArray data = "data:image/png;base64," + png.readAll().toBase64();
  struct Case {
    const char* name;
    QByteArray link;
    bool drawn;
  } cases[] = {
      {"a picture beside the file", "blue.png", true},
      {"a picture by its absolute path", absolute, true},
      {"a picture by file: URL", QUrl::fromLocalFile(dir.filePath("blue.png")).toEncoded(), true},
      {"a picture as data", data, true},
      {"a pipe", "pipe.png", false},
      {"a pipe by its absolute path", QFile::encodeName(dir.filePath("pipe.png")), false},
      {"a pipe by file: URL", QUrl::fromLocalFile(dir.filePath("pipe.png")).toEncoded(), false},
      {"a folder", "folder.png", false},
      {"a device", "/dev/zero", false},
      {"a picture of more pixels than the converter's picture", "huge.png", false},
      {"the same by its absolute path", QFile::encodeName(dir.filePath("huge.png")), false},
      {"an SVG picture", "inner.svg", false},
      {"an SVG picture by its absolute path", QFile::encodeName(dir.filePath("inner.svg")), false},
      {"a missing file", "missing.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = writeFile(dir.filePath("drawing.svg"), withPicture(c.link));
    const CadOpenResult r = SvgDrawing::open(path);
    ASSERT_TRUE(r.document) << r.error.toStdString();
    const QImage image = drawInto(*r.document);
    EXPECT_EQ(countNear(image, QRect(10, 10, 80, 80), kBlue, 0) > 5000, c.drawn);
  }
  // Read from bytes, a relative name has no folder to be looked up in.
  const CadOpenResult r = SvgDrawing::read(withPicture("blue.png"));
  ASSERT_TRUE(r.document);
  EXPECT_EQ(countNear(drawInto(*r.document), QRect(10, 10, 80, 80), kBlue, 0), 0);
}

// A dash pattern that would cut strokes into more dashes than a picture is
// worth draws the stroke solid, set on the element, inherited from a group
// or given by a style sheet; patterns of ordinary size stay. Before, a path
// of 2,000 segments dashed every 0.01 took seconds and hundreds of MB.
TEST(SvgDrawing, DashPatternsTooFineForAPictureDrawSolid) {
  TestEnv env;
  QByteArray zigzag = "M0,0";
  for (int i = 0; i < 2000; ++i) zigzag += " L" + num(i % 2 * 20) + ',' + QByteArray::number(i * 0.025);
  const auto path = [&](const QByteArray& own) {
    return "<path d='" + zigzag + "' fill='none' stroke='#000' " + own + "/>";
  };
  const QByteArray solid = kHead + path("") + "</svg>";
  const QByteArray line = "<path d='M0,25 H100' stroke='#000' stroke-width='2'";
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray solid;
    bool drawnSolid;
  } cases[] = {
      {"dashed every 0.01", kHead + path("stroke-dasharray='0.005'") + "</svg>", solid, true},
      {"dashed by its style", kHead + path("style='stroke-dasharray:0.005,0.005'") + "</svg>", solid, true},
      {"dashed by its group", kHead + "<g stroke-dasharray='0.005'>" + path("") + "</g></svg>", solid, true},
      {"dashed through a reference",
       kHead + "<defs><g id='p'>" + path("") + "</g></defs><use xlink:href='#p' stroke-dasharray='0.005'/></svg>",
       solid, true},
      {"dashed by a style sheet", kHead + "<style>path{stroke-dasharray:0.005}</style>" + path("") + "</svg>", solid,
       true},
      {"a pattern of no length", kHead + line + " stroke-dasharray='0 0'/></svg>", kHead + line + "/></svg>", true},
      {"dashed every 10", kHead + line + " stroke-dasharray='5'/></svg>", kHead + line + "/></svg>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CadOpenResult r = SvgDrawing::read(c.bytes);
    ASSERT_TRUE(r.document) << r.error.toStdString();
    const QImage image = drawInto(*r.document);
    EXPECT_EQ(image == drawnByRenderer(c.solid), c.drawnSolid);
  }

  // Many strokes, each within the bound, are dashed until the drawing's
  // dashes are spent (25 strokes of 80,000 dashes); the rest draw solid.
  QByteArray many = kHead, manySolid = kHead;
  for (int i = 0; i < 40; ++i) {
    const QByteArray stroke = "<path d='M0," + num(i) + ".5 H40000' stroke='#000'";
    many += stroke + " stroke-dasharray='0.5'/>";
    manySolid += stroke + "/>";
  }
  const CadOpenResult r = SvgDrawing::read(many + "</svg>");
  ASSERT_TRUE(r.document) << r.error.toStdString();
  const QImage image = drawInto(*r.document, {100, 50});
  const QImage solidImage = drawnByRenderer(manySolid + "</svg>", {100, 50});
  EXPECT_NE(image.copy(0, 10, 100, 1), solidImage.copy(0, 10, 100, 1));  // dashed
  EXPECT_EQ(image.copy(0, 30, 100, 1), solidImage.copy(0, 30, 100, 1));  // solid
}

// Many layers, as drawing programs write them, each found, named and
// switched on its own (how long it takes is for the CAD benchmark, which
// opens 100,000 of them beside the renderer's own reading of the file).
TEST(SvgDrawing, ManyLayersEachSwitchOnTheirOwn) {
  TestEnv env;
  constexpr int kCount = 20'000;
  QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50' "
                   "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>";
  for (int i = 0; i < kCount; ++i)
    svg += "<g inkscape:groupmode='layer' inkscape:label='L" + num(i) + "' style='display:inline'><rect x='" +
           num(i == 0 ? 0 : 2 + i % 98) + "' width='1' height='50' fill='#f00'/></g>";
  const CadOpenResult r = SvgDrawing::read(svg + "</svg>");
  ASSERT_TRUE(r.document) << r.error.toStdString();
  CadDocument& drawing = *r.document;
  ASSERT_EQ(drawing.layerCount(), kCount);
  EXPECT_EQ(drawing.layer(kCount - 1).name, "L" + QString::number(kCount - 1));
  drawing.setLayerVisible(0, false);
  EXPECT_FALSE(drawing.layer(0).visible);
  EXPECT_TRUE(drawing.layer(1).visible);
  QImage image = drawInto(drawing);
  EXPECT_EQ(countNear(image, QRect(0, 0, 2, 100), kRed, 60), 0);
  EXPECT_GT(countNear(image, QRect(4, 0, 190, 100), kRed, 60), 1000);
  drawing.setLayerVisible(0, true);
  image = drawInto(drawing);
  EXPECT_GT(countNear(image, QRect(0, 0, 2, 100), kRed, 60), 100);
}
