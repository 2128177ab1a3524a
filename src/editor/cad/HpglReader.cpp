// Reading HP-GL and HP-GL/2 plot files into a drawing.
//
// The file is interpreted like a plotter would: two-letter instructions with
// their parameters move a pen that draws while it is down. Everything is
// read from the bytes as they lie; numbers are checked for range before they
// are used, and nothing is reserved from what a file states, so a damaged
// file gives a message and never a crash, a hang or a large allocation.
// Printer jobs (PJL, PCL and the raster data of RTL files) around the plot
// are skipped by their own lengths.
#include "editor/cad/HpglDrawing.h"

#include <QFile>
#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/frmHelperU.h"
#include "editor/cad/CadBuilder.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/PlotGeometry.h"

namespace {

// One GiB, handed to openCadFile() as the size limit.
constexpr qint64 kMaxHpglBytes = qint64(1) << 30;
constexpr double kPluPerMm = 40.0;
// A number of the file beyond this (in plotter or user units) is damage: the
// plotter's own range is +-2^30.
constexpr double kMaxNumber = 1e12;
// Whole-number parameters (types, modes, pens, angles, label origins) are
// within the plotter's integer range; beyond it a file is damaged.
constexpr double kMaxInteger = (1 << 30) - 1;
// Counts the bytes before the terminator; label() fails on a longer text.
constexpr int kMaxLabelBytes = 32768;
// Long pen-down runs are cut into outlines of this many points.
constexpr int kMaxRunPoints = 4096;
constexpr int kMaxArcSteps = 720;
// A dash pattern that would need more dashes on one line draws the line solid.
constexpr double kMaxDashesPerLine = 100000;
constexpr char kEsc = 0x1B;
constexpr char kEtx = 0x03;

// Default character size (SI), centimetres, and the default label advance.
constexpr double kDefaultCharWidthCm = 0.285;
constexpr double kDefaultCharHeightCm = 0.375;
// The pen advances this many character widths per character: at the default width of 114 plotter
// units that is 171 units.
constexpr double kCellAdvance = 1.5;

// Dash patterns of the fixed line types 1 to 8: lengths in percent of the
// pattern, drawn and left out in turn.
const std::array<std::vector<double>, 9>& dashPatterns() {
  // Indexed by line type. Entry 0 stays empty because segment() draws type 0 as dots without a
  // pattern. With a pattern of 500 plotter units, type 3 draws 350 and leaves out 150.
  static const std::array<std::vector<double>, 9> kPatterns = {{
      {},
      {0.5, 99.5},
      {50, 50},
      {70, 30},
      {80, 10, 0.5, 9.5},
      {70, 10, 10, 10},
      {50, 10, 10, 10, 10, 10},
      {70, 10, 0.5, 9.5, 0.5, 9.5},
      {50, 10, 0.5, 9.5, 10, 10, 0.5, 19.5},
  }};
  return kPatterns;
}

// Pens from 1 up cycle through the seven colours after white: pen 7 takes the last one, pen 8 is
// black again. White is for pen 0, which draws nothing.
QRgb defaultPenColour(int pen) {
  static const QRgb kPalette[] = {qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(255, 0, 0),   qRgb(0, 160, 0),
                                  qRgb(255, 200, 0),   qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 200, 200)};
  if (pen <= 0) return kPalette[0];
  return kPalette[1 + (pen - 1) % 7];
}

// Plain ASCII tests, independent of the locale; bytes above 0x7F are neither letters nor digits.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Packs two letters into one int so that instructions can be case labels. Both must be upper case,
// which run() sees to.
constexpr int mnemonic(char a, char b) { return (a << 8) | b; }

// Walks the bytes once with m_pos. run() finds an instruction and instruction() reads its
// parameters, changes the state or draws. Pen movements go through moveTo() to segment(), which
// collects lines in m_run until flushRun() hands them to the builder. Positions stay in plotter
// units until out() rotates them and converts to millimetres. The run is emitted with the pen,
// colour and width valid at the flush, so flushRun() has to come before a change to any of these.
class Interpreter {
 public:
  // The bytes are not copied: m_b points into the caller's array, which has to outlive the
  // interpreter.
  Interpreter(const QByteArray& bytes, DxfDrawing& drawing)
      : m_b(bytes.constData()), m_end(bytes.size()), m_build(drawing) {
    initialise(true);
  }

  QString run();

 private:
  // --- reading the file -------------------------------------------------
  void escape();
  void pjlLine();
  bool nextNumber(double* value);
  int numbers(double* out, int max);
  void skipParameters();
  // The first message wins, as later failures tend to follow from it. The false result lets
  // callers write "return fail(...)".
  bool fail(const QString& message) {
    if (m_error.isEmpty()) m_error = message;
    return false;
  }
  QString cutOff() const { return Translate(QStringLiteral("The plot file is cut off.")); }
  QString outOfRange() const { return Translate(QStringLiteral("The plot file holds a number out of range.")); }
  bool integerParameter(double value, int* out) {
    // Written as a negated comparison so that NaN fails too. What passes fits an int, and the cast
    // cuts off fractions: 2.9 becomes 2.
    if (!(std::abs(value) <= kMaxInteger)) return fail(outOfRange());
    *out = static_cast<int>(value);
    return true;
  }

  // --- the plotter's state ----------------------------------------------
  void initialise(bool full);
  void instruction(int code);
  void updateScaling();
  // Absolute points get scale and offset, distances just the scale; adding the offset to a
  // relative move would shift it by the origin each time.
  QPointF toPlu(double x, double y) const { return {x * m_sx + m_ox, y * m_sy + m_oy}; }
  QPointF deltaToPlu(double dx, double dy) const { return {dx * m_sx, dy * m_sy}; }
  QPointF out(const QPointF& plu) const;
  double patternLength() const;

  // --- drawing ------------------------------------------------------------
  void moveTo(const QPointF& target, bool drawn);
  void segment(const QPointF& a, const QPointF& b);
  void flushRun();
  void points(bool relative);
  void arc(const QPointF& centre, double sweep, double chord);
  void circle(double radius, double chord);
  void rectangle(const QPointF& corner, bool filled);
  void label();
  void encodedPolyline();
  // Pen 0 stands for no pen: moves still update the position, but nothing is emitted.
  bool drawing() const { return m_pen > 0; }
  int penLayer();
  QRgb penColour() const;
  double penWidthMm() const;
  void emitFill(QPainterPath path);

