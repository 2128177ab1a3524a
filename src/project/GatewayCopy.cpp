#include "project/GatewayCopy.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

#include <vector>

#include "app/DateTimeText.h"

namespace GatewayCopy {

namespace {

constexpr qint64 kPiece = 1024 * 1024;

// Writes what zlib produced into `out`; false when the device fails.
bool writeAll(QIODevice& out, const unsigned char* data, qint64 count) {
  return count == 0 || out.write(reinterpret_cast<const char*>(data), count) == count;
}

}  // namespace

bool deflateStream(QIODevice& in, QIODevice& out) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  std::vector<unsigned char> outBuffer(static_cast<size_t>(kPiece));
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok && flush != Z_FINISH) {
    QByteArray piece = in.read(kPiece);
    flush = in.atEnd() || piece.isEmpty() ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = reinterpret_cast<Bytef*>(piece.data());
    z.avail_in = uInt(piece.size());
    int result = Z_OK;
    do {
      z.next_out = outBuffer.data();
      z.avail_out = uInt(outBuffer.size());
      result = deflate(&z, flush);
      if (result == Z_STREAM_ERROR) ok = false;
      if (ok) ok = writeAll(out, outBuffer.data(), qint64(outBuffer.size() - z.avail_out));
    } while (ok && z.avail_out == 0);
    if (flush == Z_FINISH && result != Z_STREAM_END) ok = false;
  }
  deflateEnd(&z);
  return ok;
}

bool inflateStream(QIODevice& in, QIODevice& out, qint64 limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  std::vector<unsigned char> outBuffer(static_cast<size_t>(kPiece));
  qint64 written = 0;
  int result = Z_OK;
  bool ok = true;
  while (ok && result != Z_STREAM_END) {
    QByteArray piece = in.read(kPiece);
    if (piece.isEmpty()) {
      ok = false;  // the stream ends before its end mark
      break;
    }
    z.next_in = reinterpret_cast<Bytef*>(piece.data());
    z.avail_in = uInt(piece.size());
    while (ok && z.avail_in > 0 && result != Z_STREAM_END) {
      z.next_out = outBuffer.data();
      z.avail_out = uInt(outBuffer.size());
      result = inflate(&z, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) {
        ok = false;
        break;
      }
      const qint64 produced = qint64(outBuffer.size() - z.avail_out);
      written += produced;
      ok = written <= limit && writeAll(out, outBuffer.data(), produced);
    }
    // Bytes after the end of the stream: not a copy this program wrote.
    if (ok && result == Z_STREAM_END && (z.avail_in > 0 || !in.atEnd())) ok = false;
  }
  inflateEnd(&z);
  return ok;
}

bool hasDatabaseHeader(const QByteArray& start) {
  static const QByteArray kMagic("SQLite format 3\0", 16);
  return start.startsWith(kMagic);
}

QString FileDateStamp() { return ::FileDateStamp(QDateTime::currentDateTime()); }

}  // namespace GatewayCopy
