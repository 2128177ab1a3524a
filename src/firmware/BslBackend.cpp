#include "firmware/BslBackend.h"

#include "app/frmHelperU.h"
#include "firmware/UsbBslBackend.h"

namespace {

constexpr char kErasedByte = '\xFF';

}  // namespace

bool BslLoaderAnswered(int result) { return (result & 0xFF) < kBslNotConnected; }

QString BslNoAnswerText(int result) {
  switch (result & 0xFF) {
    case kBslNotConnected:
    case kBslSendFailed:
      return Translate(QStringLiteral("the USB loader is gone"));
    case kBslBadArgument:
      return Translate(QStringLiteral("the request could not be made (nothing was sent)"));
    case kBslBadAnswer:
      return Translate(QStringLiteral("the answer of the USB loader was garbled"));
    default:
      return Translate(QStringLiteral("the USB loader did not answer"));
  }
}

BslBackend::~BslBackend() = default;

void BslBackend::BSL_RX_TXT_File(const QString& fileName, int mode) {
  QByteArray text;
  if (!ReadBoundedFile(fileName, kTiTxtMaxTextBytes, &text)) return;
  BSL_RX_TXT(text, mode);
}

int BslBackend::BSL_openTI_TextForRead(const QString& fileName) {
  return m_file.open(fileName) ? 0 : -2;
}

bool BslBackend::BSL_moreDataToRead_TextFile() { return m_file.hasMore(); }

BslDataBlock BslBackend::BSL_readTI_TextFile(int maxBytes) { return m_file.next(maxBytes); }

BslDataBlock BslBackend::BSL_readTI_Text(const QByteArray& text, int maxBytes) {
  TiTxtImage image;
  if (!ParseTiTxt(text, &image, nullptr) || image.isEmpty()) return {};
  BslDataBlock block = image.runs.first();
  block.data.truncate(maxBytes);
  return block;
}

BslDataBlock BslBackend::BSL_getDefaultPass() {
  return {0, QByteArray(kBslPasswordBytes, kErasedByte)};
}

std::unique_ptr<BslBackend> CreateBuiltInBslBackend() { return std::make_unique<UsbBslBackend>(); }