  const char* m_b;
  qsizetype m_end;
  qsizetype m_pos = 0;
  CadBuilder m_build;
  QString m_error;
  // While set, run() passes over everything but escape sequences and job-language lines. It starts
  // false, so a bare plot is read from its first byte.
  bool m_pcl = false;
  // Set by the instructions handled as part of a plot. If none turns up, run() reports that the
  // file is no HP-GL plot.
  bool m_recognised = false;
  bool m_stop = false;

  // Pen and position (plotter units, before rotation).
  int m_pen = 1;
  int m_layerPen = -1;  // the pen whose layer m_layerOfPen is
  int m_layerOfPen = 0;
  bool m_down = false;
  bool m_absolute = true;
  QPointF m_at;
  std::vector<double> m_widthMm;  // per pen; the last entry serves every higher pen
  // Colours set by PC, looked up before the default palette.
  std::vector<std::pair<int, QRgb>> m_colours;

  // Frame and scaling.
  QPointF m_p1, m_p2;
  bool m_scaled = false;
  std::array<double, 7> m_sc{};
  // How many numbers SC gave; updateScaling() uses it to tell stated values from missing ones.
  int m_scCount = 0;
  int m_scType = 0;
  double m_sx = 1, m_sy = 1, m_ox = 0, m_oy = 0;
  int m_rotation = 0;
  bool m_window = false;
  QRectF m_windowRect;

  // Line type.
  int m_lineType = -1;  // -1 solid
  // Percent of the distance from P1 to P2, used while m_patternMm is 0.
  double m_patternPercent = 4.0;
  double m_patternMm = 0;  // > 0: absolute pattern length
  // Passed by address to dashLine(), so the pattern can run on from one line to the next; LT and
  // initialise() set it back to 0.
  double m_dashPhase = 0;

  // Labels.
  double m_charWidth = 0, m_charHeight = 0;  // plotter units
  double m_direction = 0;                    // degrees
  int m_labelOrigin = 1;
  char m_terminator = kEtx;
  bool m_terminatorPrinted = false;

  // Polygon mode.
  bool m_polygonMode = false;
  // In output coordinates. It is kept after polygon mode ends so that EP and FP can both use it,
  // until PM0 or initialise() clears it.
  QPainterPath m_polygon;

  // The pen-down run being collected (output coordinates).
  QPainterPath m_run;
  // Goes up by two per line, since a line may need both a start and an end point.
  int m_runPoints = 0;
  QPointF m_runLast;
  // True while the next line may continue from m_runLast without a new subpath.
  bool m_runOpen = false;
};

// IN passes true, DF false, which leaves P1, P2, rotation and position alone. The selected pen and
// the PC colours survive both. Pending lines are not flushed here, so callers do that first.
void Interpreter::initialise(bool full) {
  if (full) {
    m_p1 = QPointF(0, 0);
    m_p2 = QPointF(10000, 7500);
    m_rotation = 0;
    m_at = QPointF(0, 0);
  }
  m_down = false;
  m_absolute = true;
  m_scaled = false;
  m_scCount = 0;
  // With m_scaled already cleared this sets the one-to-one mapping.
  updateScaling();
  m_window = false;
  m_lineType = -1;
  m_patternPercent = 4.0;
  m_patternMm = 0;
  m_dashPhase = 0;
  m_widthMm.assign(1, 0.35);
  m_charWidth = kDefaultCharWidthCm * 10 * kPluPerMm;
  m_charHeight = kDefaultCharHeightCm * 10 * kPluPerMm;
  m_direction = 0;
  m_labelOrigin = 1;
  m_terminator = kEtx;
  m_terminatorPrinted = false;
  m_polygonMode = false;
  m_polygon = QPainterPath();
}

QString Interpreter::run() {
  // Each branch moves m_pos forward, which is what ends the loop on arbitrary bytes.
  while (m_pos < m_end && m_error.isEmpty() && !m_stop) {
    const char c = m_b[m_pos];
    if (c == kEsc) {
      escape();
      continue;
    }
    if (m_pcl && c == '@') {
      pjlLine();
      continue;
    }
    // Separators, stray bytes and a letter without a second one are passed one byte at a time,
    // until two letters in a row are found.
    if (m_pcl || !isLetter(c) || m_pos + 1 >= m_end || !isLetter(m_b[m_pos + 1])) {
      ++m_pos;
      continue;
    }
    const int code = mnemonic(upper(c), upper(m_b[m_pos + 1]));
    m_pos += 2;
    instruction(code);
    // Tested after each instruction; an instruction in progress is not interrupted by it.
    if (!m_build.withinLimits())
      fail(Translate(QStringLiteral("The plot holds more than a picture can show; it is not converted.")));
  }
  // Lines drawn last are still in m_run when the file ends.
  flushRun();
  if (!m_error.isEmpty()) return m_error;
  if (!m_recognised) return Translate(QStringLiteral("The file is not an HP-GL plot."));
  return {};
}

