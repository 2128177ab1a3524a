// Reading the gateway's event log through the dongle into an image of its
// EEPROM: the header, then the chain of records from the start pointer,
// block by block, until the last record, an error or the user's Stop.
#include <QSet>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/ProgressView.h"
#include "app/frmHelperU.h"
#include "diagnostics/GatewayLog.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "diagnostics/frmHelperGatewayEvents.h"
#include "app/frmHelperTime.h"
#include "dongle/frmHelperFrames.h"

using namespace GatewayLog;

namespace {

constexpr int kAttempts = 3;
constexpr int kReplyLength = kBlockBytes + 6;  // the frame header, then the bytes
constexpr int kReplyHeader = 6;

QByteArray blockRequest(int address) {
  return BuildMemoryReadRequest(address, kBlockBytes, 0, 0, 0,
                                            SyncWordText(kDefaultSync1, kDefaultSync2,
                                                         kDefaultSync3));
}

// One run of the queue; a Stop pressed since the last run is kept (the run
// itself would clear it).
bool runOnce(RadioRequest& request, QString& errorText) {
  if (gUserAbort) return false;
  return request.run(QString(), nullptr, errorText);
}

// The 32 bytes of a block reply; empty when it does not parse.
QList<int> block(const RadioRequest& request, int index) {
  QList<int> data;
  if (!request.reply(index, kReplyLength, kReplyHeader, data) || data.size() != kBlockBytes)
    return {};
  return data;
}

void store(QByteArray& image, int address, const QList<int>& data) {
  for (int i = 0; i < data.size(); ++i) {
    const int at = address - kLogHeaderAddress + i;
    if (at >= 0 && at < image.size()) image[at] = char(data.at(i));
  }
}

int word(const QList<int>& data, int offset) { return data.at(offset) | (data.at(offset + 1) << 8); }

// The walk stops before the record at `next`: it is marked not read, so the
// report ends there. A chain that ran in a circle back to a record already
// read ends at `from` instead, which keeps every record read.
void endBefore(QByteArray& image, int next, int from, const QSet<int>& read) {
  if (read.contains(next))
    setWordAt(image, from + kRecordLink, kLastRecord);
  else
    setWordAt(image, next + kRecordLink, kNotRead);
}

}  // namespace

bool ReadGatewayLog(QByteArray& image, QString& errorText, bool& empty,
                                TimeParts& started, ProgressView* view) {
  empty = false;
  image = QByteArray(kImageSize, '\0');
  errorText.clear();
  const ProgressScope progress(QStringLiteral("Reading log info..."), view);
  const QString invalid = Translate(QStringLiteral("Invalid data."));

  RadioRequest header;
  header.wake();
  const int headerIndex = header.add(blockRequest(kLogHeaderAddress));
  gUserAbort = false;
  bool headerRead = false;
  for (int attempt = 0; attempt < kAttempts && !gUserAbort && !headerRead; ++attempt) {
    if (!runOnce(header, errorText)) continue;
    const QList<int> data = block(header, headerIndex);
    if (data.isEmpty()) continue;
    QByteArray bytes;
    for (int b : data) bytes.append(char(b));
    const int expected = expectedCheckByte(bytes);
    if (!cfgSGTWLOGC && expected >= 0 && expected != data.at(0)) {
      errorText = Translate(QStringLiteral("Invalid data checksum."));
      continue;
    }
    store(image, kLogHeaderAddress, data);
    headerRead = true;
  }
  if (!headerRead) {
    if (errorText.isEmpty()) errorText = invalid;
    return false;
  }

  const int end = wordAt(image, kLogHeaderAddress + kHeaderEnd);
  const int start = wordAt(image, kLogHeaderAddress + kHeaderStart);
  const int third = wordAt(image, kLogHeaderAddress + kHeaderThird);
  empty = start == kAreaStart && end == kAreaStart && third == kAreaStart;
  if (!inArea(start) || !inArea(end)) {
    errorText = invalid;
    return false;
  }
  progress.set(10);
  started = CurrentTimeParts();
  if (empty) return true;

  QSet<int> read;
  int previous = -1;
  for (int current = start;;) {
    progress.set(50);
    RadioRequest first;
    first.pause(qMax(0, cfgDBCRM));
    const int firstIndex = first.add(blockRequest(current));
    errorText.clear();
    QList<int> data;
    for (int attempt = 0; attempt < kAttempts && !gUserAbort && data.isEmpty(); ++attempt) {
      if (!runOnce(first, errorText)) continue;
      data = block(first, firstIndex);
      if (!data.isEmpty() && !inArea(word(data, kRecordLink))) {
        errorText = invalid;
        data.clear();
      }
    }
    if (gUserAbort) {
      endBefore(image, current, previous, read);
      return true;
    }
    if (data.isEmpty()) {
      if (errorText.isEmpty()) errorText = invalid;
      return false;
    }
    store(image, current, data);
    read.insert(current);

    const int base[6] = {data.at(3), data.at(4), data.at(5), data.at(6), data.at(7), data.at(8)};
    if (view)
      view->setCaption(GatewayLogTimeText(base, word(data, kRecordElapsed), data.at(12),
                                          data.at(13), word(data, 14)));

    const int link = word(data, kRecordLink);
    const bool last = link == current || current == end;
    if (last) setWordAt(image, current + kRecordLink, kLastRecord);

    const int length = data.at(kRecordLength);
    if (length > kBlockBytes) {
      RadioRequest more;
      QList<int> indexes;
      for (int offset = kBlockBytes; offset < length && offset < kMaxRecordBytes;
           offset += kBlockBytes)
        indexes << more.add(blockRequest(current + offset));
      errorText.clear();
      bool all = false;
      for (int attempt = 0; attempt < kAttempts && !gUserAbort && !all; ++attempt) {
        if (!runOnce(more, errorText)) continue;
        all = true;
        for (int j = 0; j < indexes.size() && all; ++j) {
          const QList<int> bytes = block(more, indexes.at(j));
          all = !bytes.isEmpty();
          if (all) store(image, current + kBlockBytes * (j + 1), bytes);
        }
      }
      if (gUserAbort) {
        if (!last) endBefore(image, link, current, read);
        return true;
      }
      if (!all) {
        if (errorText.isEmpty()) errorText = invalid;
        return false;
      }
    }
    if (last) return true;
    previous = current;
    current = link;
  }
}
