// Drawing the elements of a metafile (either encoding): descriptors and
// attributes kept as state, primitives turned into outlines, fills and texts
// of the drawing. Only the first picture is read.
#include "editor/cad/CgmDrawing.h"

#include <QFile>
#include <QHash>
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frmHelperU.h"
#include "editor/cad/CadBuilder.h"
#include "editor/cad/CgmParams.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/PlotGeometry.h"

namespace {

// 1 GiB, the size limit handed to openCadFile.
constexpr qint64 kMaxCgmBytes = qint64(1) << 30;
constexpr int kMaxArcSteps = 720;
constexpr double kChordDegrees = 2.0;
// Bounds both the indexes that are looked up and the growth of m_table, so a large start index
// cannot make the table huge.
constexpr int kMaxColours = 65536;
constexpr double kTwoPi = 2 * M_PI;

// Colours for indexes the metafile's table does not set: 0 is white, 1 is black, and whatever lies
// outside 0 to 7 is black.
QRgb defaultColour(int index) {
  static const QRgb kTable[] = {qRgb(255, 255, 255), qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 160, 0),
                                qRgb(0, 0, 255),     qRgb(255, 200, 0), qRgb(0, 200, 200), qRgb(255, 0, 255)};
  return index >= 0 && index < 8 ? kTable[index] : qRgb(0, 0, 0);
}

// An angle brought into (0, 2 pi].
double positiveTurn(double radians) {
  // fmod keeps the sign, so -pi/2 becomes 3 pi/2 by the next step. An angle of 0 becomes a full
  // turn, which makes an arc with equal start and end directions a whole circle.
  double a = std::fmod(radians, kTwoPi);
  if (a <= 1e-12) a += kTwoPi;
  return a;
}

// The width has no unit of its own: widthOut reads it by the width mode in force when something is
// drawn.
struct Pen {
  QRgb colour = qRgb(0, 0, 0);
  double width = 1;  // as written (scaled or absolute)
  int type = 1;      // solid
};

// A state machine fed by either walker. Attribute elements change the members, and primitives use
// the members as they stand at that moment, so the order of the elements matters. Geometry is
// worked out in VDC and goes through out() on its way to m_build.
class Interpreter final : public CgmSink {
 public:
  explicit Interpreter(DxfDrawing& drawing) : m_build(drawing) {}

  bool element(int code, CgmParams& p) override;
  CgmPrecisions& precisions() override { return m_prec; }
  QString& error() override { return m_error; }

  bool withinLimits() const { return m_build.withinLimits(); }
  // Drawing units per VDC unit. A stored factor counts just while the scale mode is metric.
  double unitScale() const { return m_metric ? m_metricScale : 1.0; }
  bool metric() const { return m_metric; }

 private:
  bool precisionElement(int code, CgmParams& p);
  bool colour(CgmParams& p, QRgb* rgb);
  QRgb indexed(double index) const;
  QPointF out(const QPointF& vdc) const;
  double extentSize() const;
  double widthOut(double written, bool absolute) const;
  std::vector<double> dashes(int type, double width) const;
  int layerFor(QRgb rgb);

  void polyline(const std::vector<QPointF>& points, bool closed);
  void area(const std::vector<std::vector<QPointF>>& figures, const std::vector<std::vector<bool>>& visible);
  // One figure with all its edges marked visible, the form in which rectangles, circles, ellipses
  // and closed arcs reach area().
  void closedArea(const std::vector<QPointF>& points) { area({points}, {std::vector<bool>(points.size(), true)}); }
  void text(const QPointF& at, const QString& s, bool final);
  std::vector<QPointF> arcPoints(const QPointF& centre, const QPointF& u, const QPointF& v, double t0, double sweep) const;
  bool arcThrough(const QPointF& a, const QPointF& b, const QPointF& c, QPointF* centre, double* r, double* t0,
                  double* sweep) const;
  void closeArc(std::vector<QPointF> points, const QPointF& centre, int closeType);

  CadBuilder m_build;
  CgmPrecisions m_prec;
  QString m_error;
  bool m_begun = false;
  // Set at the end of a picture; the next picture's beginning then ends the walk.
  bool m_picturesDone = false;

