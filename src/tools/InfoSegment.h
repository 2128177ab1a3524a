#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

// The 512 bytes of a radio device's four info segments A to D as the
// info-segment editor shows them: byte n lies in segment n / 128 at offset
// n % 128. The editor keeps them as 512 lines "n=value" (value the decimal
// text of the cell) and shows each with its description, in decimal,
// hexadecimal and as bit digits. Everything here is pure text work; the
// window and the radio live elsewhere.
namespace InfoSegment {

constexpr int kSegmentBytes = 128;
constexpr int kSegments = 4;
constexpr int kBytes = kSegments * kSegmentBytes;
constexpr int kDescriptionWidth = 60;
constexpr int kMaxDrawnChars = 255;

// --- the grid's lines --------------------------------------------------------

// "0=0" ... "511=0": the grid after Clear.
QStringList ClearedLines();
// "n=value" for n = 0 .. values.size() - 1.
QStringList LinesOf(const QVector<QString>& values);
// The letter of segment 0..3 ("A".."D").
QChar SegmentLetter(int segment);

// --- drawing texts -------------------------------------------------------------

// The text with blanks appended until it is at least `width` characters long.
QString PadRight(const QString& text, int width);
// `bits` characters "1" or "0", most significant bit first.
QString BitDigits(int value, int bits);
// The title row: column 0 "Description" (padded to 60) + "|#offset", column 1
// "DEC|HEX|BIN 76543210".
QString TitleText(int column);
// A byte's cells: column 0 the description padded to 60, "|", its first
// character, " ", the offset in hex and in decimal; column 1 the value text
// padded to 3, "| ", the value in hex, "|    " and its bit digits. At most
// 255 characters.
QString CellText(int column, int byte, const QString& valueText, const QString& description);

struct CellColours {
  QColor background;
  QColor text;
};
// The title row silver on black; segments A and C black on white, B and D
// black on light yellow.
CellColours ColoursOf(int byte, bool titleRow);
// The raised frame of the title row: light at the top and left, dark at the
// bottom and right.
QColor TitleFrameLight();
QColor TitleFrameDark();

// --- values ----------------------------------------------------------------------

// A value cell's text as a number: an optional sign and decimal digits, and
// nothing else; false otherwise (and for numbers beyond int).
bool DecimalValue(const QString& text, int* value);

// What the cell editor does with a typed text: accepted (the text to store:
// a decimal 0..255 as typed, or a hexadecimal 0..255 in decimal form) or
// refused ("Incorrect value!", the previous text stays).
struct EditCheck {
  bool accepted = false;
  QString text;
};
EditCheck CheckEditedValue(const QString& typed);

// The 128 values of one segment from the grid's lines, for writing; false
// with the byte number in *badByte when a cell holds no number 0..255.
bool SegmentValues(const QStringList& lines, int segment, int values[kSegmentBytes],
                   int* badByte);
// The value text of byte n in the lines ("" when there is no line n).
QString ValueText(const QStringList& lines, int byte);

// --- descriptions ------------------------------------------------------------------

// The lines of the description file normalised: keys trimmed of blanks,
// values with tabs and double quotes as blanks and trimmed. Lines without
// "=" stay as they are.
QStringList NormaliseDescriptionLines(const QStringList& lines);
// The description of each byte 0..511 from normalised lines: the first line
// whose key is the byte number; keys that are no byte number are ignored.
QVector<QString> DescriptionsOf(const QStringList& normalisedLines);
// The description file (res/info_segment.txt) read and looked up; a missing
// or unreadable file gives 512 empty descriptions and no message.
QVector<QString> LoadDescriptions(const QString& path);

}  // namespace InfoSegment
