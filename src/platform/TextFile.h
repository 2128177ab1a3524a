#pragma once
#include <QString>
#include <QStringList>

// The line break of the program's texts: messages, reports, the files and
// the answers it writes.
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kBlankLine = QStringLiteral("\r\n\r\n");
inline const QByteArray kCrLfBytes = QByteArrayLiteral("\r\n");

// Reading and writing the program's text files.
//
// Resource and INI files are UTF-8 (a BOM is accepted, UTF-16 with a BOM too);
// a file that is not valid UTF-8 was written by an older 8-bit editor and is
// read as Windows-1252, so that no byte is ever lost or replaced.
namespace TextFile {

// Decodes file bytes by the rules above.
QString decode(const QByteArray& bytes);

// Whole text of a file; *ok false (and empty text) when it cannot be read.
QString read(const QString& path, bool* ok = nullptr);

// Lines of a file as a string list loader gives them: CR LF, LF or CR end a
// line, and a line end at the very end of the file adds no empty line.
QStringList readLines(const QString& path, bool* ok = nullptr);
QStringList splitLines(const QString& text);

// Writes UTF-8 text (no BOM); false when the file cannot be written.
bool write(const QString& path, const QString& text);

}  // namespace TextFile
