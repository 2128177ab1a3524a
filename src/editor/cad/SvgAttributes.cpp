/*
 * Turns the text of SVG attributes into ids, link targets, style declarations, dash patterns and
 * outline lengths. One number reader, which moves a cursor through the text, serves lengths with
 * units, point lists, dash lists and path data alike. svgDashCount combines a pattern from
 * svgDashes with a stroke length, such as svgShapeLength gives, into a number of pieces. Nothing
 * is remembered between calls except regular expressions that are built once.
 */
#include "editor/cad/SvgAttributes.h"

#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// The dash renderer uses at most this many entries of a pattern.
constexpr int kMaxDashEntries = 32;

// True for a lone sign or dot too, so callers still have to check what readNumber returns.
bool isNumberStart(QChar c) {
  return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
}

// Reads a number as the renderer's lists do ("1.5.5" is 1.5 and .5); NaN
// when none starts at `at`.
double readNumber(QStringView s, qsizetype& at) {
  const qsizetype start = at;
  qsizetype i = at;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
  bool digits = false;
  while (i < s.size() && s[i].isDigit()) ++i, digits = true;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && s[i].isDigit()) ++i, digits = true;
  }
  if (!digits) return std::nan("");
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    // The exponent counts only when a digit follows the e. In "5em" the cursor stays before the
    // "e", so 5 is the number and "em" is left over as the unit.
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'-' || s[j] == u'+')) ++j;
    if (j < s.size() && s[j].isDigit()) {
      while (j < s.size() && s[j].isDigit()) ++j;
      i = j;
    }
  }
  // The cursor moves only here, once a number was found; after NaN it still stands where it was.
  at = i;
  return s.mid(start, i - start).toDouble();
}

void skipSeparators(QStringView s, qsizetype& at) {
  while (at < s.size() && s[at].isSpace()) ++at;
  // At most one comma is skipped, so "1,,2" stops at the second comma and numberList returns just
  // the 1.
  if (at < s.size() && s[at] == u',') ++at;
  while (at < s.size() && s[at].isSpace()) ++at;
}

// The numbers at the start of a list, up to the first thing that is none.
std::vector<double> numberList(QStringView s) {
  std::vector<double> out;
  qsizetype at = 0;
  while (at < s.size() && s[at].isSpace()) ++at;
  while (at < s.size() && isNumberStart(s[at])) {
    const double v = readNumber(s, at);
    if (std::isnan(v)) break;
    out.push_back(v);
    skipSeparators(s, at);
  }
  return out;
}

// A length attribute in user units; 0 when missing or not a number.
double lengthOf(const QXmlStreamAttributes& a, QLatin1String name, double percent) {
  const QStringView text = a.value(name).trimmed();
  qsizetype at = 0;
  const double v = readNumber(text, at);
  if (!std::isfinite(v)) return 0;
  const QStringView unit = text.mid(at).trimmed();
  // The factors turn units into pixels at 96 to the inch: "25.4mm" gives 96 and "72pt" gives 96 as
  // well. For "50%" with `percent` 8 the result is 400.
  double scale = 1;
  if (unit == QLatin1String("mm")) scale = 96 / 25.4;
  else if (unit == QLatin1String("cm")) scale = 96 / 2.54;
  else if (unit == QLatin1String("in")) scale = 96;
  else if (unit == QLatin1String("pt")) scale = 96.0 / 72;
  else if (unit == QLatin1String("pc")) scale = 16;
  else if (unit == QLatin1String("%")) scale = percent;
  else if (!unit.isEmpty() && unit != QLatin1String("px")) scale = 16;  // em, ex: the font's size at most
  // The sign is dropped here, so callers get a magnitude and can't subtract two coordinates to
  // find a distance.
  return std::abs(v) * scale;
}

