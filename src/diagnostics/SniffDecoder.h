#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include "diagnostics/SniffLine.h"

class QDateTime;

// The texts of the radio sniffer: a captured line (SniffLine.h) becomes a raw
// text and a decoded text, which the sniffer dialog shows side by side; the
// diagnostic listening filters lines with CheckCapturedCrc.
// Everything here is text in, text out.

// Data bytes that a write of register r (1..67) carries. Entry 0 is 0:
// register 0 leads to the extended registers, whose lengths are the setting
// cfgEXTREG0 (int[256], 0 = every write of that register is malformed).
constexpr int kSniffRegisterCount = 68;
constexpr int kSniffExtRegisterCount = 256;
extern const int RegisterLengthTable[kSniffRegisterCount];

// The column headers of the two texts, and the empty columns of the decoded
// text that marker lines and invalid frames show.
extern const char kSniffRawHeader[];      // "ms     |step|ch|data        "
extern const char kSniffDecodedHeader[];  // "YYYY/MM/DD HH:MI:SS|ML|NetStat|..."
extern const char kSniffBlankColumns[];   // "  |       |    |     |   |   |  |" + 32 blanks + "|"

// Marker lines of the sniffer's raw side: listening started (the listening
// channel and the sync word), stopped, and stopped for an automatic restart.
QByteArray SniffStartMarker(int channel, int sync1, int sync2, int sync3);
extern const char kSniffStopMarker[];     // "STOP       ||"
extern const char kSniffRestartMarker[];  // "STP-RESTART||"
// The decoded side of a marker line: the time of day and the empty columns.
QByteArray SniffMarkerDecoded(const QDateTime& now);

// One frame (hex text) in fixed columns: ML, NetStat, SFCN, Phase, RID, SID,
// PB CB, slots, each closed by "|", then the register reads and writes of its
// records joined by " ; ". A frame that fails its checks shows the blank
// columns and "[Invalid message: <reason>]"; a malformed record ends the text
// with "[wrong packet]". `extLengths` holds the 256 extended-register lengths.
QByteArray DecodeSniffPayload(QByteArrayView payload, const int* extLengths);
// The same appended to `out`.
void AppendSniffPayload(QByteArrayView payload, const int* extLengths, QByteArray& out);

// The two texts of one captured line.
struct SniffLineText {
  QByteArray raw;      // counter digits | step | channel | frame hex
  QByteArray decoded;  // time of day | (or |crc*) and the decoded frame
};

// Decodes captured lines one after another: the step column measures the
// milliseconds since the previous line, so the decoder keeps the previous
// counter (-1 = none; a new listening resets it).
class SniffLineDecoder {
 public:
  int PreviousCounter = -1;
  // In a multi-dongle mode the raw text starts with this channel, two digits
  // and "-", so the pooled lines tell their dongles apart; -1 = no prefix.
  int prefixChannel = -1;

  // False (and nothing changes) for a line too short to hold a frame. The
  // texts are written over those `out` holds, reusing their room.
  bool Process(QByteArrayView line, const QDateTime& now, const int* extLengths,
               SniffLineText* out);

 private:
  // The time of day of the last line: lines come in bursts within a second.
  qint64 m_timeSecs = -1;
  QByteArray m_timeText;
};