  bool m_metric = false;
  double m_metricScale = 1;
  bool m_directColour = false;
  bool m_lineAbsolute = false, m_edgeAbsolute = false;
  // The corners in force until the metafile states its own. Their order gives the axis directions
  // and their distance the nominal sizes.
  QPointF m_extent1{0, 0}, m_extent2{32767, 32767};
  double m_colourMin[3] = {0, 0, 0}, m_colourMax[3] = {255, 255, 255};
  // Grows as colour table elements are read. Indexes past its end fall back to defaultColour.
  std::vector<QRgb> m_table;
  QHash<QRgb, int> m_layerOf;
  // Once the metafile has stated a colour extent, a later colour precision must not replace it.
  bool m_colourExtentSet = false;

  Pen m_line, m_edge;
  bool m_edgeVisible = false;
  QRgb m_fill = qRgb(0, 0, 0);
  // 0 draws the outline in the fill colour, 1 to 3 fill the area, and any other value leaves it to
  // the edges.
  int m_interior = 0;  // hollow
  QRgb m_textColour = qRgb(0, 0, 0);
  double m_charHeight = -1;  // -1: a hundredth of the extent
  QPointF m_up{0, 1}, m_base{1, 0};
  double m_expansion = 1;
  int m_hAlign = 0, m_vAlign = 0;
  // A text may come in several elements. Its parts gather here, at the position of the first,
  // until one is marked final.
  QString m_pendingText;
  QPointF m_pendingAt;
  bool m_textPending = false;
};

bool Interpreter::precisionElement(int code, CgmParams& p) {
  // Precisions are part of the binary form only; the clear text states them
  // differently and needs none of them.
  if (!p.binary()) return true;
  // The cast alone would let 16.5 pass as 16, so the value must also equal its floor.
  auto allowed = [](double bits, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), static_cast<int>(bits)) != list.end() &&
           bits == std::floor(bits);
  };
  double bits = 0;
  int form = 0;
  double a = 0, b = 0;
  const QString bad = Translate(QStringLiteral("The metafile uses number precisions that cannot be read."));
  switch (code) {
    case cgmCode(1, 4):
    case cgmCode(1, 6):
    case cgmCode(1, 7):
    case cgmCode(1, 8):
    case cgmCode(3, 1):
      // The new width is itself read at the integer precision still in force. VDC integers of 8
      // bits are refused, though the other four kinds allow them.
      if (!p.integer(&bits) || !allowed(bits, {8, 16, 24, 32}) || (code == cgmCode(3, 1) && bits == 8)) {
        m_error = bad;
        return false;
      }
      if (code == cgmCode(1, 4)) m_prec.integer = static_cast<int>(bits);
      if (code == cgmCode(1, 6)) m_prec.index = static_cast<int>(bits);
      if (code == cgmCode(1, 7)) m_prec.colour = static_cast<int>(bits);
      if (code == cgmCode(1, 8)) m_prec.colourIndex = static_cast<int>(bits);
      if (code == cgmCode(3, 1)) m_prec.vdcInteger = static_cast<int>(bits);
      return true;
    case cgmCode(1, 5):
    case cgmCode(3, 2): {
      if (!p.enumerated(&form) || !p.integer(&a) || !p.integer(&b)) {
        m_error = bad;
        return false;
      }
      const bool fixed = form == 1;
      // The two parts add up to the 32 or 64 bits that readReal takes: 9 + 23 and 12 + 52 for
      // floating point, 16 + 16 and 32 + 32 for fixed point.
      const bool ok = fixed ? ((a == 16 && b == 16) || (a == 32 && b == 32)) : ((a == 9 && b == 23) || (a == 12 && b == 52));
      if (!ok) {
        m_error = bad;
        return false;
      }
      if (code == cgmCode(1, 5)) {
        m_prec.realFixed = fixed;
        m_prec.realWhole = static_cast<int>(a);
        m_prec.realFraction = static_cast<int>(b);
      } else {
        m_prec.vdcFixed = fixed;
        m_prec.vdcWhole = static_cast<int>(a);
        m_prec.vdcFraction = static_cast<int>(b);
      }
      return true;
    }
    // Other elements of classes 1 and 3 land here and are passed over without an error.
    default:
      return true;
  }
}

QRgb Interpreter::indexed(double index) const {
  // Negated so that NaN fails too. The range is checked before the cast, which is undefined for a
  // double that does not fit.
  if (!(index >= 0) || index >= kMaxColours) return qRgb(0, 0, 0);
  const auto i = static_cast<size_t>(index);
  return i < m_table.size() ? m_table[i] : defaultColour(static_cast<int>(i));
}

