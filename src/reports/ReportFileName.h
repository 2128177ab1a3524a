#pragma once
#include <QDateTime>
#include <QString>

// Where the preview proposes to save a report as PDF.
namespace ReportFile {

// The prefix a report's PDF name begins with when none is set.
inline QString defaultPrefix() { return QStringLiteral("Diag_"); }

// True when a prefix may enter a file name as it stands: no "/", no "\" and
// no "..".
bool isPlainPrefix(const QString& prefix);

// The translation of a source prefix, or the source itself when the
// translation is not a plain prefix.
QString translatedPrefix(const QString& source);

// prefix + FileDateStamp(when) + ".pdf"; an empty prefix, or one that is not
// plain, gives the default prefix.
QString proposedName(const QString& prefix, const QDateTime& when);

// The folder of the open project file (gProjectPath without its name),
// else the user folder when no project was opened.
QString proposedFolder();

}  // namespace ReportFile
