#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include "commissioning/UploadContext.h"

class ProgressView;
class UploadHost;

// The writing step of the configuration upload (TfrmMain::FinishUpload): for
// the gateway its project copy, its tables (image, flags, counters, EEPROM
// fields, node list; read back, three attempts) and one slot record per
// device; for any other device the device phase (search, module kind, image,
// optional restart, read-back); then the result step (configured mark,
// final text, log, box). Returns true when the target was written and
// verified. Dongle traffic goes through gDongle's command queue; the queue
// may hold the reset of the stored project copy that the settings step left.
bool WriteUpload(UploadContext& context, UploadHost& host);

// One device's record in the gateway's EEPROM, written and read back; true
// when it came back equal. Index 0 (the gateway) is refused without traffic.
bool UploadSlotRecord(const UploadContext& context, int deviceIndex, UploadHost& host);

// --- shared by the phases (UploadWriting.cpp) ---

// How a phase ended: at once with its failure report made (a failure exit),
// or on to the result step with its result and failure text.
struct PhaseEnd {
  bool exitNow = false;
  bool ok = false;
  QString errorText;
};
PhaseEnd RunGatewayPhase(UploadContext& context, UploadHost& host);
PhaseEnd RunDevicePhase(UploadContext& context, UploadHost& host);
// The failure exit: "Operation failed:" and the reason, logged and, for a
// manual upload, boxed.
PhaseEnd FailureExit(const UploadContext& context, UploadHost& host, const QString& reason);

// Queue helpers on gDongle: a full command line (its index), a bare text, a pause.
int QueueLine(const QByteArray& text);
void QueueBare(const QByteArray& text);
void QueuePause(int ms);
// Runs the queue with the caption and progress display of the mode (none in
// the pre-commissioning), then stops the receive pump.
bool RunUploadQueue(const UploadContext& context, UploadHost& host, const QString& caption,
                    QString& errorText);
// The three replies of a bank read queued from `firstIndex`, as 128 bytes;
// false when one does not parse.
bool BankReply(int firstIndex, QList<int>& bytes);
// The data bytes of a frame reply of `length` bytes (header included).
bool FrameReply(int index, int length, QList<int>& bytes);
// The progress display of the mode; null in the pre-commissioning.
ProgressView* UploadProgress(const UploadContext& context, UploadHost& host);
QString UploadTr(const char* text);