// Printer and device control sequences: PJL/PCL around the plot (their data
// blocks skipped by the length they state) and the old plotters' "ESC ."
// device instructions.
void Interpreter::escape() {
  ++m_pos;
  if (m_pos >= m_end) return;
  const char c = m_b[m_pos];
  if (c == '.') {
    ++m_pos;
    if (m_pos >= m_end) return;
    const char what = m_b[m_pos++];
    // These device instructions carry parameters closed by ':'; the others end with their letter.
    if (std::string_view("@HIMNST").find(what) != std::string_view::npos) {
      // The search gives up after 64 bytes, so a missing ':' cannot swallow the plot.
      for (int n = 0; m_pos < m_end && n < 64; ++n)
        if (m_b[m_pos++] == ':') break;
    }
    return;
  }
  // A sequence of the form: kind, optional group letter, then numbers each followed by a letter. A
  // lower-case letter means another number follows, an upper-case one ends the sequence. ESC
  // "*b3W" has kind '*', group 'b' and value 3, and the three data bytes after the W are skipped.
  if (c >= 0x21 && c <= 0x2F) {
    const char kind = c;
    ++m_pos;
    if (m_pos < m_end && m_b[m_pos] >= 0x60 && m_b[m_pos] <= 0x7E) ++m_pos;  // group
    while (m_pos < m_end) {
      qsizetype start = m_pos;
      if (m_b[m_pos] == '+' || m_b[m_pos] == '-') ++m_pos;
      while (m_pos < m_end && (isDigit(m_b[m_pos]) || m_b[m_pos] == '.') && m_pos - start < 16) ++m_pos;
      // With no digits the conversion gives 0, so a bare 'W' skips no data.
      const double value = QByteArray(m_b + start, m_pos - start).toDouble();
      if (m_pos >= m_end) return;
      const char p = m_b[m_pos++];
      const bool last = p >= 0x40 && p <= 0x5E;
      const char which = upper(p);
      if (which == 'W' && kind != '%') {
        // A data block of that many bytes follows.
        if (!(value >= 0) || value > static_cast<double>(m_end - m_pos)) {
          fail(cutOff());
          return;
        }
        m_pos += static_cast<qsizetype>(value);
      }
      // ESC "%0B" switches to the plot. ESC "%0A" and the job end ESC "%-12345X" switch back to
      // printer mode, where plot letters are ignored.
      if (kind == '%' && last) {
        if (which == 'B') m_pcl = false;  // into HP-GL/2
        else if (which == 'A' || which == 'X') m_pcl = true;
      }
      // A byte that is no parameter letter also ends the sequence, so damage does not carry the
      // loop into the plot.
      if (last || !(p >= 0x60 && p <= 0x7E)) return;
    }
    return;
  }
  ++m_pos;
  if (c == 'E') m_pcl = true;  // printer reset: a PCL job
}

// A job-language line; "ENTER LANGUAGE" naming HP-GL/2 starts the plot.
void Interpreter::pjlLine() {
  // The line ends before an ESC as well, leaving that byte for run() to handle as a sequence of
  // its own.
  const qsizetype start = m_pos;
  while (m_pos < m_end && m_b[m_pos] != '\n' && m_b[m_pos] != kEsc) ++m_pos;
  const QByteArray line = QByteArray(m_b + start, m_pos - start).toUpper();
  if (m_pos < m_end && m_b[m_pos] == '\n') ++m_pos;
  // Upper-casing the line first makes the match independent of case, and the search for "HPGL"
  // accepts "HPGL2" too.
  if (line.startsWith("@PJL") && line.contains("ENTER") && line.contains("LANGUAGE") && line.contains("HPGL"))
    m_pcl = false;
}

// One number of the parameter list; false at its end (the ';', the next
// instruction or the end of the file).
bool Interpreter::nextNumber(double* value) {
  // The ';' is consumed, but a letter or ESC is left in place because it begins the next
  // instruction. "-12.5,3;" yields -12.5, then 3, then false. False also follows a number out of
  // range, so a caller that must tell the two apart looks at m_error. On false, *value is
  // unchanged.
  while (m_pos < m_end) {
    const char c = m_b[m_pos];
    if (c == ';') {
      ++m_pos;
      return false;
    }
    if (isLetter(c) || c == kEsc) return false;
    if (isDigit(c) || c == '+' || c == '-' || c == '.') break;
    ++m_pos;  // separators and stray bytes
  }
  if (m_pos >= m_end) return false;
  double sign = 1;
  if (m_b[m_pos] == '+' || m_b[m_pos] == '-') sign = m_b[m_pos++] == '-' ? -1 : 1;
  // There is no exponent form: letters begin instructions, so an 'E' ends the number.
  double v = 0;
  int digits = 0;
  while (m_pos < m_end && isDigit(m_b[m_pos])) {
    v = v * 10 + (m_b[m_pos++] - '0');
    ++digits;
  }
  if (m_pos < m_end && m_b[m_pos] == '.') {
    ++m_pos;
    double scale = 0.1;
    while (m_pos < m_end && isDigit(m_b[m_pos])) {
      v += (m_b[m_pos++] - '0') * scale;
      scale /= 10;
    }
  }
  // Digits before the point are counted with leading zeros. Thirteen of them can still exceed the
  // limit of 1e12, hence the second test on the value.
  if (digits > 13 || !(std::abs(v) <= kMaxNumber))
    return fail(outOfRange());
  *value = sign * v;
  return true;
}

// Up to `max` numbers; the rest of the list is passed over.
int Interpreter::numbers(double* out, int max) {
  // Reads on past max so that m_pos ends up behind the whole list. The entries of out beyond the
  // returned count keep what the caller put there.
  int n = 0;
  double v = 0;
  while (nextNumber(&v)) {
    if (n < max) out[n] = v;
    ++n;
  }
  return std::min(n, max);
}

// Parameters of instructions that draw nothing, quoted texts included.
void Interpreter::skipParameters() {
  while (m_pos < m_end) {
    const char c = m_b[m_pos];
    if (c == ';') {
      ++m_pos;
      return;
    }
    if (isLetter(c) || c == kEsc) return;
    // Quoted text may contain letters or ';', which would otherwise end the list too early.
    if (c == '"') {
      ++m_pos;
      while (m_pos < m_end && m_b[m_pos] != '"') ++m_pos;
    }
    ++m_pos;
  }
}

// Derives the mapping from user to plotter units from m_sc, P1 and P2, so it has to run after a
// change to any of them. With P1 (0,0), P2 (10000,7500) and SC 0,100,0,100 the factors are 100 and
// 75, and user point (50,50) lands at (5000,3750).
void Interpreter::updateScaling() {
  m_sx = m_sy = 1;
  m_ox = m_oy = 0;
  if (!m_scaled) return;
  const auto& s = m_sc;
  // m_scType may still hold the type of an earlier SC, so it counts only when this SC stated one.
  const int type = m_scCount >= 5 ? m_scType : 0;
  const double w = m_p2.x() - m_p1.x(), h = m_p2.y() - m_p1.y();
  double sx = 0, sy = 0, ox = 0, oy = 0;
  // For type 2 the second and fourth number are themselves the factors, in plotter units per user
  // unit; the first and third are the user coordinates of P1.
  if (type == 2) {
    sx = s[1];
    sy = s[3];
    ox = m_p1.x() - s[0] * sx;
    oy = m_p1.y() - s[2] * sy;
  } else {
    sx = w / (s[1] - s[0]);
    sy = h / (s[3] - s[2]);
    ox = m_p1.x() - s[0] * sx;
    oy = m_p1.y() - s[2] * sy;
    // Equal scaling on both axes takes the smaller factor, and the space left over is divided by
    // percentages, 50 if not given. In the example above both factors become 75, the width uses
    // 7500 of 10000 units and the x offset is 1250.
    if (type == 1 && std::isfinite(sx) && std::isfinite(sy)) {
      const double f = std::min(std::abs(sx), std::abs(sy));
      const double left = m_scCount >= 6 ? s[5] : 50, bottom = m_scCount >= 7 ? s[6] : 50;
      // Keeps the sign of each axis, so a mirrored scale stays mirrored.
      const double nx = std::copysign(f, sx), ny = std::copysign(f, sy);
      ox = m_p1.x() - s[0] * nx + (w - (s[1] - s[0]) * nx) * left / 100;
      oy = m_p1.y() - s[2] * ny + (h - (s[3] - s[2]) * ny) * bottom / 100;
      sx = nx;
      sy = ny;
    }
  }
  // Equal limits divide by zero above and arrive here as infinity or NaN. The one-to-one mapping
  // set at the top then stays in force.
  if (std::isfinite(sx) && std::isfinite(sy) && std::isfinite(ox) && std::isfinite(oy) && sx != 0 && sy != 0) {
    m_sx = sx;
    m_sy = sy;
    m_ox = ox;
    m_oy = oy;
  } else {
    m_scaled = false;  // a range of zero width maps nothing
  }
}

