/*
 * Writes translated log lines, runs one gateway request and spreads a received table over the
 * design's devices. The request hands its timeout and memo to the queue through globals, set
 * before the run and reset after it, so two runs must not overlap. Between request and table the
 * caller has its own step: the raw answer must become a NetworkTable first.
 */
#include "diagnostics/forms/DiagRunSupport.h"

#include <QPlainTextEdit>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/frmHelperDesign.h"
#include "diagnostics/NetworkTable.h"
#include "diagnostics/frmHelperDiagResults.h"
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
  // Without a memo the request still runs, with a null gCommandLogMemo.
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

void ApplyReceivedSlots(int cfgId, const NetworkTable& table) {
  for (int slot = 0; slot < gDeviceCount && slot < kMaxDevices; ++slot) {
    if (!table.received[slot]) continue;
    // The table is ordered by slot, the results by device; a slot that maps to no device is
    // skipped.
    const int device = DeviceIndexBySlot(slot);
    if (device < 0) continue;
    const DeviceRegisterSet& s = table.slots[slot];
    ApplyDeviceDiagnostic(cfgId, device, s.registers1to19, table.gatewayBlock, s.register64,
                          s.register36, s.registers30to35);
  }
}
