#pragma once
#include <QByteArray>
#include <QString>

// Text of a DXF string: UTF-8 when it is valid UTF-8 (newer files), else the
// Windows-1252 of older ones; "\U+XXXX" escapes and the "%%" codes for the
// diameter, degree and plus-minus signs become their characters, and the
// underline/overline switches are dropped.
QString dxfText(const QByteArray& raw);

// The plain text of a multi-line text's formatted contents: paragraphs
// ("\P") become line breaks, formatting codes and grouping braces go.
QString dxfPlainMText(const QString& formatted);