// Returns false with *rgb untouched when the parameters run out, so callers that ignore the result
// keep the colour they had.
bool Interpreter::colour(CgmParams& p, QRgb* rgb) {
  if (!m_directColour) {
    double index = 0;
    if (!p.colourIndex(&index)) return false;
    *rgb = indexed(index);
    return true;
  }
  double c[3] = {};
  if (!p.directColour(c)) return false;
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const double span = m_colourMax[i] - m_colourMin[i];
    // Places the component within its extent: 500 in an extent of 0 to 1000 gives 0.5, then 127.5,
    // rounded to 128. An extent of no width gives 0, and values outside it are clamped.
    const double f = span != 0 ? (c[i] - m_colourMin[i]) / span : 0;
    v[i] = static_cast<int>(std::lround(std::clamp(std::isfinite(f) ? f : 0.0, 0.0, 1.0) * 255));
  }
  *rgb = qRgb(v[0], v[1], v[2]);
  return true;
}

// Mirrors and scales but does not shift. With corners (0,100) and (100,0) the y axis runs down, so
// (10,20) becomes (10,-20) before scaling.
QPointF Interpreter::out(const QPointF& vdc) const {
  // The extent's corners say which way the axes run; the drawing's y is up.
  const double sx = m_extent2.x() < m_extent1.x() ? -1 : 1;
  const double sy = m_extent2.y() < m_extent1.y() ? -1 : 1;
  return QPointF(vdc.x() * sx, vdc.y() * sy) * unitScale();
}

double Interpreter::extentSize() const {
  // The longer side, from which scaled widths, dash lengths and the default text height are
  // derived.
  return std::max(std::abs(m_extent2.x() - m_extent1.x()), std::abs(m_extent2.y() - m_extent1.y()));
}

// Widths in drawing units: absolute widths are VDC lengths; scaled widths
// are multiples of a nominal width of a thousandth of the extent, and 1 or
// less draws the thinnest line.
double Interpreter::widthOut(double written, bool absolute) const {
  // Zero, negative and non-finite widths all become 0, the thinnest line.
  if (!(written > 0) || !std::isfinite(written)) return 0;
  if (absolute) return written * unitScale();
  // With an extent of 1000 in unscaled units, a width of 5 gives 5 and a width of 1 gives 0.
  return written <= 1 ? 0 : written * extentSize() / 1000 * unitScale();
}

// The width must already be in drawing units, as widthOut returns it. For an extent of 1000 and a
// width of 2 the unit is max(10, 4) = 10, so a dash is 20 long with a gap of 10. An empty result
// means a solid line.
std::vector<double> Interpreter::dashes(int type, double width) const {
  const double unit = std::max(extentSize() / 100 * unitScale(), width * 2);
  switch (type) {
    case 2: return {2 * unit, unit};                                      // dash
    case 3: return {unit / 8, unit / 2};                                  // dot
    case 4: return {2 * unit, unit / 2, unit / 8, unit / 2};              // dash dot
    case 5: return {2 * unit, unit / 2, unit / 8, unit / 2, unit / 8, unit / 2};  // dash dot dot
    default: return {};
  }
}

