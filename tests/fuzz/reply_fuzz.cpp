// The readers of what the dongle sends: answer fields, frame replies, hex
// lines, sync words, the console line assembly, the capture of sensing lines
// and their readers (sniffer, listening filter, monitors' header), on any
// bytes.
#include <QDateTime>

#include "FuzzSupport.h"
#include "diagnostics/SniffDecoder.h"
#include "dongle/CaptureRing.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioTables.h"
#include "firmware/DongleSegments.h"
#include "dongle/frmHelperDiagFrames.h"
#include "diagnostics/frmHelperSniffLine.h"
#include "dongle/frmHelperFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  const QByteArray bytes = fuzzBytes(data, size);
  int length = 0, rssi = 0;
  QList<int> frame;
  for (int expected : {-1, 4, 44})
    for (int skip : {0, 3}) ParseFrameReply(expected, bytes, skip, length, rssi, frame);
  int values[32];
  ParseHexReplyBytes(bytes, values);
  ReplyField(bytes, "RSSI", 3);
  ReplyField(bytes, bytes.left(4), 8);
  for (int n = 0; n < 4; ++n) ReplyLine(bytes, n);
  int a = 0, b = 0, c = 0;
  ParseSyncWordText(bytes, &a, &b, &c);
  ParseHexByte(bytes.left(2), &a);
  TrimDongleText(bytes);
  QByteArray segment;
  DongleSegments::ParseReadAnswer(bytes, &segment);

  // The receive side: bytes as the pump hands them on, then captured lines.
  static Qmx2COM& link = *new Qmx2COM;  // for the whole run, like the application
  gCapturing = true;
  gRingState = 0;
  gRingRead = gRingWrite = 0;
  link.ClearResponse();
  link.EchoBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), int(qMin<size_t>(size, 1 << 20)), true);
  link.CaptureStep();
  QByteArray line;
  while (TakeCapturedLine(&line)) {
  }
  gCapturing = false;

  int ext[kSniffExtRegisterCount];
  for (int r = 0; r < kSniffExtRegisterCount; ++r) ext[r] = r % 130;
  static SniffLineDecoder decoder;
  SniffLineText text;
  decoder.Process(bytes, QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), ext, &text);
  DecodeSniffPayload(bytes, ext);
  int kind = 0;
  CheckCapturedCrc(bytes, kind);
  QByteArray payload;
  SniffFrame header;
  if (SniffPayload(bytes, kSniffShortestMonitoredLine, payload)) ReadSniffFrame(payload, header);
  return 0;
}
