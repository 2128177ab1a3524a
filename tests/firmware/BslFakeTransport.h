#pragma once
// A loader device for the backend's byte-level tests: it records every report
// written and answers by script, each scripted answer becoming readable after
// the write it belongs to. The test keeps the device; the transport that the
// backend owns forwards to it.
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "firmware/BslTransport.h"
#include "platform/Clock.h"

struct FakeBslDevice {
  // One entry per write, in order: the answer, or nullopt for none.
  QList<std::optional<QByteArray>> answers;
  QList<QByteArray> written;
  QList<QByteArray> readable;
  BslTransport::OpenResult openResult = BslTransport::OpenResult::Opened;
  QString path = QStringLiteral("/dev/hidraw7");
  int opens = 0;
  bool open = false;
  bool goneOnRead = false;
  bool goneOnWrite = false;
};

class FakeBslTransport : public BslTransport {
 public:
  explicit FakeBslTransport(FakeBslDevice* device) : m_device(device) {}

  bool start() override { return true; }
  OpenResult open(quint16, quint16, int, QString* where) override {
    ++m_device->opens;
    *where = m_device->path;
    m_device->open = m_device->openResult == OpenResult::Opened;
    return m_device->openResult;
  }
  void close() override { m_device->open = false; }
  bool isOpen() const override { return m_device->open; }
  bool write(const QByteArray& report) override {
    if (m_device->goneOnWrite) return false;
    m_device->written.append(report);
    if (!m_device->answers.isEmpty()) {
      const std::optional<QByteArray> answer = m_device->answers.takeFirst();
      if (answer) m_device->readable.append(*answer);
    }
    return true;
  }
  // An answer is readable at once or never: a read without one lets its
  // time-out pass in program time.
  ReadResult read(QByteArray* report, int timeoutMs) override {
    if (m_device->goneOnRead) return ReadResult::Failed;
    if (m_device->readable.isEmpty()) {
      Clock::blockOn(timeoutMs, [](int) { return false; });
      return ReadResult::TimedOut;
    }
    *report = m_device->readable.takeFirst();
    return ReadResult::Report;
  }

 private:
  FakeBslDevice* m_device;
};