// An upper bound for the length of path data, its commands read as the
// renderer reads them (arc flags may be single digits without separators).
double pathLength(QStringView d) {
  double total = 0;
  // `start` is where z returns to. `control` is the last control point of a curve and is read only
  // when the segment before was a curve of the matching kind.
  QPointF current, start, control;
  QChar previous;
  QChar command;
  qsizetype at = 0;
  std::vector<double> args;
  const auto argCount = [](QChar c) {
    switch (c.toLower().unicode()) {
      case 'm': case 'l': case 't': return 2;
      case 'h': case 'v': return 1;
      case 'c': return 6;
      case 's': case 'q': return 4;
      case 'a': return 7;
      default: return 0;
    }
  };
  while (at < d.size()) {
    while (at < d.size() && (d[at].isSpace() || d[at] == u',')) ++at;
    if (at >= d.size()) break;
    // Without a new letter the previous command repeats with the next numbers, so "L 1 1 2 2"
    // makes two lines.
    if (d[at].isLetter()) {
      command = d[at++];
      if (command == u'z' || command == u'Z') {
        total += QLineF(current, start).length();
        current = start;
        previous = command;
        continue;
      }
      if (argCount(command) == 0) break;  // the renderer stops at an unknown command
    } else if (command.isNull() || !isNumberStart(d[at])) {
      break;
    }
    const int n = argCount(command);
    // A number right after z ends up here: z is still the command and takes no arguments, so the
    // walk stops instead of looping without moving the cursor.
    if (n == 0) break;
    args.clear();
    for (int k = 0; k < n; ++k) {
      while (at < d.size() && (d[at].isSpace() || d[at] == u',')) ++at;
      double v = std::nan("");
      // Arguments 3 and 4 of an arc are flags one character wide. In "0110" the flags are 0 and 1
      // and the next number is 10; reading plain numbers would swallow all four digits.
      if ((command == u'a' || command == u'A') && (k == 3 || k == 4) && at < d.size() &&
          (d[at] == u'0' || d[at] == u'1')) {
        v = d[at++] == u'1' ? 1 : 0;
      } else if (at < d.size()) {
        v = readNumber(d, at);
      }
      // A segment cut short adds nothing; the length of the segments completed before it is kept.
      if (!std::isfinite(v)) return total;
      args.push_back(v);
    }
    const bool relative = command.isLower();
    const QPointF base = relative ? current : QPointF();
    const auto point = [&](int i) {
      return base + QPointF(args[static_cast<size_t>(i)], args[static_cast<size_t>(i) + 1]);
    };
    const QChar lower = command.toLower();
    const bool smoothAfterCurve = (lower == u's' && (previous.toLower() == u'c' || previous.toLower() == u's')) ||
                                  (lower == u't' && (previous.toLower() == u'q' || previous.toLower() == u't'));
    // A smooth curve mirrors the last control point at the current point: control (8, 5) and
    // current (10, 0) give (12, -5). After any other kind of segment the current point itself
    // serves.
    const QPointF reflected = smoothAfterCurve ? 2 * current - control : current;
    QPointF end;
    if (lower == u'm') {
      end = point(0);
      start = end;
      // Only the stored command changes; `lower` still says m, so this pass adds no length for the
      // move.
      command = relative ? QChar(u'l') : QChar(u'L');  // further pairs are lines
    } else if (lower == u'l' || lower == u'h' || lower == u'v') {
      end = lower == u'l' ? point(0)
            : lower == u'h' ? QPointF(relative ? current.x() + args[0] : args[0], current.y())
                            : QPointF(current.x(), relative ? current.y() + args[0] : args[0]);
      total += QLineF(current, end).length();
    } else if (lower == u'c') {
      end = point(4);
      control = point(2);
      // A Bézier curve is never longer than the polygon through its control points, so the three
      // sides can stand in for it without measuring the curve.
      total += QLineF(current, point(0)).length() + QLineF(point(0), control).length() + QLineF(control, end).length();
    } else if (lower == u's') {
      end = point(2);
      control = point(0);
      total += QLineF(current, reflected).length() + QLineF(reflected, control).length() +
               QLineF(control, end).length();
    } else if (lower == u'q') {
      end = point(2);
      control = point(0);
      total += QLineF(current, control).length() + QLineF(control, end).length();
    } else if (lower == u't') {
      end = point(0);
      // The mirrored point is stored so that a following t can mirror it again.
      control = reflected;
      total += QLineF(current, control).length() + QLineF(control, end).length();
    } else {  // an arc: at most a whole ellipse, whose radii grow to reach the end point
      end = point(5);
      const double chord = QLineF(current, end).length();
      total += kPi * std::max(2 * std::max(std::abs(args[0]), std::abs(args[1])), chord) + chord;
    }
    previous = lower == u'm' ? QChar(u'm') : command;
    current = end;
  }
  return total;
}

}  // namespace

