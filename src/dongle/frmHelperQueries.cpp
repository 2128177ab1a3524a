/*
 * Asks a node or gateway for single facts over the radio and sets the gateway's clock. Each query
 * builds a RadioRequest under the default sync word, runs it, checks the length of the reply and
 * picks values out of the bytes after the header. The bank queries share readFirstPart, while
 * version and clock use requests of their own. A failed query leaves the caller's result variables
 * unchanged. MakeSyncWord stands apart: it only computes a sync word from four numbers.
 */
#include <QDateTime>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioFrames.h"
#include "dongle/RadioRequest.h"
#include "dongle/RadioTables.h"
#include "app/frmHelperTime.h"
#include "dongle/frmHelperFrames.h"
#include "dongle/frmHelperQueries.h"

namespace {

const QByteArray kDefaultSyncText = "$11:$22:$33";
// The gateway's clock may have moved on this far before it is read back.
constexpr int kClockToleranceSeconds = 2;

QString wrongData() { return Translate(QStringLiteral("Wrong data received")); }

// The first part (registers 0-47) of a bank of the device at an address,
// un-commissioned identity; the data bytes after the 6-byte header.
bool readFirstPart(char bank, int address, const QString& caption, ProgressView* view,
                   QString& errorText, QList<int>& data) {
  // The builder returns a list of requests, of which only the first is sent, so callers can use
  // registers 0 to 47 and no others.
  RadioRequest request;
  const int index = request.add(
      BuildBankReadRequests(bank, address, 1, 0, 0, kDefaultSyncText).first());
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  // The 54 bytes are the 6-byte header plus 48 registers. After the header is skipped, an index
  // into data is the register number itself.
  return request.reply(index, 54, 6, data);
}

// The first part of the gateway's information bank C.
bool readInformationBank(int address, const QString& caption, ProgressView* view,
                         QString& errorText, QList<int>& data) {
  errorText = Translate(QStringLiteral("Unknown error"));
  return readFirstPart('C', address, caption, view, errorText, data);
}

// Takes a two-digit year, so 24 becomes 2024. Impossible parts, such as month 13, give an invalid
// QDateTime, which the caller has to test.
QDateTime clockTime(int year2, int month, int day, int hour, int minute, int second) {
  return QDateTime(QDate(2000 + year2, month, day), QTime(hour, minute, second));
}

}  // namespace

// Reads registers 2 to 4 of bank B at address 0. Unlike the other queries it has no errorText
// parameter, so it shows the error box itself.
bool ReadNodeSyncWord(const QString& caption, ProgressView* view, int& sync1,
                                  int& sync2, int& sync3) {
  QString errorText;
  QList<int> data;
  bool ok = readFirstPart('B', 0, caption, view, errorText, data);
  ok = ok && data.size() > 4;
  // A sync byte of 0 means nothing usable is stored and fails the whole read. Because ok is part
  // of the loop condition, data is not touched after a failed request.
  for (int i = 2; ok && i <= 4; ++i) ok = data.at(i) >= 1 && data.at(i) <= 255;
  if (!ok) {
    ShowOperationFailed(errorText);
    return false;
  }
  sync1 = data.at(2);
  sync2 = data.at(3);
  sync3 = data.at(4);
  return true;
}

bool ReadGatewaySerial(const QString& caption, ProgressView* view, int address,
                                   int serial[4], QString& errorText) {
  QList<int> data;
  if (!readInformationBank(address, caption, view, errorText, data)) return false;
  for (int i = 0; i < 4; ++i) serial[i] = data.at(6 + i);
  return true;
}

