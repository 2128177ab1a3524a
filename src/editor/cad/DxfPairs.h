#pragma once
#include <QString>

#include <string_view>
#include <vector>

// The group-code/value pairs of an ASCII DXF file, read straight from its
// bytes: no copy of the file, no string per pair. A pair is two lines, a
// whole-number group code and a value; both are trimmed of blanks and of the
// carriage return of Windows line ends.

struct DxfPair {
  int code = 0;
  std::string_view value;
};

// One record: the pairs from a code 0 (the record's type) up to the next one.
struct DxfRecord {
  std::string_view type;
  std::vector<DxfPair> pairs;  // without the code 0 pair
  qint64 line = 0;             // line number of the type, from 1
};

class DxfPairReader {
 public:
  DxfPairReader(const char* data, qint64 size);

  // The next record; false at the end of the file or on an error. The first
  // record must be a SECTION (comments, code 999, before it are skipped);
  // the file must end with the record "EOF".
  bool nextRecord(DxfRecord* record);

  // Empty while the file reads well: "not a DXF drawing", "damaged near
  // line n" or "incomplete", translated.
  const QString& error() const { return m_error; }
  bool sawEof() const { return m_eof; }

 private:
  bool readPair(DxfPair* pair);
  bool readLine(std::string_view* line);
  void fail(const QString& message);

  const char* m_at;
  const char* m_end;
  qint64 m_line = 0;   // lines read so far
  bool m_started = false;
  bool m_eof = false;
  bool m_havePending = false;
  DxfPair m_pending;   // the code 0 pair that starts the next record
  qint64 m_pendingLine = 0;
  QString m_error;
};

// A value as a real number: NaN when it is not one (never throws, never
// depends on the locale).
double dxfReal(std::string_view value);
// A value as a whole number: `fallback` when it is not one or out of range; a
// real is cut towards zero.
int dxfInt(std::string_view value, int fallback = 0);
