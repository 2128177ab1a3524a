#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "firmware/BslBackend.h"
#include "sim/SimLoaderChip.h"

// A scripted MSP430 USB boot-strap loader behind the BslBackend interface.
//
// The test owns one ScriptedBsl; install() makes every FUDO created afterwards
// drive a backend that forwards here, so the call log and the chip outlive the
// engine. Every call is recorded as a text ("BSL_eraseSegment 0x4400") with
// the program time it came at. Each answer comes from the script when it has
// one for that call, else from a loader that answers only while connected
// and unlocked, over the simulated loader's chip (sim::SimLoaderChip: the
// memory map, flash that programs only from erased bits, the password in the
// top 32 bytes of the interrupt vectors, the mass erase of a refused
// password, the RAM loader that runs after LoadPC 0x2504 and the restart
// value that resets the chip). Its mass erase keeps the information memory:
// the tests watch that an upgrade never writes there.
// Password blocks are recorded only as "default", "default-FE" or "other".
class ScriptedBsl {
 public:
  // Per-call answers in the order of the calls; a list that is empty or has
  // run out leaves the answer to the model.
  struct Script {
    bool startOk = true;
    QList<bool> deviceFound;                   // BSL_initialize_BSL
    QList<bool> passwordAccepted;              // BSL_RX_Password
    QList<QByteArray> versionTexts;            // BSL_TX_BSL_Version_String
    QList<int> toggleInfoResults;              // BSL_toggleInfo
    QList<int> eraseResults;                   // BSL_eraseSegment
    QList<int> crcResults;                     // BSL_CRC_Check's own result
    QList<std::optional<quint16>> deviceCrcs;  // the CRC it reports (nullopt: the model's)
    QList<int> rxTxtResults;                   // BSL_RX_TXT
    int sendMs = 0;                            // program time that BSL_RX_TXT_File takes
    std::function<void()> duringSend;  // runs inside BSL_RX_TXT_File, before the file is read
  };

  struct Call {
    QByteArray text;
    qint64 atMs = 0;
  };

  static constexpr quint32 kInfoStart = sim::SimLoaderChip::kInfoStart;

  ScriptedBsl();
  ~ScriptedBsl();

  // FUDOs created from now on use this loader.
  void install();
  // A version text that the engine reads as the version "00.aa.bb.cc".
  static QByteArray versionText(const char* aa, const char* bb, const char* cc);

  // Writes bytes into the chip as if they were its present content.
  void preload(const TiTxtImage& image);
  // The 32 password bytes the chip has now.
  QByteArray chipPassword() const;
  QByteArray memoryAt(quint32 address, int size) const;

  Script script;
  QList<Call> calls;
  QStringList callTexts() const;
  // The program time of the n-th call (from 0) whose text starts with prefix; -1 none.
  qint64 timeOf(const QByteArray& prefix, int n = 0) const;
  int countOf(const QByteArray& prefix) const;

  int backendsMade = 0;
  int resets = 0;

  // The loader's side of each entry point (the backend forwards here).
  bool start();
  void setFamily(int family);
  void setCom(int com);
  void setVerbose(int on);
  int initialize(const QByteArray& device);
  void close();
  int rxPassword(const BslDataBlock& password);
  int rxTxt(const QByteArray& text, int mode);
  void rxTxtFile(const QString& fileName, int mode);
  void loadPc(quint32 address);
  QByteArray versionString();
  int toggleInfo();
  int eraseSegment(quint32 address);
  int crcCheck(quint32 start, quint32 length);
  BslRxBuffer rxBuffer();
  void record(const QByteArray& text);

 private:
  template <typename T>
  static std::optional<T> take(QList<T>& answers);
  bool program(const QByteArray& text);
  // What the chip did to the connection: a started RAM loader or a reset
  // ends it (a reset is counted).
  void follow(sim::SimLoaderChip::Effect effect);
  bool ready() const { return m_connected && m_chip.unlocked(); }

  sim::SimLoaderChip m_chip;
  bool m_connected = false;
  BslRxBuffer m_rx;
};
