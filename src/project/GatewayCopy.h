#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// The small copy of a project that the gateway keeps in its EEPROM, so that a
// site whose project file is lost can be restored from its gateway: a zlib
// stream (header, deflate data, Adler-32) of the project database reduced to
// one area and one configuration.
namespace GatewayCopy {

// Where the copy lives in the gateway's memory: the copy from 0xEC00 to
// 0xFFDF, its length at 0xFFFE (high byte first). A length of 0 or above the
// room means no copy (an erased EEPROM reads 0xFFFF).
constexpr int kMaxBytes = 5088;
constexpr int kCopyAddress = 0xEC00;
constexpr int kLengthAddress = 0xFFFE;
constexpr int kBlockBytes = 32;

// The restored database is never larger than this: a copy of 5088 bytes
// inflates to a few megabytes at most, so anything beyond is no copy of ours.
constexpr qint64 kMaxInflatedBytes = 16 * 1024 * 1024;

// Compresses `in` (read in 1 MiB pieces) into `out` as one zlib stream at the
// default level; false when zlib or a device fails.
bool deflateStream(QIODevice& in, QIODevice& out);
// Inflates one whole zlib stream from `in` into `out`; false for corrupt or
// truncated data, a stream followed by other bytes, more than `limit` bytes,
// or a device that fails.
bool inflateStream(QIODevice& in, QIODevice& out, qint64 limit);

// The 16-byte header every SQLite database file starts with.
bool hasDatabaseHeader(const QByteArray& start);

// The current date and time as the program dates its files: the translated
// "yyyy/mm/dd hh:nn:ss" without "/", ".", "$" and ":", blanks as "_"
// (20240131_140509).
QString FileDateStamp();

}  // namespace GatewayCopy