// Rotates about the plotter's origin, counter-clockwise, then converts. At 90 degrees the plotter
// point (400,0) comes out at (0,10) millimetres.
QPointF Interpreter::out(const QPointF& plu) const {
  QPointF p = plu;
  switch (m_rotation) {
    case 90: p = QPointF(-plu.y(), plu.x()); break;
    case 180: p = QPointF(-plu.x(), -plu.y()); break;
    case 270: p = QPointF(plu.y(), -plu.x()); break;
    default: break;
  }
  return p / kPluPerMm;
}

double Interpreter::patternLength() const {
  // An absolute length takes precedence. Otherwise the default 4 percent of the 12500 units
  // between the default P1 and P2 gives 500 units, or 12.5 mm.
  if (m_patternMm > 0) return m_patternMm * kPluPerMm;
  return QLineF(m_p1, m_p2).length() * m_patternPercent / 100;
}

int Interpreter::penLayer() {
  // The builder is asked for a layer when the pen differs from that of the last call; consecutive
  // paths of one pen reuse the answer.
  if (m_layerPen == m_pen) return m_layerOfPen;
  m_layerOfPen = m_build.layer(Translate(QStringLiteral("Pen")) + u' ' + QString::number(m_pen), penColour());
  m_layerPen = m_pen;
  return m_layerOfPen;
}

QRgb Interpreter::penColour() const {
  for (const auto& [pen, rgb] : m_colours)
    if (pen == m_pen) return rgb;
  return defaultPenColour(m_pen);
}

double Interpreter::penWidthMm() const {
  const size_t i = static_cast<size_t>(std::max(m_pen, 0));
  // back() is valid because initialise() and PW leave at least one entry in the list.
  return i < m_widthMm.size() ? m_widthMm[i] : m_widthMm.back();
}

// Emits the collected lines with the current pen, colour and width and starts an empty run. With
// pen 0 the run is dropped.
void Interpreter::flushRun() {
  if (m_runPoints > 1 && drawing()) m_build.path(penLayer(), penColour(), penWidthMm(), m_run);
  m_run = QPainterPath();
  m_runPoints = 0;
  m_runOpen = false;
}

// A drawn line from a to b (plotter units): clipped by the input window,
// cut by the line type, collected into the current run.
void Interpreter::segment(const QPointF& a, const QPointF& b) {
  // Polygon edges are recorded whichever pen is selected, without clipping or dashes; the pen
  // matters when EP or FP draws them.
  if (m_polygonMode) {
    if (m_polygon.elementCount() == 0) m_polygon.moveTo(out(a));
    m_polygon.lineTo(out(b));
    m_build.spend(1);
    return;
  }
  if (!drawing()) return;
  QLineF line(a, b);
  // A line wholly outside the window breaks the run, so the next visible line starts a new
  // subpath.
  if (m_window && !clipLine(m_windowRect, &line)) {
    m_runOpen = false;
    return;
  }
  // Joins a line to the run if it starts exactly where the last one ended, so connected lines form
  // one outline; otherwise it opens a new subpath.
  auto append = [this](const QPointF& from, const QPointF& to) {
    const QPointF f = out(from), t = out(to);
    if (!m_runOpen || m_runLast != f) m_run.moveTo(f);
    m_run.lineTo(t);
    m_runLast = t;
    m_runOpen = true;
    m_runPoints += 2;
    // Two points per line make this 2048 lines. The flush closes the run, so the next line starts
    // a fresh path at its own start point.
    if (m_runPoints >= kMaxRunPoints) {
      const QPointF last = m_runLast;
      flushRun();
      m_runLast = last;
    }
  };
  if (m_lineType == 0) {  // a dot at each end point
    // The dot is a stroke one plotter unit long, 0.025 mm, because a line of zero length has no
    // extent.
    append(line.p2(), line.p2() + QPointF(1, 0));
    m_runOpen = false;
    return;
  }
  // Types outside 1 to 8, among them -1 for solid, and lines of zero length go on to the plain
  // line at the end.
  if (m_lineType >= 1 && m_lineType <= 8 && line.length() > 0) {
    const double total = patternLength();
    std::vector<double> pattern;
    // Percentages become plotter units: type 2 on a 500 unit pattern gives 250 drawn and 250 left
    // out.
    for (double percent : dashPatterns()[static_cast<size_t>(m_lineType)]) pattern.push_back(percent * total / 100);
    bool gap = false;
    const bool cut = dashLine(line, pattern, &m_dashPhase, [&](const QPointF& from, const QPointF& to) {
      // Each dash after the first gets its own subpath.
      if (gap) m_runOpen = false;
      append(from, to);
      gap = true;
    }, kMaxDashesPerLine);
    // The run is closed so that the next line does not join the last dash. If dashLine() returns
    // false, the line is drawn solid below.
    if (cut) {
      m_runOpen = false;
      return;
    }
  }
  append(line.p1(), line.p2());
}

