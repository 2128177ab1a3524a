/*
 * Plays the loader's side of a firmware update for tests, logging each call before or after it is
 * answered. A backend made by the installed factory is only a forwarder, so log, chip and script
 * sit together in one ScriptedBsl. Unscripted answers follow from the connection and the chip:
 * initialize() connects, rxPassword() offers the password, and ready() then gates writes, info
 * toggles and CRC checks. Image text goes through program() into the chip. When the chip reports
 * an effect, follow() drops the connection, so initialize() must come again before the next gated
 * call.
 */
#include "support/ScriptedBsl.h"

#include "firmware/Crc16.h"
#include "firmware/FirmwareGlobals.h"
#include "platform/Clock.h"

namespace {

using sim::SimLoaderChip;

// Digits are upper case and unpadded, so 0x4400 gives "0x4400" and 10 gives "0xA"; prefixes passed
// to timeOf() and countOf() must match that form.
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

  // The text readers are logged but still run the base class's own code, so tests exercise the
  // real parsing rather than a scripted answer.
  int BSL_openTI_TextForRead(const QString& fileName) override {
    m_bsl->record("BSL_openTI_TextForRead " + fileName.toUtf8());
    return BslBackend::BSL_openTI_TextForRead(fileName);
  }
  bool BSL_moreDataToRead_TextFile() override {
    m_bsl->record("BSL_moreDataToRead_TextFile");
    return BslBackend::BSL_moreDataToRead_TextFile();
  }
  BslDataBlock BSL_readTI_TextFile(int maxBytes) override {
    // Read before recording, because the log entry includes the start address and size of the
    // block that came back.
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

}  // namespace

ScriptedBsl::ScriptedBsl() { m_chip.massEraseKeepsInfo = true; }

// The factory set by install() captures this object's address, so it must not be called once the
// object is gone.
ScriptedBsl::~ScriptedBsl() { resetFirmwareGlobals(); }

void ScriptedBsl::install() {
  gBslBackendFactory = [this]() -> std::unique_ptr<BslBackend> {
    ++backendsMade;
    return std::make_unique<ScriptedBslBackend>(this);
  };
}

// Each part must be two characters long, or the parts after it shift. "06", "05", "34" gives "RAM
// BSL version 06, build05, rev 34".
QByteArray ScriptedBsl::versionText(const char* aa, const char* bb, const char* cc) {
  // Characters 16-17, 25-26 and 33-34 carry the parts.
  return QByteArray("RAM BSL version ") + aa + ", build" + bb + ", rev " + cc;
}

void ScriptedBsl::preload(const TiTxtImage& image) {
  for (const BslDataBlock& run : image.runs) m_chip.preload(run.startAddress, run.data);
}

QByteArray ScriptedBsl::chipPassword() const {
  return m_chip.memory(SimLoaderChip::kPasswordAddress, kBslPasswordBytes);
}

QByteArray ScriptedBsl::memoryAt(quint32 address, int size) const {
  return m_chip.memory(address, size);
}

QStringList ScriptedBsl::callTexts() const {
  QStringList texts;
  for (const Call& call : calls) texts.append(QString::fromLatin1(call.text));
  return texts;
}

// The count n drops only on a matching call, because && stops at a failed prefix test. With n = 1
// the first match is passed over and the second one's time is returned.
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
  // An empty optional means "not scripted" and lets the caller fall back on its own rule; a
  // scripted answer is used up by one call.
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
  // The chip is told of the attempt even when the script says that no device was found; only
  // m_connected tells the two apart.
  m_chip.connected();
  return found ? 0 : 1;
}

void ScriptedBsl::close() {
  record("BSL_close_BSL");
  m_connected = false;
  m_chip.connected();
}

int ScriptedBsl::rxPassword(const BslDataBlock& password) {
  QByteArray kind = "other";
  const QByteArray erased(kBslPasswordBytes, '\xFF');
  if (password.data == erased) kind = "default";
  // "default-FE" is the erased password with its first byte changed to 0xFE and the other bytes
  // left at 0xFF.
  if (password.data == "\xFE" + erased.mid(1)) kind = "default-FE";
  record("BSL_RX_Password " + kind);
  // A scripted acceptance overrides both the connection and the comparison, and the chip is told
  // that outcome. It does not set m_connected, so ready() stays false without a successful
  // initialize().
  const bool accepted = take(script.passwordAccepted)
                            .value_or(m_connected && m_chip.passwordMatches(password.data));
  m_chip.takePassword(accepted);
  return accepted ? 0 : 1;
}

