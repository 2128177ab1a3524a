#include "diagnostics/forms/DiagRunSupport.h"

#include <QPlainTextEdit>

#include "app/frmHelperU.h"
#include "dongle/CommandQueue.h"
#include "dongle/DongleGlobals.h"
#include "dongle/RadioRequest.h"
#include "platform/TextFile.h"

namespace {

// The memo's waiting line every 120 polls of 25 ms: once in 3 s.
constexpr int kRequestLogTag = 1120;

}  // namespace

void DiagLogLine(QPlainTextEdit* log, const QString& line) {
  QString text = Translate(line);
  text.replace(kCrLf, QStringLiteral("\n"));
  log->appendPlainText(text);
}

bool RunDiagGatewayRequest(const QByteArray& text, int timeoutMs, QString& errorText,
                           QByteArray& answer) {
  RadioRequest request;
  const int index = request.add(text);
  gCmdTimeout = timeoutMs;
  CommandLogMemo* memo = gDiagLogMemo;
  if (memo) {
    memo->tag = kRequestLogTag;
    memo->hint = Translate(QStringLiteral("Waiting information from gateway..."));
  }
  gCommandLogMemo = memo;
  const bool done = request.run(QString(), nullptr, errorText);
  gCmdTimeout = 0;
  gCommandLogMemo = nullptr;
  answer = request.answer(index);
  return done;
}