// Each colour gets one layer, made at its first use and found in m_layerOf afterwards. The mask
// drops the alpha byte, so pure red is named with #FF0000.
int Interpreter::layerFor(QRgb rgb) {
  const auto known = m_layerOf.constFind(rgb);
  if (known != m_layerOf.constEnd()) return known.value();
  return m_layerOf[rgb] = m_build.layer(Translate(QStringLiteral("Colour")) + QStringLiteral(" #") +
                           QStringLiteral("%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(),
                       rgb);
}

void Interpreter::polyline(const std::vector<QPointF>& points, bool closed) {
  if (points.size() < 2) return;
  const double width = widthOut(m_line.width, m_lineAbsolute);
  const std::vector<double> pattern = dashes(m_line.type, width);
  QPainterPath path;
  // Carried from segment to segment, so the dash pattern runs on round the corners instead of
  // starting anew at each point.
  double phase = 0;
  // Closing adds one more step, whose end point wraps round to points[0] through the modulo.
  const size_t n = points.size() + (closed ? 1 : 0);
  path.moveTo(out(points[0]));
  for (size_t i = 1; i < n; ++i) {
    const QLineF line(out(points[i - 1]), out(points[i % points.size()]));
    if (pattern.empty() ||
        !dashLine(line, pattern, &phase, [&path](const QPointF& a, const QPointF& b) {
          path.moveTo(a);
          path.lineTo(b);
        })) {
      // Moving just when the path is elsewhere keeps consecutive solid segments in one subpath, so
      // they stay joined.
      if (path.currentPosition() != line.p1()) path.moveTo(line.p1());
      path.lineTo(line.p2());
    }
  }
  m_build.path(layerFor(m_line.colour), m_line.colour, width, path);
}

// A filled area (by the interior style) and its edges where visible.
void Interpreter::area(const std::vector<std::vector<QPointF>>& figures, const std::vector<std::vector<bool>>& visible) {
  QPainterPath fill;
  // With the odd-even rule a figure lying inside another cuts a hole into it.
  fill.setFillRule(Qt::OddEvenFill);
  for (const auto& figure : figures) {
    // A polygon set whose last figure was closed ends with an empty figure, which is dropped here.
    if (figure.size() < 2) continue;
    fill.moveTo(out(figure[0]));
    for (size_t i = 1; i < figure.size(); ++i) fill.lineTo(out(figure[i]));
    fill.closeSubpath();
  }
  if (fill.isEmpty()) return;
  // Patterns and hatches (2 and 3) are drawn as plain fills. The outline of a hollow area has
  // width 0 and does not depend on the edge attributes.
  if (m_interior == 1 || m_interior == 2 || m_interior == 3) m_build.fill(layerFor(m_fill), m_fill, fill);
  else if (m_interior == 0) m_build.path(layerFor(m_fill), m_fill, 0, fill);
  if (!m_edgeVisible) return;
  const double width = widthOut(m_edge.width, m_edgeAbsolute);
  const std::vector<double> pattern = dashes(m_edge.type, width);
  QPainterPath edges;
  double phase = 0;
  for (size_t f = 0; f < figures.size(); ++f) {
    const auto& figure = figures[f];
    // Runs once per point, and the last turn joins the last point to the first. The flag at i
    // belongs to the edge that leaves point i.
    for (size_t i = 0; i + 1 < figure.size() + 1 && figure.size() >= 2; ++i) {
      // An edge without a flag counts as visible.
      if (f < visible.size() && i < visible[f].size() && !visible[f][i]) continue;
      const QLineF line(out(figure[i]), out(figure[(i + 1) % figure.size()]));
      if (pattern.empty() || !dashLine(line, pattern, &phase, [&edges](const QPointF& a, const QPointF& b) {
            edges.moveTo(a);
            edges.lineTo(b);
          })) {
        edges.moveTo(line.p1());
        edges.lineTo(line.p2());
      }
    }
  }
  m_build.path(layerFor(m_edge.colour), m_edge.colour, width, edges);
}

void Interpreter::text(const QPointF& at, const QString& s, bool final) {
  // Just the first part sets the position; for the parts that follow, the argument is ignored.
  if (!m_textPending) {
    m_pendingText.clear();
    m_pendingAt = at;
    m_textPending = true;
  }
  // Growth stops once the text has reached 32768 characters. The part that crosses the limit is
  // still added whole.
  if (m_pendingText.size() < 32768) m_pendingText += s;
  if (!final) return;
  // Cleared before the checks below, so a text that cannot be drawn is dropped and does not run
  // into the next one.
  m_textPending = false;
  const double height = (m_charHeight >= 0 ? m_charHeight : extentSize() / 100) * unitScale();
  const double upLength = std::hypot(m_up.x(), m_up.y()), baseLength = std::hypot(m_base.x(), m_base.y());
  // The vectors' lengths are divisors or give the direction, so a zero one leaves nothing to draw.
  if (!(height > 0) || upLength == 0 || baseLength == 0) return;
  DxfText t;
  t.position = out(m_pendingAt);
  t.height = height;
  // The difference takes the base vector through the same mirroring as the points, so the angle is
  // that of the drawing: a base of (0,1) with both axes unmirrored gives 90 degrees.
  const QPointF base = out(m_base) - out(QPointF(0, 0));
  t.angle = std::atan2(base.y(), base.x()) * 180 / M_PI;
  // The ratio of the two vectors stretches the letters: base length 2 against up length 1 doubles
  // their width, within the limits of 0.05 and 20.
  t.xScale = std::clamp(m_expansion * baseLength / upLength, 0.05, 20.0);
  // Centre (2) becomes 1, right (3) becomes 2, and the rest, normal and left among them, becomes
  // 0.
  t.hAlign = m_hAlign == 2 ? 1 : (m_hAlign == 3 ? 2 : 0);
  // Top and cap become 3 (top), half becomes 2 (middle), bottom becomes 1, and the rest sits on
  // the baseline as 0.
  t.vAlign = (m_vAlign == 1 || m_vAlign == 2) ? 3 : (m_vAlign == 3 ? 2 : (m_vAlign == 5 ? 1 : 0));
  t.text = m_pendingText;
  m_build.text(layerFor(m_textColour), m_textColour, t);
}

// Points of an ellipse arc c + cos(t) u + sin(t) v from t0 over sweep.
std::vector<QPointF> Interpreter::arcPoints(const QPointF& c, const QPointF& u, const QPointF& v, double t0,
                                            double sweep) const {
  // Gives steps + 1 points with both ends included, so a full turn repeats its first point at the
  // end. A negative sweep runs the other way. steps is a divisor below and must be at least 1.
  const int steps = arcSteps(sweep * 180 / M_PI, kChordDegrees, kMaxArcSteps);
  std::vector<QPointF> points;
  points.reserve(static_cast<size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = t0 + sweep * i / steps;
    points.push_back(c + u * std::cos(t) + v * std::sin(t));
  }
  return points;
}

// Finds the circle through three points, with the start angle at a and a signed sweep to c by way
// of b. Returns false when there is no usable circle.
bool Interpreter::arcThrough(const QPointF& a, const QPointF& b, const QPointF& c, QPointF* centre, double* r,
                             double* t0, double* sweep) const {
  // Four times the signed area of the triangle: (1,0), (0,1), (-1,0) has area 1 and gives 4. It
  // divides the centre's coordinates below.
  const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
  if (std::abs(d) < 1e-12) return false;  // the three points lie on one line
  const double aa = a.x() * a.x() + a.y() * a.y(), bb = b.x() * b.x() + b.y() * b.y(), cc = c.x() * c.x() + c.y() * c.y();
  *centre = QPointF((aa * (b.y() - c.y()) + bb * (c.y() - a.y()) + cc * (a.y() - b.y())) / d,
                    (aa * (c.x() - b.x()) + bb * (a.x() - c.x()) + cc * (b.x() - a.x())) / d);
  *r = QLineF(*centre, a).length();
  const auto angle = [centre](const QPointF& p) { return std::atan2(p.y() - centre->y(), p.x() - centre->x()); };
  *t0 = angle(a);
  // Both angles are measured counter-clockwise from a. For a (1,0), b (0,1), c (-1,0) the middle
  // lies at pi/2, before the end at pi, so the sweep is pi. With b at (0,-1) it lies at 3 pi/2,
  // past the end, and the sweep becomes pi - 2 pi = -pi.
  const double toEnd = positiveTurn(angle(c) - *t0);
  const double toMiddle = positiveTurn(angle(b) - *t0);
  *sweep = toMiddle <= toEnd ? toEnd : toEnd - kTwoPi;  // through the middle point
  // Points almost on a line can give a huge radius; those are refused as well.
  return std::isfinite(*r) && *r <= kCgmMaxNumber;
}

// Type 0 adds the centre as a corner, which makes a slice. Any other type lets area() close the
// arc straight from its end to its start, as a chord.
void Interpreter::closeArc(std::vector<QPointF> points, const QPointF& centre, int closeType) {
  if (closeType == 0) points.push_back(centre);  // pie
  closedArea(points);
}

// Returns false to stop the walk: with an error when nothing has begun or a precision is
// unreadable, without one at a proper end. A primitive or attribute whose parameters fall short
// mostly returns true and has no effect.
bool Interpreter::element(int code, CgmParams& p) {
  switch (code) {
    case cgmCode(0, 1):
      m_begun = true;
      return true;
    case cgmCode(0, 2):
      return false;
    case cgmCode(0, 3):
      // Ending the walk here counts as a success, so nothing after the second picture's beginning
      // is read.
      return !m_picturesDone;  // one picture is one drawing
    case cgmCode(0, 5):
      m_picturesDone = true;
      return true;
    default:
      break;
  }
  if (!m_begun) {
    m_error = Translate(QStringLiteral("The file is not a CGM metafile."));
    return false;
  }
  const int cls = code / 128;
  if (cls == 1 || cls == 3) {
    if (code == cgmCode(1, 3)) {
      int type = 0;
      if (p.enumerated(&type)) m_prec.vdcReal = type == 1;
      // Real coordinates start out with an extent up to (1,1) in place of the integer default. A
      // VDC extent that follows replaces both corners.
      if (m_prec.vdcReal) m_extent2 = QPointF(1, 1);
      return true;
    }
    if (code == cgmCode(1, 10)) {
      double lo[3] = {}, hi[3] = {};
      // Both triples are read before either is stored, so a short element leaves the old extent
      // whole.
      if (p.directColour(lo) && p.directColour(hi)) {
        for (int i = 0; i < 3; ++i) {
          m_colourMin[i] = lo[i];
          m_colourMax[i] = hi[i];
        }
        m_colourExtentSet = true;
      }
      return true;
    }
    // Must run before the maximum is set, which uses the new precision: 16 bits give 65535.
    const bool ok = precisionElement(code, p);
    // Without a stated extent, direct colours span what their precision holds.
    if (code == cgmCode(1, 7) && !m_colourExtentSet && p.binary())
      for (double& max : m_colourMax) max = std::ldexp(1.0, m_prec.colour) - 1;
    return ok;
  }
  QPointF a, b, c;
  double v = 0;
  int e = 0;
  switch (code) {
    case cgmCode(2, 1):
      if (p.enumerated(&e)) {
        // 1 means metric. A factor that is absent, zero or negative leaves m_metricScale as it
        // was.
        m_metric = e == 1;
        double factor = 1;
        // The factor is a floating-point real in the binary form.
        if (m_metric && p.floatReal(&factor) && factor > 0 && std::isfinite(factor)) m_metricScale = factor;
      }
      return true;
    case cgmCode(2, 2):
      if (p.enumerated(&e)) m_directColour = e == 1;
      return true;
    case cgmCode(2, 3):
      // 0 means absolute. The mode also decides whether a later width element is read as a VDC or
      // as a real, so it has to come before the width.
      if (p.enumerated(&e)) m_lineAbsolute = e == 0;
      return true;
    case cgmCode(2, 5):
      if (p.enumerated(&e)) m_edgeAbsolute = e == 0;
      return true;
    case cgmCode(2, 6):
      // Equal corners are ignored, since an extent of size 0 would take the nominal widths, dashes
      // and text heights down to 0.
      if (p.point(&a) && p.point(&b) && a != b) {
        m_extent1 = a;
        m_extent2 = b;
      }
      return true;
    case cgmCode(4, 1):
    case cgmCode(4, 7): {
      std::vector<QPointF> points;
      while (p.point(&a)) {
        points.push_back(a);
        // Gives the element up once the budget is spent. readCgmDrawing asks withinLimits after
        // the walk and reports it.
        if (!m_build.spend(1)) return true;
      }
      if (code == cgmCode(4, 1)) polyline(points, false);
      else closedArea(points);
      return true;
    }
    case cgmCode(4, 2):
      // Every two points form a line of their own; a single point left over at the end is dropped.
      while (p.point(&a) && p.point(&b)) {
        polyline({a, b}, false);
        if (!m_build.withinLimits()) return true;
      }
      return true;
    case cgmCode(4, 8): {
      std::vector<std::vector<QPointF>> figures(1);
      std::vector<std::vector<bool>> visible(1);
      while (p.point(&a) && p.enumerated(&e)) {
        figures.back().push_back(a);
        // The flag after each point is 0 for an invisible edge and 1 for a visible one; 2 and 3
        // are the same but also close the figure.
        visible.back().push_back(e == 1 || e == 3);
        if (!m_build.spend(1)) return true;
        // Points that follow belong to a new figure. After the last closing flag this one stays
        // empty, and area() skips it.
        if (e >= 2) {
          figures.emplace_back();
          visible.emplace_back();
        }
      }
      area(figures, visible);
      return true;
    }
    case cgmCode(4, 4):
    case cgmCode(4, 5): {
      double dx = 0, dy = 0;
      // The box of a restricted text comes before its position, so it must be read to reach the
      // rest. Its size does not change how the text is drawn.
      if (code == cgmCode(4, 5) && !(p.vdc(&dx) && p.vdc(&dy))) return true;
      QString s;
      if (p.point(&a) && p.enumerated(&e) && p.string(&s)) text(a, s, e == 1);
      return true;
    }
    case cgmCode(4, 6): {
      QString s;
      // A part without a pending text before it has no position to go to and is ignored.
      if (m_textPending && p.enumerated(&e) && p.string(&s)) text(m_pendingAt, s, e == 1);
      return true;
    }
    case cgmCode(4, 11):
      // Two opposite corners are given; the other two mix their coordinates.
      if (p.point(&a) && p.point(&b)) closedArea({a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())});
      return true;
    case cgmCode(4, 12):
      if (p.point(&a) && p.vdc(&v) && v > 0) {
        std::vector<QPointF> points = arcPoints(a, QPointF(v, 0), QPointF(0, v), 0, kTwoPi);
        // The last point repeats the first, and closing the area joins them anyway. Left in, it
        // would add an edge of no length.
        points.pop_back();
        closedArea(points);
      }
      return true;
    case cgmCode(4, 13):
    case cgmCode(4, 14): {
      if (!(p.point(&a) && p.point(&b) && p.point(&c))) return true;
      QPointF centre;
      double r = 0, t0 = 0, sweep = 0;
      std::vector<QPointF> points;
      // Where arcThrough finds no circle, the curve becomes the straight line from the first point
      // to the last.
      if (arcThrough(a, b, c, &centre, &r, &t0, &sweep)) points = arcPoints(centre, QPointF(r, 0), QPointF(0, r), t0, sweep);
      else points = {a, c};
      if (code == cgmCode(4, 13)) polyline(points, false);
      else if (p.enumerated(&e)) closeArc(points, centre, e);
      return true;
    }
    case cgmCode(4, 15):
    case cgmCode(4, 16): {
      double sx = 0, sy = 0, ex = 0, ey = 0;
      if (!(p.point(&a) && p.vdc(&sx) && p.vdc(&sy) && p.vdc(&ex) && p.vdc(&ey) && p.vdc(&v)) || !(v > 0)) return true;
      const double t0 = std::atan2(sy, sx);
      // The two vectors give directions from the centre, and their lengths do not matter. From
      // (1,0) to (0,1) the sweep is pi/2; from (0,1) to (1,0) it is 3 pi/2, since arcs here run
      // counter-clockwise in VDC.
      const double sweep = positiveTurn(std::atan2(ey, ex) - t0);
      const std::vector<QPointF> points = arcPoints(a, QPointF(v, 0), QPointF(0, v), t0, sweep);
      if (code == cgmCode(4, 15)) polyline(points, false);
      else if (p.enumerated(&e)) closeArc(points, a, e);
      return true;
    }
    case cgmCode(4, 17):
    case cgmCode(4, 18):
    case cgmCode(4, 19): {
      if (!(p.point(&a) && p.point(&b) && p.point(&c))) return true;
      // The vectors from the centre to the ends of two conjugate diameters; arcPoints blends them
      // by cosine and sine, so they need not be at right angles.
      const QPointF u = b - a, w = c - a;
      if (code == cgmCode(4, 17)) {
        std::vector<QPointF> points = arcPoints(a, u, w, 0, kTwoPi);
        points.pop_back();
        closedArea(points);
        return true;
      }
      double sx = 0, sy = 0, ex = 0, ey = 0;
      if (!(p.vdc(&sx) && p.vdc(&sy) && p.vdc(&ex) && p.vdc(&ey))) return true;
      const double det = u.x() * w.y() - u.y() * w.x();
      // Parallel or zero vectors span no ellipse, and param below divides by this value.
      if (det == 0) return true;
      // The parameter of a direction: where the ray meets the ellipse.
      const auto param = [&](double x, double y) {
        // Writes the direction as s u + t w and takes the angle of (s, t). For u (2,0), w (0,1)
        // and direction (1,1) this is s 0.5 and t 1, about 63.4 degrees, where the ellipse has its
        // point (0.89, 0.89).
        return std::atan2((u.x() * y - u.y() * x) / det, (x * w.y() - y * w.x()) / det);
      };
      const double t0 = param(sx, sy);
      const double sweep = positiveTurn(param(ex, ey) - t0);
      const std::vector<QPointF> points = arcPoints(a, u, w, t0, sweep);
      if (code == cgmCode(4, 18)) polyline(points, false);
      else if (p.enumerated(&e)) closeArc(points, a, e);
      return true;
    }
    case cgmCode(5, 2):
      if (p.index(&v)) m_line.type = static_cast<int>(v);
      return true;
    case cgmCode(5, 3):
      // Must follow the same mode as widthOut, because a VDC and a real can differ in size in the
      // binary form.
      if (m_lineAbsolute ? p.vdc(&v) : p.real(&v)) m_line.width = v;
      return true;
    case cgmCode(5, 4):
      colour(p, &m_line.colour);
      return true;
    case cgmCode(5, 12):
      if (p.real(&v) && v > 0) m_expansion = v;
      return true;
    case cgmCode(5, 14):
      colour(p, &m_textColour);
      return true;
    case cgmCode(5, 15):
      // Negative heights are refused because -1 stands for a height that was never set. A height
      // of 0 is kept and draws no text.
      if (p.vdc(&v) && v >= 0) m_charHeight = v;
      return true;
    case cgmCode(5, 16): {
      double ux = 0, uy = 0, bx = 0, by = 0;
      // All four numbers are read first, so the up and base vectors change together or not at all.
      if (p.vdc(&ux) && p.vdc(&uy) && p.vdc(&bx) && p.vdc(&by)) {
        m_up = QPointF(ux, uy);
        m_base = QPointF(bx, by);
      }
      return true;
    }
    case cgmCode(5, 18): {
      int h = 0, vv = 0;
      if (p.enumerated(&h) && p.enumerated(&vv)) {
        m_hAlign = h;
        m_vAlign = vv;
      }
      return true;
    }
    case cgmCode(5, 22):
      if (p.enumerated(&e)) m_interior = e;
      return true;
    case cgmCode(5, 23):
      colour(p, &m_fill);
      return true;
    case cgmCode(5, 27):
      if (p.index(&v)) m_edge.type = static_cast<int>(v);
      return true;
    case cgmCode(5, 28):
      if (m_edgeAbsolute ? p.vdc(&v) : p.real(&v)) m_edge.width = v;
      return true;
    case cgmCode(5, 29):
      colour(p, &m_edge.colour);
      return true;
    case cgmCode(5, 30):
      if (p.enumerated(&e)) m_edgeVisible = e == 1;
      return true;
    case cgmCode(5, 34): {
      double start = 0;
      if (!p.colourIndex(&start) || !(start >= 0) || start >= kMaxColours) return true;
      auto i = static_cast<size_t>(start);
      const bool direct = m_directColour;
      // colour() chooses its reader by this member, so it is switched for the loop and must be put
      // back afterwards; the loop has no way out that skips that.
      m_directColour = true;  // the table's entries are direct colours
      QRgb rgb = 0;
      while (i < static_cast<size_t>(kMaxColours) && colour(p, &rgb)) {
        // A table that starts past the present end gets the default colours in between: starting
        // at 10 with an empty table, 0 to 9 take defaults and 10 the colour just read. resize
        // alone would leave them zero.
        if (m_table.size() <= i) {
          const size_t from = m_table.size();
          m_table.resize(i + 1);
          for (size_t k = from; k <= i; ++k) m_table[k] = defaultColour(static_cast<int>(k));
        }
        m_table[i++] = rgb;
      }
      m_directColour = direct;
      return true;
    }
    default:
      return true;  // elements the drawing does not need
  }
}

}  // namespace

