#pragma once
#include <QByteArray>
#include <QList>

// The dongle's own four info segments A to D as the dongle manager carries
// them: a segment text is 128 fields of two hexadecimal digits, each followed
// by a blank (384 characters), in the order of the segment's bytes and in the
// letter case the dongle sent. The bytes are opaque to the program.
namespace DongleSegments {

constexpr int kSegmentBytes = 128;
constexpr int kTextLength = 3 * kSegmentBytes;
constexpr int kHalfLength = kTextLength / 2;
constexpr char kLetters[] = {'A', 'B', 'C', 'D'};

// The segment text of a READINFO answer (everything received after the
// command, echo included): the last line before "[OK]" must end in exactly
// 128 blank-separated fields of two hexadecimal digits; what stands before
// them (an echo, a label such as "Serial number   : ") is passed over, and a
// 129th such field refuses the line, as does a field of any other form where
// the 128 are expected. False, *text unchanged, when the answer holds no
// such line.
bool ParseReadAnswer(const QByteArray& answer, QByteArray* text);

// True for a well-formed segment text (what ParseReadAnswer gives).
bool IsSegmentText(const QByteArray& text);

// The two WRITEINFO lines of a segment text: half 0 carries fields 0..63,
// half 1 fields 64..127 ("WRITEINFO A0 12 34 ... ").
QByteArray WriteCommand(char letter, int half, const QByteArray& text);

// A copy of segment D whose last value is AA: when the text ends in a blank
// its last three characters become "AA ", else its last two "AA".
QByteArray MarkedSegmentD(const QByteArray& text);

}  // namespace DongleSegments
