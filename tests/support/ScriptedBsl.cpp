#include "support/ScriptedBsl.h"

#include "firmware/Crc16.h"
#include "firmware/FirmwareGlobals.h"
#include "platform/Clock.h"

namespace {

constexpr int kMemoryBytes = 0x100000;
constexpr quint32 kMainSegmentBytes = 512;
constexpr quint32 kInfoSegmentBytes = 128;
constexpr quint32 kRamLoaderStart = 0x2504;

QByteArray hex(quint32 value) { return "0x" + QByteArray::number(value, 16).toUpper(); }

// Forwards every entry point to the test's ScriptedBsl and records it.
class ScriptedBslBackend : public BslBackend {
 public:
  explicit ScriptedBslBackend(ScriptedBsl* bsl) : m_bsl(bsl) {}

  bool start() override { return m_bsl->start(); }
  void BSL_setFamily(int family) override { m_bsl->setFamily(family); }
  void BSL_setCom(int com) override { m_bsl->setCom(com); }
  void BSL_SetVerbose(int on) override { m_bsl->setVerbose(on); }
  int BSL_initialize_BSL(const QByteArray& device) override { return m_bsl->initialize(device); }
  void BSL_close_BSL() override { m_bsl->close(); }
  int BSL_RX_Password(const BslDataBlock& password) override { return m_bsl->rxPassword(password); }
  int BSL_RX_TXT(const QByteArray& text, int mode) override { return m_bsl->rxTxt(text, mode); }
  void BSL_RX_TXT_File(const QString& fileName, int mode) override {
    m_bsl->rxTxtFile(fileName, mode);
  }
  void BSL_LoadPC(quint32 address) override { m_bsl->loadPc(address); }
  QByteArray BSL_TX_BSL_Version_String() override { return m_bsl->versionString(); }
  int BSL_toggleInfo() override { return m_bsl->toggleInfo(); }
  int BSL_eraseSegment(quint32 address) override { return m_bsl->eraseSegment(address); }
  int BSL_CRC_Check(quint32 start, quint32 length) override {
    return m_bsl->crcCheck(start, length);
  }
  BslRxBuffer BSL_get_RX_Buffer() override { return m_bsl->rxBuffer(); }

  int BSL_openTI_TextForRead(const QString& fileName) override {
    m_bsl->record("BSL_openTI_TextForRead " + fileName.toUtf8());
    return BslBackend::BSL_openTI_TextForRead(fileName);
  }
  bool BSL_moreDataToRead_TextFile() override {
    m_bsl->record("BSL_moreDataToRead_TextFile");
    return BslBackend::BSL_moreDataToRead_TextFile();
  }
  BslDataBlock BSL_readTI_TextFile(int maxBytes) override {
    const BslDataBlock block = BslBackend::BSL_readTI_TextFile(maxBytes);
    m_bsl->record("BSL_readTI_TextFile " + QByteArray::number(maxBytes) + " -> " +
                  hex(block.startAddress) + " " + QByteArray::number(block.data.size()));
    return block;
  }
  BslDataBlock BSL_readTI_Text(const QByteArray& text, int maxBytes) override {
    m_bsl->record("BSL_readTI_Text " + QByteArray::number(maxBytes));
    return BslBackend::BSL_readTI_Text(text, maxBytes);
  }
  BslDataBlock BSL_getDefaultPass() override {
    m_bsl->record("BSL_getDefaultPass");
    return BslBackend::BSL_getDefaultPass();
  }

 private:
  ScriptedBsl* m_bsl;
};

bool isFlash(quint32 address) {
  return (address >= ScriptedBsl::kInfoStart && address < ScriptedBsl::kInfoEnd) ||
         address >= ScriptedBsl::kMainFlashStart;
}

}  // namespace

ScriptedBsl::ScriptedBsl() : m_memory(kMemoryBytes, '\xFF') {}

ScriptedBsl::~ScriptedBsl() { resetFirmwareGlobals(); }

void ScriptedBsl::install() {
  gBslBackendFactory = [this]() -> std::unique_ptr<BslBackend> {
    ++backendsMade;
    return std::make_unique<ScriptedBslBackend>(this);
  };
}

QByteArray ScriptedBsl::versionText(const char* aa, const char* bb, const char* cc) {
  // Characters 16-17, 25-26 and 33-34 carry the parts.
  return QByteArray("RAM BSL version ") + aa + ", build" + bb + ", rev " + cc;
}

void ScriptedBsl::preload(const TiTxtImage& image) {
  for (const BslDataBlock& run : image.runs)
    m_memory.replace(run.startAddress, run.data.size(), run.data);
}

QByteArray ScriptedBsl::chipPassword() const {
  return m_memory.mid(kPasswordAddress, kBslPasswordBytes);
}

QByteArray ScriptedBsl::memoryAt(quint32 address, int size) const {
  return m_memory.mid(address, size);
}

QStringList ScriptedBsl::callTexts() const {
  QStringList texts;
  for (const Call& call : calls) texts.append(QString::fromLatin1(call.text));
  return texts;
}

qint64 ScriptedBsl::timeOf(const QByteArray& prefix, int n) const {
  for (const Call& call : calls)
    if (call.text.startsWith(prefix) && n-- == 0) return call.atMs;
  return -1;
}

int ScriptedBsl::countOf(const QByteArray& prefix) const {
  int count = 0;
  for (const Call& call : calls) count += call.text.startsWith(prefix) ? 1 : 0;
  return count;
}

void ScriptedBsl::record(const QByteArray& text) { calls.append({text, Clock::nowMs()}); }