int ScriptedBsl::rxTxt(const QByteArray& text, int mode) {
  const QByteArray first = text.left(text.indexOf('\n')).trimmed();
  record("BSL_RX_TXT " + first + " " + QByteArray::number(mode));
  // Only a nonzero scripted result ends the call here. A scripted 0 falls through, so the text
  // must still parse and be written for the call to return 0.
  if (const std::optional<int> result = take(script.rxTxtResults); result && *result != 0)
    return *result;
  if (!ready()) return 1;
  return program(text) ? 0 : 1;
}

void ScriptedBsl::rxTxtFile(const QString& fileName, int mode) {
  record("BSL_RX_TXT_File " + fileName.toUtf8() + " " + QByteArray::number(mode));
  // The wait and the hook come before ready() is tested, so a hook that closes the connection
  // keeps the file from being written.
  if (script.sendMs > 0) Clock::waitMs(script.sendMs);
  if (script.duringSend) script.duringSend();
  QByteArray text;
  if (ready() && ReadBoundedFile(fileName, kTiTxtMaxTextBytes, &text)) program(text);
}

void ScriptedBsl::loadPc(quint32 address) {
  record("BSL_LoadPC " + hex(address));
  if (ready()) follow(m_chip.loadPc(address));
}

QByteArray ScriptedBsl::versionString() {
  record("BSL_TX_BSL_Version_String");
  // A scripted text is returned whatever the state. Otherwise the RAM loader must be running and
  // connected, but the chip need not be unlocked.
  if (const std::optional<QByteArray> text = take(script.versionTexts)) return *text;
  return m_connected && m_chip.ramLoaderRunning() ? versionText("06", "05", "34")
                                                  : QByteArray("ERROR");
}

int ScriptedBsl::toggleInfo() {
  record("BSL_toggleInfo");
  const int result = take(script.toggleInfoResults).value_or(ready() ? 0 : 1);
  // A scripted 0 reports success without touching the chip unless the loader is ready.
  if (result == 0 && ready()) m_chip.toggleInfo();
  return result;
}

int ScriptedBsl::eraseSegment(quint32 address) {
  record("BSL_eraseSegment " + hex(address));
  // A 0 here means that the command was taken; it stays 0 whatever the chip does with the address.
  const int result = take(script.eraseResults).value_or(ready() ? 0 : 1);
  // The chip itself refuses what is no flash segment or is locked.
  if (result == 0) m_chip.eraseSegment(address);
  return result;
}

int ScriptedBsl::crcCheck(quint32 start, quint32 length) {
  record("BSL_CRC_Check " + hex(start) + " " + QByteArray::number(length));
  // Both lists are drawn from before any return, so they stay in step even when a check fails. The
  // inner nullopt and a list that has run out both end up as "use the chip's own CRC".
  const std::optional<quint16> scripted = take(script.deviceCrcs).value_or(std::nullopt);
  const int result = take(script.crcResults).value_or(ready() ? 0 : 1);
  // Only the low byte decides failure: 0x100 goes on to fill the buffer and is returned unchanged,
  // while 0x101 returns at once and leaves the previous buffer in place.
  if ((result & 0xFF) != 0) return result;
  // Added in 64 bits, since a 32-bit sum could wrap: 0xFFFFFFFF + 2 would become 1 and pass.
  if (qint64(start) + length > SimLoaderChip::kMemoryBytes) return 1;
  const quint16 crc = scripted.value_or(Crc16(m_chip.memory(start, int(length))));
  m_rx = BslRxBuffer{};
  // The CRC is split into bytes: 0x1234 puts 0x34 in the low place and 0x12 in the high one.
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
  for (const BslDataBlock& run : image.runs) {
    // Checked run by run, so runs written before one that passes the end of memory stay in the
    // chip although the result is false.
    if (run.startAddress + quint64(run.data.size()) > SimLoaderChip::kMemoryBytes) return false;
    SimLoaderChip::Effect effect = SimLoaderChip::Effect::None;
    m_chip.write(run.startAddress, run.data, &effect);
    follow(effect);
  }
  return true;
}

void ScriptedBsl::follow(SimLoaderChip::Effect effect) {
  if (effect == SimLoaderChip::Effect::None) return;
  // Both effects end the connection, but only a reset is counted.
  if (effect == SimLoaderChip::Effect::Reset) ++resets;
  m_connected = false;
}
