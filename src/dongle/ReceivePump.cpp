#include <QSocketNotifier>
#include <QTimer>

#include "dongle/DongleLog.h"
#include "dongle/Qmx2COM.h"
#include "platform/ProgramTimer.h"

namespace {

// Keeps the pump detached for the duration of one tick, on every way out.
class TickGuard {
 public:
  TickGuard() { gComReadDetached = true; }
  ~TickGuard() { gComReadDetached = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
};

}  // namespace

void Qmx2COM::SetReceivePump(bool on) {
  if (!on) {
    m_pump->stop();
    m_sendNow->stop();
    watchPort(false);
    return;
  }
  // The interval is program time: under the test clock it ticks as tests wait.
  m_pump->setInterval(kPumpIntervalMs);
  if (!m_pump->isActive()) m_pump->start();
  // A line handed to the pump goes out now rather than at the next tick.
  if (!gPendingCommand.isEmpty()) m_sendNow->start();
  watchPort(true);
}

bool Qmx2COM::IsReceivePumpOn() const { return m_pump->isActive(); }

void Qmx2COM::watchPort(bool on) {
  if (m_arrival) m_arrival->setEnabled(on && m_pump->isActive());
}

void Qmx2COM::bytesArrived() {
  // A port whose other end is gone stays readable with nothing to read, and a
  // tick in progress reads later: the timer's next tick takes over (and
  // reports a failure, as it always did) and wakes the notifier again.
  if (gComReadDetached || !m_port.HasInput()) {
    watchPort(false);
    return;
  }
  ReceivePumpTick();
}

void Qmx2COM::ReceivePumpTick() {
  if (!m_isConnected || gComReadDetached) return;
  const TickGuard guard;

  // A tick sends or reads, never both.
  if (!gPendingCommand.isEmpty()) {
    const QByteArray trimmed = TrimDongleText(gPendingCommand);
    const bool cr = trimmed != gPendingCommand;
    gPendingCommand.clear();
    SendRaw(gRxBuffer + gRxCount, &gRxCount, trimmed, cr);
    return;
  }

  int n = 0;
  MoveBytes(nullptr, 0, gRxBuffer + gRxCount, &n, qMin(kRxReadLimit, kRxBufferSize - gRxCount));
  if (n == 0) {
    // The marker and lines may all have come while the sensing command was
    // still being answered, before the capture started: cut them now rather
    // than when the next bytes happen to arrive.
    if (gCapturing && gRingState == 0) CaptureStep();
    return;
  }
  gRxCount += n;
  if (gCapturing) CaptureStep();
  if (gRxCount > kRxReadLimit) {
    gRxCount = 0;
    ClearResponse();
    LogDongleLine("*** BUFFER FULL");
  }
}

void Qmx2COM::CaptureStep() {
  if (gRingState == 0) {
    const qsizetype marker = m_response.indexOf(gCaptureMarker);
    if (marker < 0) return;
    m_response.remove(0, marker + gCaptureMarker.size());
    gRingState = 1;
    gRxCount = 0;
    gRingWrite = 0;
    gRingRead = 0;
    // The lines already received after the marker are cut at once.
  }
  qsizetype consumed = 0;
  qsizetype lineFeed;
  while ((lineFeed = m_response.indexOf('\n', consumed)) >= 0) {
    if (lineFeed > consumed) {
      if (gRingState == 1) {
        gRingState = 2;  // the rest of the marker's own line
      } else {
        gCaptureRing[gRingWrite] = m_response.mid(consumed, lineFeed - consumed);
        const int next = (gRingWrite + 1) % kCaptureRingSize;
        if (next != gRingRead) gRingWrite = next;  // full: the next line overwrites this slot
      }
    }
    consumed = lineFeed + 1;
  }
  if (consumed == 0) return;
  m_response.remove(0, consumed);
  gRxCount = qMax(0, gRxCount - static_cast<int>(consumed));
}