template <typename T>
std::optional<T> ScriptedBsl::take(QList<T>& answers) {
  if (answers.isEmpty()) return std::nullopt;
  return answers.takeFirst();
}

bool ScriptedBsl::start() {
  record("start");
  return script.startOk;
}

void ScriptedBsl::setFamily(int family) { record("BSL_setFamily " + QByteArray::number(family)); }

void ScriptedBsl::setCom(int com) { record("BSL_setCom " + QByteArray::number(com)); }

void ScriptedBsl::setVerbose(int on) { record("BSL_SetVerbose " + QByteArray::number(on)); }

int ScriptedBsl::initialize(const QByteArray& device) {
  record("BSL_initialize_BSL " + device);
  const bool found = take(script.deviceFound).value_or(true);
  m_connected = found;
  m_unlocked = false;
  return found ? 0 : 1;
}

void ScriptedBsl::close() {
  record("BSL_close_BSL");
  m_connected = false;
  m_unlocked = false;
}

int ScriptedBsl::rxPassword(const BslDataBlock& password) {
  QByteArray kind = "other";
  const QByteArray erased(kBslPasswordBytes, '\xFF');
  if (password.data == erased) kind = "default";
  if (password.data == "\xFE" + erased.mid(1)) kind = "default-FE";
  record("BSL_RX_Password " + kind);
  const bool accepted =
      take(script.passwordAccepted).value_or(m_connected && password.data == chipPassword());
  m_unlocked = accepted;
  if (!accepted) massErase();
  return accepted ? 0 : 1;
}

int ScriptedBsl::rxTxt(const QByteArray& text, int mode) {
  const QByteArray first = text.left(text.indexOf('\n')).trimmed();
  record("BSL_RX_TXT " + first + " " + QByteArray::number(mode));
  if (const std::optional<int> result = take(script.rxTxtResults); result && *result != 0)
    return *result;
  if (!ready()) return 1;
  return program(text) ? 0 : 1;
}

void ScriptedBsl::rxTxtFile(const QString& fileName, int mode) {
  record("BSL_RX_TXT_File " + fileName.toUtf8() + " " + QByteArray::number(mode));
  if (script.sendMs > 0) Clock::waitMs(script.sendMs);
  if (script.duringSend) script.duringSend();
  QByteArray text;
  if (ready() && ReadBoundedFile(fileName, kTiTxtMaxTextBytes, &text)) program(text);
}

void ScriptedBsl::loadPc(quint32 address) {
  record("BSL_LoadPC " + hex(address));
  if (ready() && address == kRamLoaderStart && m_ramLoaded) m_ramLoaderRunning = true;
}

QByteArray ScriptedBsl::versionString() {
  record("BSL_TX_BSL_Version_String");
  if (const std::optional<QByteArray> text = take(script.versionTexts)) return *text;
  return m_connected && m_ramLoaderRunning ? versionText("06", "05", "34") : QByteArray("ERROR");
}

int ScriptedBsl::toggleInfo() {
  record("BSL_toggleInfo");
  return take(script.toggleInfoResults).value_or(ready() ? 0 : 1);
}

int ScriptedBsl::eraseSegment(quint32 address) {
  record("BSL_eraseSegment " + hex(address));
  const int result = take(script.eraseResults).value_or(ready() ? 0 : 1);
  if (result != 0 || !isFlash(address)) return result;
  const quint32 size = address >= kMainFlashStart ? kMainSegmentBytes : kInfoSegmentBytes;
  const quint32 start = address - address % size;
  if (start + size <= quint32(m_memory.size()))
    m_memory.replace(start, size, QByteArray(size, '\xFF'));
  return 0;
}

int ScriptedBsl::crcCheck(quint32 start, quint32 length) {
  record("BSL_CRC_Check " + hex(start) + " " + QByteArray::number(length));
  const std::optional<quint16> scripted = take(script.deviceCrcs).value_or(std::nullopt);
  const int result = take(script.crcResults).value_or(ready() ? 0 : 1);
  if ((result & 0xFF) != 0) return result;
  if (qint64(start) + length > m_memory.size()) return 1;
  const quint16 crc = scripted.value_or(Crc16(m_memory.constData() + start, length));
  m_rx = BslRxBuffer{};
  m_rx.bytes[BslRxBuffer::kCrcLow] = crc & 0xFF;
  m_rx.bytes[BslRxBuffer::kCrcHigh] = crc >> 8;
  return result;
}

BslRxBuffer ScriptedBsl::rxBuffer() {
  record("BSL_get_RX_Buffer");
  return m_rx;
}

bool ScriptedBsl::program(const QByteArray& text) {
  TiTxtImage image;
  if (!ParseTiTxt(text, &image, nullptr)) return false;
  bool reset = false;
  for (const BslDataBlock& run : image.runs) {
    for (qsizetype i = 0; i < run.data.size(); ++i) {
      const quint32 address = run.startAddress + quint32(i);
      if (address >= quint32(m_memory.size())) return false;
      const char byte = run.data.at(i);
      // Flash programs only from erased bits; RAM and registers take the byte.
      m_memory[address] = isFlash(address) ? char(m_memory.at(address) & byte) : byte;
      if (address >= kRamStart && address < kMainFlashStart) m_ramLoaded = true;
      if (address == kResetRegister) reset = true;
    }
  }
  if (reset) {
    ++resets;
    m_connected = m_unlocked = m_ramLoaded = m_ramLoaderRunning = false;
  }
  return true;
}

void ScriptedBsl::massErase() {
  m_memory.replace(kMainFlashStart, m_memory.size() - kMainFlashStart,
                   QByteArray(m_memory.size() - kMainFlashStart, '\xFF'));
}
