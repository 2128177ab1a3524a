#include "firmware/FirmwareFile.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "app/frmHelperU.h"

namespace {

QString rangeText(qint64 first, qint64 last) {
  return TiTxtAddressText(first) + QStringLiteral("-") + TiTxtAddressText(last);
}

}  // namespace

bool ParseFlashRange(const QString& text, FlashRange* range, QString* error) {
  static const QRegularExpression kForm(
      QStringLiteral("^\\s*([0-9A-Fa-f]{1,8})\\s*-\\s*([0-9A-Fa-f]{1,8})\\s*$"));
  const QRegularExpressionMatch match = kForm.match(text);
  const QString bad = QStringLiteral("the flash range setting FWFLASH \"%1\" ").arg(text);
  if (!match.hasMatch()) {
    if (error) *error = bad + QStringLiteral("is not two hexadecimal addresses FIRST-LAST");
    return false;
  }
  const quint32 first = match.captured(1).toUInt(nullptr, 16);
  const quint32 last = match.captured(2).toUInt(nullptr, 16);
  QString reason;
  if (first > last)
    reason = QStringLiteral("ends before it starts");
  else if (first < kMainFlashStart)
    reason = QStringLiteral("starts below main flash at %1").arg(TiTxtAddressText(kMainFlashStart));
  else if (last > kLastChipAddress)
    reason = QStringLiteral("ends past the chip's last address %1")
                 .arg(TiTxtAddressText(kLastChipAddress));
  if (!reason.isEmpty()) {
    if (error) *error = bad + reason;
    return false;
  }
  range->first = first;
  range->last = last;
  return true;
}

FirmwareFileCheck CheckFirmwareFile(const QString& path, const QString& rangeSetting,
                                    QString* reason) {
  QString why;
  auto refuse = [&](const QString& text) {
    if (reason) *reason = text;
    return FirmwareFileCheck::Refused;
  };
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    if (reason) *reason = QStringLiteral("the file does not exist");
    return FirmwareFileCheck::Missing;
  }
  FlashRange range;
  if (!ParseFlashRange(rangeSetting, &range, &why)) return refuse(why);
  TiTxtImage image;
  if (!ReadTiTxtFile(path, &image, &why)) return refuse(why);
  if (image.isEmpty()) return refuse(QStringLiteral("the file holds no data"));
  if (image.byteCount() > range.size())
    return refuse(QStringLiteral("the file holds %1 bytes, more than the flash range %2 (%3 bytes)")
                      .arg(image.byteCount())
                      .arg(rangeText(range.first, range.last))
                      .arg(range.size()));
  for (const BslDataBlock& run : image.runs) {
    const qint64 last = qint64(run.startAddress) + run.data.size() - 1;
    if (run.startAddress < range.first || last > range.last)
      return refuse(
          QStringLiteral("the bytes at %1 lie outside the flash range %2")
              .arg(rangeText(run.startAddress, last), rangeText(range.first, range.last)));
  }
  return FirmwareFileCheck::Accepted;
}

QString FirmwareRefusalText(const QString& path, const QString& reason) {
  return Translate(QStringLiteral("Firmware file refused:")) + QLatin1Char(' ') + path +
         QStringLiteral(": ") + reason;
}
