#include "editor/cad/SvgImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include "editor/cad/CadView.h"

namespace {

// No picture shows more than the converter's picture holds.
constexpr qint64 kMaxImagePixels = qint64(kCadRenderSize) * kCadRenderSize;

// The picture's bytes when a raster format the size allows.
bool isAllowedPicture(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format().toLower();
  // An SVG picture would be drawn by a renderer that nothing here measured.
  if (format.isEmpty() || format.startsWith("svg")) return false;
  const QSize size = reader.size();
  return size.isValid() && qint64(size.width()) * size.height() <= kMaxImagePixels;
}

QByteArray readRegularFile(const QString& path, qint64 budget) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > budget) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A file that grows while it is read is cut where the budget ends.
  QByteArray bytes = file.read(budget + 1);
  return bytes.size() > budget ? QByteArray() : bytes;
}

}  // namespace

QString svgImageData(const QString& link, const QString& folder, qint64* budget) {
  const QString trimmed = link.trimmed();
  QByteArray bytes;
  if (trimmed.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
    // The renderer reads base64 data only.
    const qsizetype at = trimmed.lastIndexOf(QLatin1String("base64,"));
    if (at < 0) return {};
    bytes = QByteArray::fromBase64(trimmed.mid(at + 7).toLatin1());
    if (bytes.size() > *budget) return {};
  } else {
    QString path;
    const QUrl url(trimmed);
    if (url.isLocalFile()) path = url.toLocalFile();
    else if (!url.scheme().isEmpty() && url.scheme().size() > 1) return {};  // not a file (a single letter is a drive)
    else path = trimmed;
    if (path.isEmpty()) return {};
    if (QDir::isRelativePath(path)) {
      if (folder.isEmpty()) return {};
      path = QDir(folder).filePath(path);
    }
    bytes = readRegularFile(path, *budget);
  }
  if (bytes.isEmpty() || !isAllowedPicture(bytes)) return {};
  *budget -= bytes.size();
  return QStringLiteral("data:image;base64,") + QString::fromLatin1(bytes.toBase64());
}
