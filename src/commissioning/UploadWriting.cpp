// The writing step's frame: which phase runs, the result step after it, and
// the queue helpers both phases share.
#include "commissioning/UploadWriting.h"

#include "app/frmHelperU.h"
#include "commissioning/UploadHost.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/TextFile.h"
#include "project/ProjectValues.h"
#include "design/frmHelperDevices.h"
#include "dongle/frmHelperFrames.h"

namespace {

// Reply lengths with the header included: 54 + 54 + 38 = 146, less three headers of 6 bytes,
// leaves the 128 bytes BankReply expects.
constexpr int kBankPartLengths[3] = {54, 54, 38};
constexpr int kReplyHeader = 6;

// The text of a successful upload for the target and the mode.
QString successText(const UploadContext& c) {
  QString text = UploadTr("Configuration uploaded!");
  // Tested before the mode, so a restarted device gets this sentence in pre-commissioning too, and
  // is not told to switch power off and on.
  if (c.deviceIndex != 0 && c.restartAfter)
    return text + u' ' + UploadTr("Device has been restarted with new configuration!");
  if (c.mode == kUploadPreCommissioning) return text;
  if (c.deviceIndex != 0)
    return text + kCrLf + kCrLf + UploadTr("Power OFF and ON device to apply new configuration!");
  if (c.manualCommissioning)
    return text + kCrLf + kCrLf + UploadTr("Power OFF and ON device to start commissioning!") +
           kCrLf + kCrLf + UploadTr("To monitor commissioning, double click on gateway and select:") +
           kCrLf + u' ' + UploadTr("   MANUAL COMMISSIONING SENSING").trimmed();
  return text + kCrLf + kCrLf + UploadTr("Power OFF and ON device to apply new configuration!") +
         kCrLf + kCrLf + UploadTr("To start commissioning, double click on gateway and select:") +
         kCrLf + u' ' + UploadTr(" SEND MANUAL COMMISSIONING COMMAND TO GATEWAY").trimmed();
}

// Only a successful phase reaches the database edit; a failure is reported and leaves the
// configured mark untouched.
bool resultStep(const UploadContext& c, UploadHost& host, const PhaseEnd& end) {
  if (!end.ok) {
    const QString text = UploadTr("Operation failed:") + u' ' + end.errorText;
    if (c.mode == kUploadManual) ShowError(text);
    host.logLine(text);
    return false;
  }
  // The configured mark alone; every other field of the row stays.
  EditDevice(c.configurationId, c.deviceId, kKeepText(), kKeepNumber, kKeepNumber,
                        kKeepNumber, kKeepNumber, kKeepNumber, 1, kKeepText(), kKeepNumber);
  const QString text = successText(c);
  if (c.mode == kUploadManual) ShowInfo(text);
  host.logLine(QString());
  host.logLine(text);
  return true;
}

}  // namespace

QString UploadTr(const char* text) { return Translate(QString::fromLatin1(text)); }

// Picks one of four ends: failed checks, no dongle, the gateway phase or the device phase. The
// first two leave end.ok false, so resultStep reports their text.
bool WriteUpload(UploadContext& c, UploadHost& host) {
  PhaseEnd end;
  if (!c.checksPassed) {
    // Commands queued by earlier steps must not stay behind for a later run once the checks have
    // failed.
    if (gDongle) gDongle->ClearCommands();
    end.errorText = c.errorText;
  } else if (!gDongle) {
    end.errorText = UploadTr("Dongle is not connected");
  } else {
    end = c.deviceIndex == 0 ? RunGatewayPhase(c, host) : RunDevicePhase(c, host);
  }
  // FailureExit has already logged and boxed the reason; going on to resultStep would report it
  // twice.
  if (end.exitNow) return false;
  return resultStep(c, host, end);
}

// Drops the pending queue, reports at once and sets exitNow so that WriteUpload returns false
// without the result step.
PhaseEnd FailureExit(const UploadContext& c, UploadHost& host, const QString& reason) {
  if (gDongle) gDongle->ClearCommands();
  const QString text = UploadTr("Operation failed:") + u' ' + reason;
  if (c.mode == kUploadManual) ShowError(text);
  host.logLine(text);
  PhaseEnd end;
  end.exitNow = true;
  end.errorText = reason;
  return end;
}

int QueueLine(const QByteArray& text) {
  // Taken before the command is added, the count equals the new command's position, which
  // FrameReply later passes to GetAnswer.
  const int index = gDongle->commands.count;
  gDongle->AddCommand(text, true);
  return index;
}

void QueueBare(const QByteArray& text) { gDongle->AddCommand(text, false); }

// A pause is a queue entry of its own: 500 ms becomes "*500", added as a bare text.
void QueuePause(int ms) { gDongle->AddCommand('*' + QByteArray::number(ms), false); }

ProgressView* UploadProgress(const UploadContext& c, UploadHost& host) {
  return c.mode == kUploadPreCommissioning ? nullptr : host.progressView();
}

bool RunUploadQueue(const UploadContext& c, UploadHost& host, const QString& caption,
                    QString& errorText) {
  const bool quiet = c.mode == kUploadPreCommissioning;
  const bool ok =
      gDongle->RunCommands(quiet ? QString() : caption, UploadProgress(c, host), &errorText);
  // Runs after success and failure alike, so the pump does not stay on when the queue breaks off.
  gDongle->SetReceivePump(false);
  return ok;
}

bool FrameReply(int index, int length, QList<int>& bytes) {
  // The parser fills these two as well, but the callers here need only the data bytes.
  int replyLength = 0;
  int rssi = 0;
  return ParseFrameReply(length, gDongle->GetAnswer(index), kReplyHeader, replyLength,
                                     rssi, bytes);
}

// The parts are joined in queue order, so the three reads must have been queued one directly after
// the other. On false, bytes may hold the parts parsed so far; use it only after true.
bool BankReply(int firstIndex, QList<int>& bytes) {
  bytes.clear();
  for (int part = 0; part < 3; ++part) {
    QList<int> data;
    if (!FrameReply(firstIndex + part, kBankPartLengths[part], data)) return false;
    bytes += data;
  }
  return bytes.size() == 128;
}
