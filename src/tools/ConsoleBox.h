#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The dongle console's command box and its saved log.
//
// The command box takes a few special words only, exactly as typed: the
// dongle log file switch, the sensing tool and the info-segment editor behind
// the console access code, and the information (IN_nn, TC) and raw-data
// (SND_...) requests to the device the tab names. It never sends the typed
// text to the dongle, and nothing of it is logged: a text may carry the
// access code.

enum class ConsoleBoxKind {
  SyntaxError,  // "Syntax error or command not valid"
  LogOn,
  LogOff,
  SensingCfg,     // the sensing tool on the selected configuration's channels
  Sensing,        // the sensing tool on the tab's channel
  InfoSegment,    // the info-segment editor
  DeviceRequest,  // an information or raw-data request: operationText
};

struct ConsoleBoxCommand {
  ConsoleBoxKind kind = ConsoleBoxKind::SyntaxError;
  // For a device request: the operation text of the direct device operations
  // ("btnOtherDcChamber" + the code as two hexadecimal digits + the label, or
  // "btnOtherDcChamberFF" + the raw payload as typed).
  QString operationText;
};

// What a typed text asks for. The access words match only when exactly the
// access code follows their underscore; an empty code matches nothing.
ConsoleBoxCommand ParseConsoleBoxText(const QByteArray& text, const QString& accessCode);

// The proposed name of the saved log: "Unknown_Log_" (translated) and the
// date and time of `when` with "/", ".", "$", ":" removed and blanks as "_",
// then ".TXT".
QString ConsoleLogFileName(const QDateTime& when);

// The saved log's bytes: one 8-bit line per memo line, each ended by CR LF.
QByteArray ConsoleLogFileText(const QStringList& lines);