// The common path for pen movements from points, arcs, circles and encoded polylines. The target
// is checked before m_at takes it, and the negated test catches NaN as well.
void Interpreter::moveTo(const QPointF& target, bool drawn) {
  if (!(std::abs(target.x()) <= kMaxNumber && std::abs(target.y()) <= kMaxNumber)) {
    fail(outOfRange());
    return;
  }
  if (drawn) segment(m_at, target);
  else if (m_polygonMode) {
    // A pen-up move inside a polygon starts another subpath.
    m_polygon.moveTo(out(target));
  } else {
    m_runOpen = false;
  }
  m_at = target;
}

// Handles coordinates pair by pair as they are read, so a list of any length needs no buffer.
// Relative pairs each build on the point before: PR 10,0,0,10 from (0,0) ends at (10,10) when
// unscaled. An odd number at the end is ignored.
void Interpreter::points(bool relative) {
  double xy[2];
  int n = 0;
  double v = 0;
  while (nextNumber(&v)) {
    xy[n++] = v;
    if (n < 2) continue;
    n = 0;
    moveTo(relative ? m_at + deltaToPlu(xy[0], xy[1]) : toPlu(xy[0], xy[1]), m_down);
    if (!m_error.isEmpty()) return;
  }
}

void Interpreter::arc(const QPointF& centre, double sweep, double chord) {
  // The radius is the distance from the pen to the centre, so the arc begins exactly at the pen.
  const QPointF from = m_at - centre;
  const double radius = std::hypot(from.x(), from.y());
  if (!(radius <= kMaxNumber)) {
    fail(outOfRange());
    return;
  }
  // Beyond a full turn the arc would retrace itself.
  sweep = std::clamp(sweep, -360.0, 360.0);
  const double start = std::atan2(from.y(), from.x());
  const int steps = arcSteps(sweep, chord, kMaxArcSteps);
  QPointF end = m_at;
  for (int i = 1; i <= steps; ++i) {
    // Each angle is computed from the start, not from the step before, so rounding does not add
    // up. A positive sweep runs counter-clockwise: from (100,0) around (0,0), 90 degrees end at
    // (0,100).
    const double a = start + sweep * M_PI / 180 * i / steps;
    end = centre + QPointF(radius * std::cos(a), radius * std::sin(a));
    moveTo(end, m_down);
  }
}

void Interpreter::circle(double radius, double chord) {
  const QPointF centre = m_at;
  // The x factor alone scales the radius, so the circle stays round when the axes are scaled
  // differently.
  const double r = std::abs(radius * m_sx);
  if (!(r <= kMaxNumber)) {
    fail(outOfRange());
    return;
  }
  const int steps = arcSteps(360, chord, kMaxArcSteps);
  const bool down = m_down;
  // Outside polygon mode the circle becomes a path of its own, flushed before and after.
  if (!m_polygonMode) flushRun();
  moveTo(centre + QPointF(r, 0), false);
  for (int i = 1; i <= steps; ++i) {
    const double a = 2 * M_PI * i / steps;
    // Drawn whether the pen is up or down.
    moveTo(centre + QPointF(r * std::cos(a), r * std::sin(a)), true);
  }
  if (m_polygonMode) m_polygon.closeSubpath();
  else flushRun();
  // The pen returns to the centre, and the next line starts a new subpath there.
  m_at = centre;
  m_down = down;
  m_runOpen = false;
}

void Interpreter::emitFill(QPainterPath path) {
  if (!drawing() || path.isEmpty()) return;
  if (m_window) {
    QPainterPath window;
    // The path is in output coordinates, so the window's corners are converted the same way before
    // intersecting.
    window.addPolygon(QPolygonF({out(m_windowRect.topLeft()), out(m_windowRect.topRight()),
                                 out(m_windowRect.bottomRight()), out(m_windowRect.bottomLeft())}));
    path = path.intersected(window);
  }
  m_build.fill(penLayer(), penColour(), path);
}

// Draws from the pen to the opposite corner whether the pen is up or down. m_at is not changed, so
// the next instruction starts from the first corner.
void Interpreter::rectangle(const QPointF& corner, bool filled) {
  const QPointF a = m_at;
  const QPointF b(corner.x(), a.y()), c = corner, d(a.x(), corner.y());
  if (filled) {
    QPainterPath path;
    path.addPolygon(QPolygonF({out(a), out(b), out(c), out(d), out(a)}));
    emitFill(path);
    return;
  }
  flushRun();
  const bool polygonMode = m_polygonMode;
  // Switched off for the four edges, because segment() would otherwise add them to the stored
  // polygon.
  m_polygonMode = false;
  segment(a, b);
  segment(b, c);
  segment(c, d);
  segment(d, a);
  flushRun();
  m_polygonMode = polygonMode;
}

// LB: the text up to the label terminator, at the pen, in the current
// character size, direction and label origin.
void Interpreter::label() {
  QString text;
  bool ended = false;
  int lines = 1;
  int lastLine = 0;
  for (int n = 0; m_pos < m_end; ++n) {
    const char c = m_b[m_pos++];
    if (c == m_terminator) {
      if (m_terminatorPrinted) text += QChar::fromLatin1(c);
      ended = true;
      break;
    }
    // Tested after the terminator, so a label of exactly 32768 bytes still passes.
    if (n >= kMaxLabelBytes) {
      fail(Translate(QStringLiteral("A label of the plot file is too long.")));
      return;
    }
    // A line feed starts a new line and the count of its characters; other control bytes are
    // dropped.
    if (c == '\n') {
      text += u'\n';
      ++lines;
      lastLine = 0;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      text += QChar::fromLatin1(c);
      ++lastLine;
    }
  }
  if (!ended) {
    fail(cutOff());
    return;
  }
  m_recognised = true;
  // The unit vector along the text and the one a quarter turn counter-clockwise from it; further
  // lines step against the latter.
  const double radians = m_direction * M_PI / 180;
  const QPointF along(std::cos(radians), std::sin(radians));
  const QPointF across(-along.y(), along.x());
  // The window is tested at the pen position, so a label is shown whole or left out whole. In the
  // cases excluded here the pen still advances below.
  if (drawing() && m_charHeight > 0 && !text.trimmed().isEmpty() && !m_polygonMode &&
      (!m_window || m_windowRect.contains(m_at))) {
    DxfText t;
    t.position = out(m_at);
    t.height = m_charHeight / kPluPerMm;
    // Width to height relative to the default character: default sizes give 1, doubling the width
    // alone gives 2.
    const double ratio = m_charWidth / m_charHeight / (kDefaultCharWidthCm / kDefaultCharHeightCm);
    t.xScale = std::clamp(ratio, 0.05, 20.0);
    // The position went through out(), so the text has to turn by the plot's rotation as well.
    t.angle = m_direction + m_rotation;
    // Origins 11 to 19 are placed like 1 to 9. Three neighbouring numbers share a horizontal
    // position and differ in the vertical one: 14 becomes 4, giving hAlign 1 and vAlign 0.
    const int origin = (m_labelOrigin > 10 ? m_labelOrigin - 10 : m_labelOrigin);
    t.hAlign = std::clamp((origin - 1) / 3, 0, 2);
    const int v = (origin - 1) % 3;
    t.vAlign = v == 0 ? 0 : (v == 1 ? 2 : 3);
    t.text = text;
    m_build.text(penLayer(), penColour(), t);
  }
  // The pen ends after the last character, as a plotter leaves it.
  m_at += along * (m_charWidth * kCellAdvance * lastLine) - across * (m_charHeight * 2 * (lines - 1));
  // The pen moved without moveTo(), so the next line must begin a new subpath.
  m_runOpen = false;
}

