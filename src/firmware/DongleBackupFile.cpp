#include "firmware/DongleBackupFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "dongle/DongleGlobals.h"
#include "firmware/DongleSegments.h"
#include "platform/TextFile.h"

namespace DongleBackupFile {

namespace {

const QString kPrefix = QStringLiteral("dongledata_");
const QString kDateFormat = QStringLiteral("yyyyMMdd_HHmmss");

bool isSerial(const QByteArray& text) {
  if (text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

}  // namespace

QByteArray CurrentSerial() {
  QByteArray serial;
  for (int i = 0; i < 4; ++i) {
    if (gDongleSerial[i] < 0 || gDongleSerial[i] > 255) return QByteArray();
    serial += QByteArray::number(gDongleSerial[i], 16).toUpper().rightJustified(2, '0');
  }
  return serial;
}

QString Save(const QString& folder, const QByteArray& serial, const QDateTime& when,
             const QByteArray (&segments)[4]) {
  const QString stamp = when.toString(kDateFormat);
  const QString name = kPrefix +
                       (serial.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(serial)) +
                       u'_' + stamp + QStringLiteral(".txt");
  const QString path = QDir(folder).filePath(name);
  QByteArray content = "SERIAL=" + serial + kCrLfBytes + "DATE=" + stamp.toLatin1() + kCrLfBytes;
  for (int i = 0; i < 4; ++i) content += DongleSegments::kLetters[i] + ("=" + segments[i] + kCrLfBytes);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
    return QString();
  return path;
}

bool Load(const QString& path, DongleBackup* backup) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return false;
  DongleBackup read;
  read.path = path;
  bool haveDate = false;
  bool haveSerial = false;
  int segments = 0;
  for (QByteArray line : file.readAll().split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return false;
    const QByteArray key = line.left(eq);
    const QByteArray value = line.mid(eq + 1);
    if (key == "SERIAL") {
      if (haveSerial || (!value.isEmpty() && !isSerial(value))) return false;
      read.serial = value;
      haveSerial = true;
    } else if (key == "DATE") {
      read.saved = QDateTime::fromString(QString::fromLatin1(value), kDateFormat);
      if (haveDate || !read.saved.isValid()) return false;
      haveDate = true;
    } else if (key.size() == 1 && key.at(0) >= 'A' && key.at(0) <= 'D') {
      QByteArray& segment = read.segments[key.at(0) - 'A'];
      if (!segment.isEmpty() || !DongleSegments::IsSegmentText(value)) return false;
      segment = value;
      ++segments;
    } else {
      return false;
    }
  }
  if (!haveDate || !haveSerial || segments != 4) return false;
  *backup = read;
  return true;
}

QList<DongleBackup> PendingFor(const QString& folder, const QByteArray& serial) {
  QList<DongleBackup> found;
  const QStringList names =
      QDir(folder).entryList({kPrefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  for (const QString& name : names) {
    DongleBackup backup;
    if (!Load(QDir(folder).filePath(name), &backup)) continue;
    if (!backup.serial.isEmpty() && backup.serial != serial) continue;
    found.append(backup);
  }
  std::stable_sort(found.begin(), found.end(), [](const DongleBackup& a, const DongleBackup& b) {
    return a.saved < b.saved;
  });
  return found;
}

}  // namespace DongleBackupFile