QString svgIdOf(const QXmlStreamAttributes& attributes) {
  const QStringView id = attributes.value(QLatin1String("id"));
  // An id that is present but empty counts as missing and falls through to xml:id.
  return (id.isEmpty() ? attributes.value(QLatin1String("xml:id")) : id).toString();
}

bool isSvgIdAttribute(QStringView name) { return name == QLatin1String("id") || name == QLatin1String("xml:id"); }

// The prefix is matched as text and not resolved to its namespace, so "a:href" is accepted as
// well.
bool isSvgHref(QStringView name) { return name == QLatin1String("href") || name.endsWith(QLatin1String(":href")); }

QString svgHrefOf(const QXmlStreamAttributes& attributes) {
  const QLatin1String xlink("xlink:href");
  // Presence decides, not content: an empty xlink:href is returned as it is, and no other href is
  // tried.
  if (attributes.hasAttribute(xlink)) return attributes.value(xlink).toString();
  for (const QXmlStreamAttribute& a : attributes)
    if (isSvgHref(a.qualifiedName())) return a.value().toString();
  return {};
}

bool isSvgGradient(QStringView element) {
  return element == QLatin1String("linearGradient") || element == QLatin1String("radialGradient") ||
         element == QLatin1String("solidColor");
}

bool svgFollowsLink(QStringView element) {
  return element == QLatin1String("use") || element == QLatin1String("pattern") || isSvgGradient(element);
}

QString svgLocalId(QStringView href) {
  href = href.trimmed();
  // A bare "#" has no id and is refused along with links that are not local.
  if (!href.startsWith(u'#') || href.size() < 2) return {};
  return href.mid(1).toString();
}

QString svgUrlId(QStringView value) {
  value = value.trimmed();
  if (!value.startsWith(QLatin1String("url("), Qt::CaseInsensitive)) return {};
  // The first closing bracket ends the reference and text after it is ignored, so "url(#a) red"
  // gives "a".
  const qsizetype close = value.indexOf(u')');
  if (close < 0) return {};
  QStringView inner = value.mid(4, close - 4).trimmed();
  if (inner.size() >= 2 && (inner.front() == u'\'' || inner.front() == u'"') && inner.back() == inner.front())
    inner = inner.mid(1, inner.size() - 2).trimmed();
  return svgLocalId(inner);
}

QString svgWithoutComments(QStringView css) {
  // The `$` branch lets a comment that is never closed run to the end of the text, and the dot has
  // to match newlines for comments that span several lines.
  static const QRegularExpression comment(QStringLiteral("/\\*.*?(\\*/|$)"),
                                          QRegularExpression::DotMatchesEverythingOption);
  return css.toString().remove(comment);
}