// PE: a polyline in the compact base-64 (or, after "7", base-32) encoding.
void Interpreter::encodedPolyline() {
  // Flag characters and numbers alternate; want names what the next finished number is. The base
  // and the fraction hold until the ';', while pen-up and absolute apply to one point.
  bool sevenBit = false;
  bool penUpNext = false;
  bool absoluteNext = false;
  int fraction = 0;
  enum class Want { Flag, X, Y, Pen, Fraction } want = Want::Flag;
  double x = 0;
  long long acc = 0, mult = 1;
  int digits = 0;
  while (m_pos < m_end) {
    const auto c = static_cast<unsigned char>(m_b[m_pos++]);
    if (c == ';') {
      m_recognised = true;
      return;
    }
    // Flags are accepted only where a point may begin. Their codes lie below 63, the lowest digit,
    // so they cannot be mistaken for one.
    if (want == Want::Flag || want == Want::X) {
      if (digits == 0) {
        if (c == ':') { want = Want::Pen; continue; }
        if (c == '<') { penUpNext = true; continue; }
        if (c == '>') { want = Want::Fraction; continue; }
        if (c == '=') { absoluteNext = true; continue; }
        if (c == '7') { sevenBit = true; continue; }
      }
    }
    int digit = -1;
    bool last = false;
    if (sevenBit) {
      // Digits come in two ranges, and one from the upper range ends its number. Base 32 keeps
      // both within seven bits; base 64 uses bytes from 191 up for the last digit.
      if (c >= 63 && c <= 94) digit = c - 63;
      else if (c >= 95 && c <= 126) { digit = c - 95; last = true; }
    } else {
      if (c >= 63 && c <= 126) digit = c - 63;
      else if (c >= 191 && c <= 254) { digit = c - 191; last = true; }
    }
    if (digit < 0) continue;  // blanks and line ends between values
    // Seven base-64 digits are 42 bits, so acc and mult stay within a long long.
    if (++digits > 7) {
      fail(outOfRange());
      return;
    }
    // The lowest digit comes first, and bit 0 of the result is the sign. The bytes 65 and 192 are
    // the digits 2 and 1, so acc is 2 + 64 = 66 and the value is +33.
    acc += digit * mult;
    mult *= sevenBit ? 32 : 64;
    if (!last) continue;
    const long long magnitude = acc >> 1;
    const double value = (acc & 1) ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    acc = 0;
    mult = 1;
    digits = 0;
    switch (want) {
      case Want::Pen:
        // The lines so far belong to the old pen and are emitted before it changes.
        flushRun();
        m_pen = static_cast<int>(std::clamp(value, 0.0, 1024.0));
        want = Want::Flag;
        break;
      case Want::Fraction:
        fraction = static_cast<int>(std::clamp(value, 0.0, 26.0));
        want = Want::Flag;
        break;
      case Want::Flag:
      case Want::X:
        // The fraction is a number of binary places: 33 with fraction 2 is 8.25.
        x = std::ldexp(value, -fraction);
        want = Want::Y;
        break;
      case Want::Y: {
        const double y = std::ldexp(value, -fraction);
        // Points are relative to the pen unless marked with '=', whatever PA or PR has set.
        const QPointF target = absoluteNext ? toPlu(x, y) : m_at + deltaToPlu(x, y);
        // Points are drawn unless '<' came before them. The state of the last point stays in
        // m_down after the instruction.
        m_down = !penUpNext;
        moveTo(target, m_down);
        if (!m_error.isEmpty()) return;
        penUpNext = absoluteNext = false;
        want = Want::Flag;
        break;
      }
    }
  }
  fail(cutOff());
}

