#pragma once
// What the firmware engine tests share: the loader images made for them, a
// firmware file, the scripted loader and a memo, bar and "dongle.log" to watch.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "app/ProgressView.h"
#include "firmware/FUDO.h"
#include "firmware/TiTxt.h"
#include "platform/Clock.h"
#include "support/ScriptedBsl.h"
#include "support/TestEnv.h"

// Lists compared as text, one entry a line, so that a failure shows the lines.
inline std::string lines(const QStringList& list) { return list.join(u'\n').toStdString(); }

// The "dongle.log" lines of the programming sequence's parts, the
// programming time written as "N" (FirmwareTest::steps).
inline QStringList startSteps(bool massErased) {
  QStringList steps = {"1|Connecting device...", "5|"};
  if (massErased) steps << "5|Mass erase occured!";
  steps << "10|Password sent successfully"
        << "20|Sending RAM BSL v00.06.05.34"
        << "30|Done RAM BSL v00.06.05.34"
        << "35|"
        << "40|"
        << "45|";
  return steps;
}

inline QStringList programSteps(const QString& file, bool erase, bool verified = true) {
  QStringList steps = {"55|Info memory unlocked!"};
  if (erase) steps << "60|Erasing memory segments";
  steps << "70|Sending " + file << "75|Firmware Sent"
        << "80|Verifying memory"
        << (verified ? "85|Memory successfully verified" : "85|WARNING: Memory verification error!")
        << "90|Total programming time is Ns"
        << "90|Resetting Device...";
  if (verified) steps << "100|Done!";
  return steps;
}

inline const QStringList kUnsuccessful = {"50|Unsuccessful in starting the BSL."};

class RecordingView : public ProgressView {
 public:
  void setCaption(const QString& text) override { captions.append(text); }
  void setPosition(int position) override { positions.append(position); }
  void repaintNow() override { ++repaints; }
  QStringList captions;
  QList<int> positions;
  int repaints = 0;
};

// The chip's password: the top 32 bytes of its interrupt vectors.
inline QByteArray testPassword() {
  QByteArray password;
  for (int i = 0; i < 32; ++i) password += char(0x40 + i);
  return password;
}

inline QByteArray tiTxt(quint32 address, const QByteArray& bytes) {
  TiTxtImage image;
  image.runs.append({address, bytes});
  return WriteTiTxt(image);
}

inline QByteArray randomBytes(int size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = char(random.bounded(256));
  return bytes;
}

class FirmwareTest : public ::testing::Test {
 protected:
  // Program time is stepped: the engine's pauses and time-outs pass as soon
  // as the loader (scripted or simulated) has nothing in flight.
  void SetUp() override {
    Clock::useTestClock(true);
    bsl.install();
    writeImages();
    logPath = env.userDir() + QStringLiteral("dongle.log");
  }

  // The three loader images in the res folder.
  void writeImages() {
    env.writeFile(env.resDir(), QStringLiteral("RAM.udu"), tiTxt(0x2500, randomBytes(64, 1)));
    env.writeFile(env.resDir(), QStringLiteral("PWD.udu"), tiTxt(0xFFE0, testPassword()));
    env.writeFile(env.resDir(), QStringLiteral("BOR.udu"), tiTxt(0x0120, "\x04\xA5"));
  }

  // Runs of the firmware: a long one, one whose blocks start inside flash
  // segments and end in the next one, one above 64 KB and the interrupt vectors.
  static TiTxtImage firmwareImage() {
    TiTxtImage image;
    image.runs = {{0x4400, randomBytes(5100, 2)},
                  {0x61F0, randomBytes(600, 3)},
                  {0x10000, randomBytes(16, 4)},
                  {0xFF80, randomBytes(128, 5)}};
    return image;
  }

  QString writeFirmware(const TiTxtImage& image = firmwareImage()) {
    return env.writeFile(env.userDir(), QStringLiteral("fw.txt"), WriteTiTxt(image));
  }

  // A chip that runs an old firmware whose password is the image's.
  void preloadOldFirmware() {
    TiTxtImage old;
    old.runs = {{0x4400, QByteArray(0x7000 - 0x4400, '\0')},
                {0xFF80, QByteArray(96, '\0') + testPassword()},
                {ScriptedBsl::kInfoStart, QByteArray(512, '\x3C')}};
    bsl.preload(old);
  }

  bool run(FUDO& fudo, const QString& firmware, bool massErase) {
    return fudo.Upgrade(
        firmware, FUDO::kUsbDevice, logPath, [this](const QString& line) { memo.append(line); },
        &view, massErase);
  }

  QStringList logLines() const {
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }

  // The log lines with the programming time replaced by "N".
  QStringList steps() const {
    QStringList lines = logLines();
    static const QRegularExpression kTime(QStringLiteral("^90\\|Total programming time is \\d+s$"));
    for (QString& line : lines)
      if (kTime.match(line).hasMatch()) line = QStringLiteral("90|Total programming time is Ns");
    return lines;
  }

  TestEnv env;
  ScriptedBsl bsl;
  QString logPath;
  QStringList memo;
  RecordingView view;
};
