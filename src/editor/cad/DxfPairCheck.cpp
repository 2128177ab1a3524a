/*
 * Checks the bytes of an ASCII DXF file in one pass and corrects item counts that the file cannot
 * hold. The bytes are split into line views, which are then walked as code/value pairs while a few
 * flags remember the section and an open DIMENSION. Corrections are gathered on the side and
 * written into a copy at the end. A failure sets the error text and returns an empty array.
 */
#include "editor/cad/DxfGeometry.h"

#include <algorithm>
#include <vector>

#include "app/frmHelperU.h"

namespace {

// Group codes that state how many items follow, in the sections where
// dxflib reserves memory for them.
bool isCountCode(int code) { return (code >= 72 && code <= 76) || (code >= 90 && code <= 98); }

}  // namespace

// `error` must point to a string, while `dimensionBlocks` may be null when the names are not
// wanted.
QByteArray checkDxfPairs(const QByteArray& bytes, QString* error, std::vector<QByteArray>* dimensionBlocks) {
  if (bytes.startsWith("AutoCAD Binary DXF")) {
    *error = Translate(QStringLiteral("Binary DXF files are not supported; save the drawing as ASCII DXF."));
    return {};
  }
  // The lines, as views into the bytes; blank lines at the end do not count.
  std::vector<QByteArrayView> lines;
  lines.reserve(static_cast<size_t>(bytes.count('\n')) + 1);
  // With `<=`, bytes that end in a newline give one more, empty line, which matches the reserved
  // count and is dropped below.
  for (qsizetype from = 0; from <= bytes.size();) {
    qsizetype to = bytes.indexOf('\n', from);
    if (to < 0) to = bytes.size();
    lines.emplace_back(bytes.constData() + from, to - from);
    from = to + 1;
  }
  while (!lines.empty() && lines.back().trimmed().isEmpty()) lines.pop_back();

  const QString notDxf = Translate(QStringLiteral("The file is not a DXF drawing."));
  if (lines.size() < 2 || lines.size() % 2 != 0) {
    *error = lines.size() < 2 ? notDxf : Translate(QStringLiteral("The DXF file is incomplete."));
    return {};
  }
  const auto pairs = static_cast<qint64>(lines.size() / 2);
  bool firstSeen = false;
  bool inGeometry = false;  // ENTITIES or BLOCKS section
  bool sectionStart = false;
  bool inDimension = false;  // a DIMENSION entity whose block name is still to come
  std::vector<std::pair<size_t, QByteArray>> edits;
  for (qint64 n = 0; n < pairs; ++n) {
    bool ok = false;
    const int code = lines[static_cast<size_t>(2 * n)].trimmed().toInt(&ok);
    if (!ok) {
      *error = firstSeen ? Translate(QStringLiteral("The DXF file is damaged near line %1.")).arg(2 * n + 1) : notDxf;
      return {};
    }
    const QByteArrayView value = lines[static_cast<size_t>(2 * n + 1)].trimmed();
    if (!firstSeen && code != 999) {
      if (code != 0 || value != "SECTION") {
        *error = notDxf;
        return {};
      }
      firstSeen = true;
    }
    // The name counts only directly after "0 SECTION", so this must run before sectionStart is set
    // anew for the next pair.
    if (code == 2 && sectionStart) inGeometry = value == "ENTITIES" || value == "BLOCKS";
    // An empty entry keeps the list at one per DIMENSION, in file order. It must come before the
    // next line, which overwrites the flag.
    if (code == 0 && inDimension && dimensionBlocks) dimensionBlocks->emplace_back();  // one without a block
    if (code == 0) inDimension = inGeometry && value == "DIMENSION";
    if (code == 2 && inDimension) {
      if (dimensionBlocks) dimensionBlocks->push_back(value.toByteArray());
      // Only the first code 2 of a DIMENSION is its block name.
      inDimension = false;
    }
    sectionStart = code == 0 && value == "SECTION";
    if (inGeometry && isCountCode(code)) {
      bool isNumber = false;
      const qint64 count = value.toLongLong(&isNumber);
      // Pairs after this one, the most items that can follow: with 100 pairs and n = 89 it is 10,
      // so a count of 5000 becomes 10 and -3 becomes 0.
      const qint64 left = pairs - n - 1;
      if (isNumber && (count < 0 || count > left))
        edits.emplace_back(static_cast<size_t>(2 * n + 1), QByteArray::number(std::clamp<qint64>(count, 0, left)));
    }
  }
  if (lines[lines.size() - 2].trimmed() != "0" || lines.back().trimmed() != "EOF") {
    *error = Translate(QStringLiteral("The DXF file is incomplete."));
    return {};
  }
  if (edits.empty()) return bytes;
  QByteArray out;
  out.reserve(bytes.size());
  size_t next = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The edits were gathered in line order, at most one per line, so one index moving forward
    // finds them all.
    if (next < edits.size() && edits[next].first == i) out += edits[next++].second;
    else out += lines[i];
    out += '\n';
  }
  return out;
}