// Each case has to consume its own parameters, leaving m_pos at the next instruction, as run()
// would otherwise read the remainder as instructions.
void Interpreter::instruction(int code) {
  double p[8] = {};
  switch (code) {
    case mnemonic('I', 'N'):
      skipParameters();
      flushRun();
      initialise(true);
      m_recognised = true;
      return;
    case mnemonic('D', 'F'):
      skipParameters();
      flushRun();
      initialise(false);
      m_recognised = true;
      return;
    case mnemonic('S', 'P'): {
      flushRun();
      const int n = numbers(p, 1);
      // SP without a number puts the pen away, which is pen 0. Clamping comes before the cast to
      // keep the value within an int.
      m_pen = n > 0 ? static_cast<int>(std::clamp(p[0], 0.0, 1024.0)) : 0;
      m_recognised = true;
      return;
    }
    case mnemonic('P', 'U'):
    case mnemonic('P', 'D'):
      m_down = code == mnemonic('P', 'D');
      // In polygon mode the edges do not go into the run, so lifting the pen has nothing to flush.
      if (!m_down && !m_polygonMode) flushRun();
      points(!m_absolute);
      m_recognised = true;
      return;
    case mnemonic('P', 'A'):
    case mnemonic('P', 'R'):
      m_absolute = code == mnemonic('P', 'A');
      points(!m_absolute);
      m_recognised = true;
      return;
    case mnemonic('P', 'E'):
      encodedPolyline();
      return;
    case mnemonic('C', 'I'): {
      const int n = numbers(p, 2);
      // The chord angle is 5 degrees when none is given.
      if (n >= 1) circle(p[0], n >= 2 ? p[1] : 5);
      m_recognised = true;
      return;
    }
    case mnemonic('A', 'A'):
    case mnemonic('A', 'R'): {
      const int n = numbers(p, 4);
      if (n >= 3) {
        const QPointF centre =
            code == mnemonic('A', 'A') ? toPlu(p[0], p[1]) : m_at + deltaToPlu(p[0], p[1]);
        arc(centre, p[2], n >= 4 ? p[3] : 5);
      }
      m_recognised = true;
      return;
    }
    case mnemonic('E', 'A'):
    case mnemonic('E', 'R'):
    case mnemonic('R', 'A'):
    case mnemonic('R', 'R'): {
      const int n = numbers(p, 2);
      if (n >= 2) {
        const bool relative = code == mnemonic('E', 'R') || code == mnemonic('R', 'R');
        const QPointF corner = relative ? m_at + deltaToPlu(p[0], p[1]) : toPlu(p[0], p[1]);
        // rectangle() does not pass through moveTo(), so the range is tested here; a corner beyond
        // it draws nothing.
        if (std::abs(corner.x()) <= kMaxNumber && std::abs(corner.y()) <= kMaxNumber)
          rectangle(corner, code == mnemonic('R', 'A') || code == mnemonic('R', 'R'));
      }
      m_recognised = true;
      return;
    }
    case mnemonic('P', 'M'): {
      const int n = numbers(p, 1);
      int mode = 0;
      if (n > 0 && !integerParameter(p[0], &mode)) return;
      // Mode 0 starts a polygon at the pen. Mode 2 closes the outline and ends the mode; other
      // values close it and start another outline at the pen.
      if (mode == 0) {
        flushRun();
        m_polygonMode = true;
        m_polygon = QPainterPath();
        m_polygon.moveTo(out(m_at));
      } else if (m_polygonMode) {
        m_polygon.closeSubpath();
        if (mode == 2) m_polygonMode = false;
        else m_polygon.moveTo(out(m_at));
      }
      m_recognised = true;
      return;
    }
    case mnemonic('E', 'P'):
      skipParameters();
      if (!m_polygon.isEmpty() && drawing()) {
        flushRun();
        // The polygon is already in output coordinates and goes to the builder directly. It is
        // kept, so FP may still follow.
        m_build.path(penLayer(), penColour(), penWidthMm(), m_polygon);
      }
      m_recognised = true;
      return;
    case mnemonic('F', 'P'): {
      const int n = numbers(p, 1);
      // Filling works on a copy, leaving the stored polygon's fill rule alone.
      QPainterPath polygon = m_polygon;
      polygon.setFillRule(n > 0 && p[0] == 1 ? Qt::WindingFill : Qt::OddEvenFill);
      emitFill(polygon);
      m_recognised = true;
      return;
    }
    case mnemonic('L', 'T'): {
      flushRun();
      const int n = numbers(p, 3);
      m_dashPhase = 0;
      if (n == 0) {
        m_lineType = -1;
      } else {
        int type = 0;
        if (!integerParameter(p[0], &type)) return;
        // A negative type draws like its positive counterpart.
        m_lineType = std::abs(type);
        // Without a length the earlier one stays in force. LT 2,8,1 sets 8 mm, a pattern of 320
        // plotter units with 160 drawn.
        if (n >= 2 && p[1] > 0) {
          if (n >= 3 && p[2] == 1) {
            m_patternMm = p[1];
          } else {
            m_patternMm = 0;
            m_patternPercent = p[1];
          }
        }
      }
      m_recognised = true;
      return;
    }
    case mnemonic('P', 'W'): {
      flushRun();
      const int n = numbers(p, 2);
      const double width = n >= 1 ? std::clamp(p[0], 0.0, 1000.0) : 0.35;
      if (n >= 2 && p[1] >= 0 && p[1] <= 1024) {
        const auto pen = static_cast<size_t>(p[1]);
        const double rest = m_widthMm.back();
        // One entry beyond the pen is kept for the old width, because the last entry serves all
        // higher pens. From a single 0.35, PW 0.5,3 gives five entries with 0.5 at index 3 and
        // 0.35 at index 4.
        if (m_widthMm.size() <= pen + 1) m_widthMm.resize(pen + 2, rest);
        m_widthMm[pen] = width;
      } else {
        // Without a usable pen number the width applies to all pens.
        m_widthMm.assign(1, width);
      }
      m_recognised = true;
      return;
    }
    case mnemonic('P', 'C'): {
      flushRun();
      const int n = numbers(p, 4);
      int pen = 0;
      if (n >= 4 && integerParameter(p[0], &pen)) {
        const QRgb rgb = qRgb(static_cast<int>(std::clamp(p[1], 0.0, 255.0)),
                              static_cast<int>(std::clamp(p[2], 0.0, 255.0)),
                              static_cast<int>(std::clamp(p[3], 0.0, 255.0)));
        auto it = std::find_if(m_colours.begin(), m_colours.end(), [pen](const auto& e) { return e.first == pen; });
        // A colour already set for the pen is replaced; new entries stop at 1024, which bounds the
        // linear search in penColour().
        if (it != m_colours.end()) it->second = rgb;
        else if (m_colours.size() < 1024) m_colours.emplace_back(pen, rgb);
      }
      m_recognised = true;
      return;
    }
    case mnemonic('S', 'C'): {
      const int n = numbers(p, 7);
      if (n >= 5 && !integerParameter(p[4], &m_scType)) return;
      // Fewer than four numbers, as in a bare SC, switch scaling off.
      m_scaled = n >= 4;
      m_scCount = n;
      std::copy(p, p + 7, m_sc.begin());
      updateScaling();
      m_recognised = true;
      return;
    }
    case mnemonic('I', 'P'): {
      const int n = numbers(p, 4);
      if (n == 0) {
        m_p1 = QPointF(0, 0);
        m_p2 = QPointF(10000, 7500);
      } else if (n >= 2) {
        const QPointF size = m_p2 - m_p1;
        m_p1 = QPointF(p[0], p[1]);
        // With P1 alone given, P2 moves along and the frame keeps its size: from the defaults, IP
        // 1000,1000 puts P2 at (11000,8500).
        m_p2 = n >= 4 ? QPointF(p[2], p[3]) : m_p1 + size;
      }
      updateScaling();
      m_recognised = true;
      return;
    }
    case mnemonic('I', 'W'): {
      flushRun();
      const int n = numbers(p, 4);
      m_window = n >= 4;
      // Converted with the scaling valid now and stored in plotter units, so a later SC does not
      // move the window. Normalising allows the corners in either order.
      if (m_window) m_windowRect = QRectF(toPlu(p[0], p[1]), toPlu(p[2], p[3])).normalized();
      m_recognised = true;
      return;
    }
    case mnemonic('R', 'O'): {
      flushRun();
      const int n = numbers(p, 1);
      int angle = 0;
      if (n > 0 && !integerParameter(p[0], &angle)) return;
      // Any other angle counts as no rotation.
      m_rotation = (angle == 90 || angle == 180 || angle == 270) ? angle : 0;
      m_recognised = true;
      return;
    }
    case mnemonic('L', 'B'):
      label();
      return;
    case mnemonic('D', 'T'): {
      // The terminator is the byte right after the instruction.
      if (m_pos < m_end && m_b[m_pos] != ';') {
        // Taken as a raw byte, since nextNumber() would skip it as a separator or read it as part
        // of a number.
        m_terminator = m_b[m_pos++];
        double mode = 1;
        m_terminatorPrinted = false;
        if (m_pos < m_end && m_b[m_pos] == ',' && nextNumber(&mode)) m_terminatorPrinted = mode == 0;
        skipParameters();
      } else {
        m_terminator = kEtx;
        m_terminatorPrinted = false;
        skipParameters();
      }
      m_recognised = true;
      return;
    }
    case mnemonic('S', 'I'):
    case mnemonic('S', 'R'): {
      const int n = numbers(p, 2);
      const bool relative = code == mnemonic('S', 'R');
      // Negative or incomplete sizes leave the current one unchanged. SI gives centimetres, SR
      // percent of the P1 to P2 frame: SR 0.75,1.5 on the default frame is 75 by 112.5 plotter
      // units. The result is stored, so a later IP does not alter it.
      if (n >= 2 && p[0] >= 0 && p[1] >= 0) {
        if (relative) {
          m_charWidth = p[0] / 100 * std::abs(m_p2.x() - m_p1.x());
          m_charHeight = p[1] / 100 * std::abs(m_p2.y() - m_p1.y());
        } else {
          m_charWidth = p[0] * 10 * kPluPerMm;
          m_charHeight = p[1] * 10 * kPluPerMm;
        }
      } else if (n == 0) {
        m_charWidth = kDefaultCharWidthCm * 10 * kPluPerMm;
        m_charHeight = kDefaultCharHeightCm * 10 * kPluPerMm;
      }
      m_recognised = true;
      return;
    }
    case mnemonic('D', 'I'):
    case mnemonic('D', 'R'): {
      const int n = numbers(p, 2);
      if (n == 0) {
        m_direction = 0;
      } else if (n >= 2 && (p[0] != 0 || p[1] != 0)) {
        double run = p[0], rise = p[1];
        // DR states percent of the frame's width and height: on the default frame 1,1 becomes 100
        // by 75, about 36.9 degrees, where DI 1,1 gives 45.
        if (code == mnemonic('D', 'R')) {
          run *= (m_p2.x() - m_p1.x()) / 100;
          rise *= (m_p2.y() - m_p1.y()) / 100;
        }
        if (run != 0 || rise != 0) m_direction = std::atan2(rise, run) * 180 / M_PI;
      }
      m_recognised = true;
      return;
    }
    case mnemonic('L', 'O'): {
      const int n = numbers(p, 1);
      int origin = 1;
      if (n > 0 && !integerParameter(p[0], &origin)) return;
      // Numbers outside 1 to 9 and 11 to 19 fall back to 1, which keeps the arithmetic in label()
      // within range.
      m_labelOrigin = (origin >= 1 && origin <= 9) || (origin >= 11 && origin <= 19) ? origin : 1;
      m_recognised = true;
      return;
    }
    case mnemonic('S', 'M'):
      // Symbol mode names its character right after the instruction.
      if (m_pos < m_end && m_b[m_pos] != ';') ++m_pos;
      skipParameters();
      return;
    case mnemonic('B', 'L'):
    case mnemonic('W', 'D'):
      // Texts kept or shown by the plotter, up to the label terminator.
      while (m_pos < m_end && m_b[m_pos] != m_terminator) ++m_pos;
      if (m_pos >= m_end) fail(cutOff());
      else ++m_pos;
      return;
    case mnemonic('P', 'G'):
      skipParameters();
      // One page is one picture: what later pages plot would overlap it.
      flushRun();
      // A page instruction before anything is drawn does not stop the reading. The flush above
      // comes first so that pending lines count as drawn.
      if (!m_build.empty()) m_stop = true;
      return;
    default:
      // m_recognised is left alone, because any two letters of some other kind of file can end up
      // here.
      skipParameters();
      return;
  }
}

}  // namespace