// Packs four numbers into three sync bytes, with the default sync word for four zeros. Example:
// 0x15, 0x22, 0x12, 0x34 gives e = 4660, q = 18, r = 70 and h = 0x36, so the result is 0xB6, 0x42,
// 0x47.
void MakeSyncWord(int s0, int s1, int s2, int s3, int& sync1, int& sync2, int& sync3) {
  if (s0 == 0 && s1 == 0 && s2 == 0 && s3 == 0) {
    sync1 = kDefaultSync1;
    sync2 = kDefaultSync2;
    sync3 = kDefaultSync3;
    return;
  }
  int e = ((s2 & 0xFF) << 8) | (s3 & 0xFF);
  // These two values are stepped over, so 0x0A53 gives the same result as 0x0A54. This must happen
  // before the division, since q and r both depend on e.
  if (e == 0x0A53 || e == 0x1594) ++e;
  const int q = e / 255;
  const int r = e % 255;
  int h = s0 & 0x3F;
  if (h == 0x15)
    h = 0x36;
  else if (h == 0x2A)
    h = 0x37;
  else if (h == 0x11)
    h = 0x38;
  // The low five bits of q are shared out: bits 4-3 go to the top of sync1 and bits 2-0 to the top
  // of sync2. Higher bits of q are dropped.
  sync1 = (((q >> 3) & 0x03) << 6) | h;
  sync2 = ((q & 0x07) << 5) | (s1 & 0x1F);
  // The remainder is 0 to 254, so adding 1 keeps this byte between 1 and 255 and never zero.
  sync3 = r + 1;
}

bool ReadDeviceInfo(const QString& caption, ProgressView* view, int address, int& info,
                                QString& errorText) {
  QList<int> data;
  if (!readInformationBank(address, caption, view, errorText, data)) return false;
  info = data.at(1);
  return true;
}

bool ReadGatewayBrandCode(const QString& caption, ProgressView* view, int address,
                                      int& code, QString& errorText) {
  QList<int> data;
  if (!readInformationBank(address, caption, view, errorText, data)) return false;
  code = data.at(3);
  return true;
}

bool ReadGatewayVersion(const QString& caption, ProgressView* view, int address,
                                    int& version, QString& errorText) {
  errorText = Translate(QStringLiteral("Unknown error"));
  RadioRequest request;
  const int index = request.add(BuildVersionRequest(address, 0, 0, kDefaultSyncText));
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  QList<int> data;
  if (!request.reply(index, 18, 6, data)) return false;
  version = data.at(0);
  return true;
}

// Writes the computer's time and reads it back within the same request; success means the gateway
// returned a matching time, not just that the write was sent.
bool SetGatewayTime(const QString& caption, ProgressView* view, int address,
                                QString& errorText) {
  errorText = Translate(QStringLiteral("Unknown error"));
  const TimeParts now = CurrentTimeParts();
  const int zeros[6] = {0, 0, 0, 0, 0, 0};
  RadioRequest request;
  request.wake();
  request.add(BuildClockSetRequest(now.year2, now.month, now.day, now.hour, now.minute, now.second,
                                   zeros, address, 0, 0, kDefaultSyncText));
  // The pause sits between write and read so that the clock is not queried straight after it was
  // set.
  request.pause(cfgDELBWRE);
  const int index = request.add(BuildClockReadRequest(address, 0, 0, kDefaultSyncText));
  if (!request.run(caption, view, errorText)) return false;
  errorText = wrongData();
  QList<int> data;
  if (!request.reply(index, 18, 6, data) || data.at(6) != 0 || data.at(7) != 0) return false;
  const QDateTime set = clockTime(now.year2, now.month, now.day, now.hour, now.minute, now.second);
  const QDateTime read =
      clockTime(data.at(0), data.at(1), data.at(2), data.at(3), data.at(4), data.at(5));
  if (!set.isValid() || !read.isValid()) return false;
  // Comparing full date-times handles roll-over: set at 10:00:59 and read at 10:01:01 is 2 seconds
  // late and accepted. A clock behind the time set is refused, even by one second.
  const qint64 late = set.secsTo(read);
  if (late < 0 || late > kClockToleranceSeconds) return false;
  errorText = now.text;
  return true;
}
