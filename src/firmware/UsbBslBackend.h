#pragma once
#include <memory>

#include "firmware/BslBackend.h"
#include "firmware/BslProtocol.h"
#include "firmware/BslTransport.h"

// The program's loader backend: the MSP430 USB boot-strap loader spoken over
// its HID reports (BslProtocol.h), through hidapi or, when "ports.ini" names
// one in its section [BSL], through the local socket of a simulated loader.
//
// Results: 0 = done; a loader message's status byte (1..8) when the loader
// refused; the codes below (BslBackend.h) for what went wrong on our side.
// Every failure has a nonzero low byte; an answer missing because the device
// went away counts as the lost connection, not as silence. A loader answer is
// read only after its report number and lengths were checked against the
// bytes received; an answer that is short, too long, of the wrong kind or of
// the wrong size fails the call, and one that does not come within the
// time-out too. A device that goes away
// ends the connection: later calls fail at once until the next
// BSL_initialize_BSL.
class UsbBslBackend : public BslBackend {
 public:
  static constexpr int kNoDevice = 1;  // BSL_initialize_BSL: no loader device
  static constexpr int kNotConnected = kBslNotConnected;
  static constexpr int kBadArgument = kBslBadArgument;
  static constexpr int kSendFailed = kBslSendFailed;
  static constexpr int kNoAnswer = kBslNoAnswer;
  static constexpr int kBadAnswer = kBslBadAnswer;

  // What the engine selects: the F5xx/F6xx loader family over USB, and data
  // sent to be programmed.
  static constexpr int kFamily5xx = 3;
  static constexpr int kComUsb = 2;
  static constexpr int kProgramMode = 1;

  // How long the loader may take to answer (program time).
  static constexpr int kAnswerTimeoutMs = 3000;

  // The program's: the transport is chosen at start().
  UsbBslBackend();
  // Over a given transport (tests).
  explicit UsbBslBackend(std::unique_ptr<BslTransport> transport);
  ~UsbBslBackend() override;

  bool start() override;
  void BSL_setFamily(int family) override { m_family = family; }
  void BSL_setCom(int com) override { m_com = com; }
  // On: every report's command, address and size, and every answer's kind,
  // go to the dongle console log (never data, so never a password).
  void BSL_SetVerbose(int on) override { m_verbose = on == 1; }
  int BSL_initialize_BSL(const QByteArray& device) override;
  void BSL_close_BSL() override;
  int BSL_RX_Password(const BslDataBlock& password) override;
  int BSL_RX_TXT(const QByteArray& text, int mode) override;
  void BSL_LoadPC(quint32 address) override;
  QByteArray BSL_TX_BSL_Version_String() override;
  int BSL_toggleInfo() override;
  int BSL_eraseSegment(quint32 address) override;
  int BSL_CRC_Check(quint32 startAddress, quint32 length) override;
  BslRxBuffer BSL_get_RX_Buffer() override { return m_rx; }

  // Beyond the engine's entry points: the loader's mass erase, and memory
  // read back (as many reports as the length needs).
  int BSL_massErase();
  int BSL_TX_DataBlock(quint32 address, quint32 length, QByteArray* data);
  // Programs bytes from an address: acknowledged writes into flash, fast
  // writes into RAM and registers (BslProtocol.h).
  int WriteMemory(quint32 address, const QByteArray& data);

 private:
  bool connected() const { return m_transport && m_transport->isOpen(); }
  bool send(const QByteArray& report);
  int exchange(const QByteArray& report, Bsl::Answer* answer);
  int messageCommand(const QByteArray& report);
  int dataCommand(const QByteArray& report, int expectedBytes, QByteArray* data);
  QByteArray readAnswer();
  void drain();
  void lost();
  void verbose(const QByteArray& text) const;

  std::unique_ptr<BslTransport> m_transport;
  int m_family = kFamily5xx;
  int m_com = kComUsb;
  bool m_verbose = false;
  BslRxBuffer m_rx;
};