// The comparison is exact, so the suffix has to be in lower case and without its dot.
bool isHpglExtension(const QString& s) {
  static const QStringList kList = {
      QStringLiteral("plt"), QStringLiteral("hgl"),  QStringLiteral("hg"),    QStringLiteral("hpg"),
      QStringLiteral("plo"), QStringLiteral("hp"),   QStringLiteral("hp1"),   QStringLiteral("hp2"),
      QStringLiteral("hpgl"), QStringLiteral("hpgl2"), QStringLiteral("gl2"), QStringLiteral("prn"),
      QStringLiteral("spl"), QStringLiteral("rtl")};
  return kList.contains(s);
}

CadOpenResult readHpglDrawing(const QByteArray& bytes) {
  CadOpenResult result;
  auto drawing = std::make_unique<DxfDrawing>();
  {
    // The inner scope destroys the interpreter and its builder before the drawing is finished and
    // moved.
    Interpreter interpreter(bytes, *drawing);
    result.error = interpreter.run();
  }
  // On an error the result carries the message and no document; what was drawn so far is
  // discarded.
  if (!result.error.isEmpty()) return result;
  // out() has already divided by 40, so the coordinates are millimetres.
  drawing->m_units = CadUnits::Millimetres;
  drawing->finish();
  result.document = std::move(drawing);
  return result;
}

CadOpenResult openHpglDrawing(const QString& path) { return openCadFile(path, kMaxHpglBytes, readHpglDrawing); }