const QRegularExpression& svgSheetDashDeclaration() {
  // The value ends before the next semicolon or closing brace, so the last declaration of a rule
  // is found without a semicolon too.
  static const QRegularExpression dash(QStringLiteral("stroke-dasharray\\s*:\\s*([^;}]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return dash;
}

std::vector<SvgDeclaration> svgDeclarations(QStringView style) {
  std::vector<SvgDeclaration> out;
  for (const QString& part : svgWithoutComments(style).split(u';', Qt::SkipEmptyParts)) {
    // Only the first colon divides name from value; later ones stay in the value.
    const qsizetype colon = part.indexOf(u':');
    if (colon < 0 || part.contains(u'\\')) continue;
    out.push_back({part.left(colon).trimmed(), part.mid(colon + 1).trimmed()});
  }
  return out;
}

QString svgJoinDeclarations(const std::vector<SvgDeclaration>& declarations) {
  QStringList parts;
  for (const SvgDeclaration& d : declarations) parts << d.name + u':' + d.value;
  return parts.join(u';');
}

bool isSvgDashProperty(QStringView name) {
  return name.trimmed().compare(QLatin1String("stroke-dasharray"), Qt::CaseInsensitive) == 0;
}

SvgDashes svgDashes(QStringView value) {
  SvgDashes out;
  value = value.trimmed();
  if (value.isEmpty() || value == QLatin1String("none") || value == QLatin1String("inherit")) return out;
  std::vector<double> list = numberList(value);
  // Text without a leading number still counts as set, with no entries and period 0, which
  // svgDashCount reports as infinite.
  out.set = true;
  if (list.size() % 2 == 1) list.insert(list.end(), list.begin(), list.end());
  // Entries and period cover the same stretch: of 40 numbers the first 32 are counted and summed.
  // Negative lengths add nothing to the period.
  out.entries = static_cast<int>(std::min<size_t>(list.size(), kMaxDashEntries));
  for (int i = 0; i < out.entries; ++i) out.period += std::max(list[static_cast<size_t>(i)], 0.0);
  return out;
}

double svgDashCount(const SvgDashes& dashes, double length) {
  if (!dashes.set || !(length > 0)) return 0;
  // Written as a negation so that a NaN period is caught here too and never reaches the division.
  if (!(dashes.period > 0) || !std::isfinite(dashes.period)) return INFINITY;
  // A length of 100 with period 10 and 2 entries gives 20 pieces.
  return length / dashes.period * std::max(dashes.entries, 1);
}

double svgShapeLength(QStringView element, const QXmlStreamAttributes& a, double percent) {
  const auto len = [&](const char* name) { return lengthOf(a, QLatin1String(name), percent); };
  double out = 0;
  if (element == QLatin1String("path")) {
    out = pathLength(a.value(QLatin1String("d")));
  } else if (element == QLatin1String("line")) {
    // lengthOf has dropped the signs, so the sums are used: they can't be smaller than the real
    // differences, whichever side of zero the ends lie on.
    out = std::hypot(len("x2") + len("x1"), len("y2") + len("y1"));
  } else if (element == QLatin1String("polyline") || element == QLatin1String("polygon")) {
    const std::vector<double> p = numberList(a.value(QLatin1String("points")));
    for (size_t i = 2; i + 1 < p.size(); i += 2) out += std::hypot(p[i] - p[i - 2], p[i + 1] - p[i - 1]);
    // Closes the outline from the last whole point to the first. An odd trailing number is passed
    // over: with 7 numbers the last point is p[4], p[5].
    if (element == QLatin1String("polygon") && p.size() >= 4)
      out += std::hypot(p[p.size() - 2 - p.size() % 2] - p[0], p[p.size() - 1 - p.size() % 2] - p[1]);
  } else if (element == QLatin1String("rect")) {
    out = 2 * (len("width") + len("height"));
  } else if (element == QLatin1String("circle")) {
    out = 2 * kPi * len("r");
  } else if (element == QLatin1String("ellipse")) {
    // The circle on the larger radius is at least as long as the ellipse.
    out = 2 * kPi * std::max(len("rx"), len("ry"));
  }
  // An overflow or NaN becomes infinity, so it compares as too long against any finite limit.
  return std::isfinite(out) ? out : INFINITY;
}
