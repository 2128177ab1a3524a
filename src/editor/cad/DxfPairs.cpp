/*
 * Cuts the bytes of an ASCII DXF file into records and turns their values into numbers. readLine
 * feeds readPair, and nextRecord gathers pairs until the next code 0, which it keeps as pending to
 * open the following record. The views in pairs and records point into the caller's bytes, which
 * must outlive them. The first error stays and ends all further reading.
 */
#include "editor/cad/DxfPairs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/frmHelperU.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(const char* begin, const char* end) {
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  return std::string_view(begin, static_cast<size_t>(end - begin));
}

// A whole number without blanks: optional sign and digits only.
bool parseCode(std::string_view text, int* code) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a minus sign but no plus, so the plus is skipped by hand.
  if (first < last && *first == '+') ++first;
  if (first == last) return false;
  const auto [end, ec] = std::from_chars(first, last, *code);
  // Requiring the whole text to be used up refuses a code such as "12abc".
  return ec == std::errc() && end == last;
}

}  // namespace

DxfPairReader::DxfPairReader(const char* data, qint64 size) : m_at(data), m_end(data + size) {}

void DxfPairReader::fail(const QString& message) {
  if (m_error.isEmpty()) m_error = message;
  m_at = m_end;
}

bool DxfPairReader::readLine(std::string_view* line) {
  if (m_at >= m_end) return false;
  const auto* newline =
      static_cast<const char*>(std::memchr(m_at, '\n', static_cast<size_t>(m_end - m_at)));
  const char* stop = newline ? newline : m_end;
  *line = trimmed(m_at, stop);
  m_at = newline ? newline + 1 : m_end;
  // m_line is now the number of the line just read, counted from 1.
  ++m_line;
  return true;
}

bool DxfPairReader::readPair(DxfPair* pair) {
  std::string_view codeLine;
  if (!readLine(&codeLine)) return false;
  if (!parseCode(codeLine, &pair->code)) {
    // Blank lines after the last pair end the file; anything else is damage.
    if (codeLine.empty()) {
      const char* rest = m_at;
      while (rest < m_end && (isBlank(*rest) || *rest == '\n')) ++rest;
      if (rest == m_end) {
        // Sets no error here: without an "EOF" record before it, nextRecord reports the file as
        // incomplete.
        m_at = m_end;
        return false;
      }
    }
    fail(m_started ? Translate(QStringLiteral("The DXF file is damaged near line %1.")).arg(m_line)
                   : Translate(QStringLiteral("The file is not a DXF drawing.")));
    return false;
  }
  if (!readLine(&pair->value)) {
    fail(m_started ? Translate(QStringLiteral("The DXF file is incomplete."))
                   : Translate(QStringLiteral("The file is not a DXF drawing.")));
    return false;
  }
  return true;
}

bool DxfPairReader::nextRecord(DxfRecord* record) {
  if (m_eof || !m_error.isEmpty()) return false;
  record->pairs.clear();
  if (!m_havePending) {
    // The file's first record: comments, then "0 SECTION".
    DxfPair pair;
    do {
      if (!readPair(&pair)) {
        fail(Translate(QStringLiteral("The file is not a DXF drawing.")));
        return false;
      }
    } while (pair.code == 999);
    if (pair.code != 0 || pair.value != "SECTION") {
      fail(Translate(QStringLiteral("The file is not a DXF drawing.")));
      return false;
    }
    m_started = true;
    m_pending = pair;
    m_pendingLine = m_line - 1;
    m_havePending = true;
  }
  record->type = m_pending.value;
  record->line = m_pendingLine;
  // "EOF" is handed out as a record without pairs; the next call returns false with error() still
  // empty.
  if (record->type == "EOF") {
    m_eof = true;
    return true;
  }
  DxfPair pair;
  while (readPair(&pair)) {
    if (pair.code == 0) {
      // This pair belongs to the next record, so it is kept for the next call and not added to
      // this one.
      m_pending = pair;
      m_pendingLine = m_line - 1;
      return true;
    }
    record->pairs.push_back(pair);
  }
  // The pairs ran out before "EOF": a file cut short (or damaged, said above).
  fail(Translate(QStringLiteral("The DXF file is incomplete.")));
  return false;
}

double dxfReal(std::string_view value) {
  const char* first = value.data();
  const char* last = first + value.size();
  if (first < last && *first == '+') ++first;
  double out = 0;
  const auto [end, ec] = std::from_chars(first, last, out);
  // from_chars leaves `out` untouched here, so the sign and the exponent decide: "1e-400" gives 0
  // and "-1e400" minus infinity.
  if (ec == std::errc::result_out_of_range && end == last) {
    // Beyond the range of a double: too small is zero, too large infinite
    // (which the entities refuse).
    const bool negative = first < last && *first == '-';
    const char* e = first;
    while (e < last && *e != 'e' && *e != 'E') ++e;
    if (e + 1 < last && e[1] == '-') return negative ? -0.0 : 0.0;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  // Text left over after the number also gives NaN. A literal "inf" or "nan" does parse, so
  // callers still have to test for finite values.
  if (ec != std::errc() || end != last) return std::numeric_limits<double>::quiet_NaN();
  return out;
}

int dxfInt(std::string_view value, int fallback) {
  const char* first = value.data();
  const char* last = first + value.size();
  if (first < last && *first == '+') ++first;
  long long whole = 0;
  const auto [end, ec] = std::from_chars(first, last, whole);
  if (ec == std::errc() && end == last) {
    // 3000000000 fits a long long but not an int, so it gives the fallback and is not cut down to
    // a wrong number.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(whole);
  }
  // Reached by values such as "7.9", which gives 7, or "1e3", where the whole-number parse stops
  // at the "e" and this one gives 1000.
  const double real = dxfReal(value);
  // Tested before the cast, because converting NaN or a double out of range to int is undefined.
  if (!std::isfinite(real) || real < std::numeric_limits<int>::min() || real > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(real);
}
