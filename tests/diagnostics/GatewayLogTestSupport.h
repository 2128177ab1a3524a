#pragma once
// Shared by the gateway event-log tests: the simulated gateway's EEPROM
// behind the simulated dongle, a progress display that records what it is
// shown (and can press Stop at a chosen moment), and the report file read
// back.
#include <QDir>
#include <QFile>
#include <QStringList>

#include <functional>

#include "app/ProgressView.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "diagnostics/GatewayLog.h"
#include "sim/SimGatewayEeprom.h"
#include "sim/SimGatewayLog.h"
#include "sim/SimLink.h"
#include "app/frmHelperTime.h"
#include "diagnostics/frmHelperGatewayEvents.h"

class RecordingProgress final : public ProgressView {
 public:
  void setCaption(const QString& text) override {
    captions << text;
    if (onCaption) onCaption(text);
  }
  void setPosition(int position) override {
    positions << position;
    if (onPosition) onPosition(position);
  }
  void repaintNow() override {}

  QStringList captions;
  QList<int> positions;
  std::function<void(const QString&)> onCaption;
  std::function<void(int)> onPosition;
};

namespace gl = sim::gatewaylog;

// A loaded design: the gateway, an MCP on slot 3 (address 12) and a photo
// detector on slot 7 (address 40), as the log wizard loads them with
// "Consider current configuration".
inline void loadSmallDesign() {
  gDeviceCount = 3;
  const int types[3] = {kTypeGateway, kTypeMcp, kTypePhoto};
  const int slots[3] = {0, 3, 7};
  const int addresses[3] = {1, 12, 40};
  for (int i = 0; i < 3; ++i) {
    gDevType[i] = types[i];
    gDevSlot[i] = slots[i];
    gDevAddress[i] = addresses[i];
  }
}

class GatewayLogTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;  // no pause between the bytes of a line
    eeprom.install(dongle);
  }

  bool read() {
    return ReadGatewayLog(image, errorText, empty, started, &progress);
  }
  bool report(bool useDesign = false) {
    return ::GatewayLogReport(image, path, useDesign, empty, started, kWhen);
  }
  // The report's lines, as 8-bit text cut at CR LF (the last one ends too).
  QStringList reportLines() const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n")) return {QStringLiteral("<no final CR LF>")};
    QStringList lines = QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
    return lines;
  }
  // Record lines of the report: index, time, event, kind, data columns.
  QList<QStringList> recordFields() const {
    QList<QStringList> out;
    const QStringList lines = reportLines();
    for (int i = 2; i < lines.size(); ++i) out << lines.at(i).split(u'|');
    return out;
  }
  QList<int> readsSince(int first) const { return eeprom.readAddresses().mid(first); }
  int imageLink(int address) const { return GatewayLog::wordAt(image, address + 1); }
  QByteArray eepromBytes(int address, int count) const { return eeprom.read(address, count); }
  QByteArray imageBytes(int address, int count) const {
    return image.mid(address - GatewayLog::kLogHeaderAddress, count);
  }

  static inline const QDateTime kWhen{QDate(2024, 1, 31), QTime(14, 5, 9)};

  sim::SimGatewayEeprom eeprom;
  RecordingProgress progress;
  QByteArray image;
  QString errorText;
  bool empty = false;
  TimeParts started;
  QString path;
};