CadOpenResult readCgmDrawing(const QByteArray& bytes) {
  CadOpenResult result;
  // Reaches the result just on success; the early return on an error destroys it and leaves the
  // result's document unset.
  auto drawing = std::make_unique<DxfDrawing>();
  {
    // The inner block ends the interpreter, and the builder it holds, before the drawing is
    // finished and handed over.
    Interpreter interpreter(*drawing);
    bool ended = false;
    // The text form is tried first. The two tests cannot both succeed: a binary file starts with a
    // zero byte, which is neither a blank nor a letter.
    if (looksLikeClearTextCgm(bytes)) ended = walkClearTextCgm(bytes, interpreter);
    else if (looksLikeBinaryCgm(bytes)) ended = walkBinaryCgm(bytes, interpreter);
    else interpreter.error() = Translate(QStringLiteral("The file is not a CGM metafile."));
    // Replaces any other message, because a walk that gave up on the budget may go on to report
    // something else.
    if (!interpreter.withinLimits())
      interpreter.error() =
          Translate(QStringLiteral("The metafile holds more than a picture can show; it is not converted."));
    // Both are needed: a walk can fail with a message, or return false without one.
    if (!interpreter.error().isEmpty() || !ended) {
      result.error = interpreter.error().isEmpty() ? Translate(QStringLiteral("The metafile is cut off."))
                                                   : interpreter.error();
      return result;
    }
    drawing->m_units = CadUnits::Millimetres;
  }
  // Called after the last element has been drawn, when the drawing's contents are complete.
  drawing->finish();
  result.document = std::move(drawing);
  return result;
}

// Hands the size limit and the reader for the bytes to openCadFile.
CadOpenResult openCgmDrawing(const QString& path) { return openCadFile(path, kMaxCgmBytes, readCgmDrawing); }
