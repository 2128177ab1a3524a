#pragma once
// Shared by the sniffer dialog's tests: the dialog on the program's own dongle
// link to the simulated dongle, which senses what its SimSniffer scripts.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

#include "app/AppGlobals.h"
#include "app/forms/Controls.h"
#include "diagnostics/DiagnosticsGlobals.h"
#include "diagnostics/forms/SniffLists.h"
#include "diagnostics/forms/dlgSensingU.h"
#include "sim/SimLink.h"
#include "sim/SimSniffer.h"

// The blank columns of marker lines and the columns of the simulated frames
// (SimSniffer::frames: Resp3 to the gateway from node i + 1, SFCN i).
inline QString blankColumns() {
  return QStringLiteral("|  |       |    |     |   |   |  |") + QString(32, u' ') + u'|';
}
inline QString frameColumns(int i) {
  const QString sfcn = QString::number(i, 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("|06|normal |") + sfcn + QStringLiteral("|Resp3|GTW|") +
         QString::number(i % 239 + 1).rightJustified(2, u'0') + QStringLiteral(" |xx|") +
         QString(32, u' ') + u'|';
}
// The raw text of simulated frame i on `channel`, steps of 25 ms.
inline QString frameRaw(int i, int channel, const QString& prefix = QString()) {
  const QString counter = QString::number(0x1000 + 25 * i, 16).toUpper().rightJustified(7, u'0');
  const QString frame = QStringLiteral("065C00%1%2%3")
                            .arg(i % 239 + 1, 2, 16, QLatin1Char('0'))
                            .arg(i & 0xFF, 2, 16, QLatin1Char('0'))
                            .arg(i >> 8, 2, 16, QLatin1Char('0'))
                            .toUpper();
  return prefix + counter + (i == 0 ? QStringLiteral("|0000|") : QStringLiteral("|0025|")) +
         QString::number(channel).rightJustified(2, u'0') + u'|' + frame;
}

// The time of day that starts a decoded line.
inline bool startsWithTime(const QString& decoded) {
  static const QRegularExpression time(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d"));
  return time.match(decoded).hasMatch();
}

class SensingTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;  // no pause between the bytes of a line
    gComPort = kCom;
    sniffer.install(dongle);
  }
  void TearDown() override {
    dlg.reset();
    SimLinkTest::TearDown();
  }

  TdlgSensing& open(const QList<int>& channels, int s1 = 0x11, int s2 = 0x22, int s3 = 0x33) {
    dlg = std::make_unique<TdlgSensing>();
    int places[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (int i = 0; i < channels.size() && i < 6; ++i) places[i] = channels.at(i);
    dlg->Init(places, int(channels.size()), s1, s2, s3);
    return *dlg;
  }
  void listen(const QList<sim::SimSniffer::Listening>& listenings) {
    sniffer.setListenings(listenings);
  }
  static sim::SimSniffer::Listening hearing(int frames, int channel, int intervalMs = 2) {
    sim::SimSniffer::Listening l;
    l.lines = sim::SimSniffer::frames(frames, channel);
    l.intervalMs = intervalMs;
    return l;
  }

  QStringList raw() const { return ListLines(dlg->memSniff); }
  QStringList decoded() const { return ListLines(dlg->memSniffTranslated); }
  bool waitLines(int count, int ms = 8000) {
    return pumpUntil([this, count] { return ListLineCount(dlg->memSniff) >= count; }, ms);
  }
  // The command texts the dongle received from index `from` on.
  QList<QByteArray> commandsFrom(int from) const { return dongle.commandTexts().mid(from); }
  QString userFile(const QString& name) const { return gUserDir + name; }
  static QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    const QByteArray bytes = f.readAll();
    if (!bytes.endsWith("\r\n")) return {QStringLiteral("<no final CR LF>")};
    return QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
  }
  QStringList userFiles() const { return QDir(gUserDir).entryList({"sense*"}, QDir::Files, QDir::Name); }

  sim::SimSniffer sniffer;
  std::unique_ptr<TdlgSensing> dlg;
};
