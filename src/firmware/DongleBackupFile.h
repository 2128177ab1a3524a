#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The dongle's four info segments kept on disk while a firmware upgrade may
// have erased them from the dongle: saved in the user folder right after they
// were read and before anything is written to the dongle, removed only once
// they were written back. A file left behind is offered again when the
// dongle manager next sees that dongle.
//
// The file is plain text, one "KEY=value" a line:
//   SERIAL=0A1B2C3D        (empty when the handshake read no serial number)
//   DATE=20261216_195300   (when it was saved, FileDateStamp)
//   A=<segment text>  ...  D=<segment text>
// and is named "dongledata_" + serial (or "unknown") + "_" + date + ".txt".
struct DongleBackup {
  QString path;
  QByteArray serial;  // eight hexadecimal digits, "" when none was read
  QDateTime saved;
  QByteArray segments[4];
};

namespace DongleBackupFile {

constexpr qint64 kMaxFileBytes = 4096;

// The serial number of gDongleSerial as eight upper-case digits, "" when the
// handshake read none.
QByteArray CurrentSerial();

// Writes the backup into `folder` (whole or not at all); its path, "" when
// it could not be written.
QString Save(const QString& folder, const QByteArray& serial, const QDateTime& when,
             const QByteArray (&segments)[4]);

// Reads one backup file; false for anything that is not a whole backup
// (a missing segment, a text of the wrong form, a file too large).
bool Load(const QString& path, DongleBackup* backup);

// The readable backups of `folder` that belong to a dongle with `serial`:
// those of that serial, and those saved without one. Oldest first.
QList<DongleBackup> PendingFor(const QString& folder, const QByteArray& serial);

}  // namespace DongleBackupFile
