#pragma once
// What the one-shot and the continuous diagnostic share: their lines in the
// DIAGNOSTIC page's log memo, their request to the gateway and the reading
// of its answer into the result arrays.
#include <QByteArray>
#include <QString>

class QPlainTextEdit;
struct NetworkTable;  // diagnostics/NetworkTable.h

// A line of the run's log, translated; the CR LF breaks of box texts become
// line breaks of the memo.
void DiagLogLine(QPlainTextEdit* log, const QString& line);

// One queue run of a request to the gateway (`text`, made by the caller):
// gCmdTimeout holds `timeoutMs` for the run's length and 0 after it, and the
// diagnostic memo shows the waiting line every few seconds meanwhile. The
// request's answer lands in `answer` whether or not the run succeeded.
bool RunDiagGatewayRequest(const QByteArray& text, int timeoutMs, QString& errorText,
                           QByteArray& answer);

// The registers of every slot of `table` that answered, into the result
// arrays of the design device in that slot (configuration `cfgId`).
void ApplyReceivedSlots(int cfgId, const NetworkTable& table);
