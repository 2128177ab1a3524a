#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include "dongle/DongleText.h"

// The dongle console log: every console line of the dongle link (its echo of
// the commands sent, every line received, connection banners and errors)
// goes to the console memo of the main window while DMLOG is 1 (through
// gDongleConsoleSink) and is appended to "dongle.log" in the user folder while
// DFLOG is 1. The file is opened and closed for every line, so it is complete
// on disk at any moment and other programs may read it meanwhile.

// One console line into the log (trimmed first).
void LogDongleLine(const QByteArray& text);

// Appends text to a file; an empty file name means "dongle.log" in the user
// folder. A file that cannot be opened loses the text silently (false).
bool AppendLogFile(const QByteArray& text, const QString& fileName = QString());

// Opens a file for appending (created when missing), with up to 3 attempts
// 50 ms apart; false when every attempt failed.
bool OpenLogFile(QFile& file, const QString& path);
