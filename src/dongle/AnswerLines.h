#pragma once
#include <QByteArray>
#include <QList>

// The lines of a dongle answer as the diagnostic decoders read them: the
// whole text upper-cased and trimmed, cut at every CR, each line trimmed.
// The link keeps only complete lines, so the last one is read too.
QList<QByteArray> DiagnosticAnswerLines(const QByteArray& answer);

// Two hex digits at byte k of a hex text (characters 2k, 2k + 1); -1 when
// they are missing or not hex digits.
int HexTextByte(const QByteArray& hex, int k);
