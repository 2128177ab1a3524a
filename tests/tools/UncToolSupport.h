#pragma once
// Shared by the un-commissioning tool's tests: the tool's radio work on the
// program's own dongle link to a simulated network of devices on several
// identities, with the dialog's side played by a recording host.
#include <QList>
#include <QStringList>

#include <functional>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "sim/SimUncNetwork.h"
#include "tools/ToolsGlobals.h"
#include "tools/UncToolRadio.h"

// One probe request as the dongle received it.
struct ProbeFrame {
  int channel = -1;
  int sync[3] = {0, 0, 0};
  int wait = -1;
  int address = -1;
};

// The probe requests (register 20h) among the commands; the link's repeats
// of a request that got no answer count once.
inline QList<ProbeFrame> probeFrames(const QList<QByteArray>& commands) {
  QList<ProbeFrame> frames;
  QByteArray previous;
  for (const QByteArray& text : commands) {
    const bool repeat = text == previous;
    previous = text;
    if (repeat || !text.startsWith("SEND ")) continue;
    const QList<QByteArray> f = text.mid(5).split(' ');
    const bool module = f.size() == 14 && f.at(11) == "01" && f.at(13) == "20";
    const bool indicator = f.size() == 12 && f.at(11) == "20";
    if (f.at(0) != "00" || !(module || indicator)) continue;
    ProbeFrame p;
    p.channel = f.at(1).toInt(nullptr, 16);
    for (int k = 0; k < 3; ++k) p.sync[k] = f.at(3 + k).toInt(nullptr, 16);
    p.wait = f.at(6).toInt(nullptr, 16);
    p.address = f.at(9).toInt(nullptr, 16);
    frames << p;
  }
  return frames;
}

inline QList<int> probeChannels(const QList<QByteArray>& commands) {
  QList<int> channels;
  for (const ProbeFrame& p : probeFrames(commands)) channels << p.channel;
  return channels;
}

// Captions and positions a run shows.
class RecordingProgress final : public ProgressView {
 public:
  void setCaption(const QString& text) override {
    if (!text.isEmpty()) captions << text;
  }
  void setPosition(int position) override { positions << position; }
  void repaintNow() override {}
  QStringList captions;
  QList<int> positions;
};

// The dialog as the radio work sees it: options a test sets, controls that
// record their switching, Stop that a test presses.
class RecordingHost final : public UncToolHost {
 public:
  UncOptions o;
  QList<bool> enables;
  bool stop = false;
  int repaints = 0;
  RecordingProgress bar;
  std::function<void()> onOptions;  // e.g. to throw at a chosen moment

  UncOptions options() const override {
    if (onOptions) onOptions();
    return o;
  }
  ProgressView* progress() override { return &bar; }
  void EnableControls(bool enable) override {
    enables << enable;
    stop = !enable;
  }
  bool stopEnabled() const override { return stop; }
  void repaintGrid(int) override { ++repaints; }
  void pressStop() {
    gUserAbort = true;
    stop = false;
  }
};

class UncToolTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;
  }

  void add(const sim::SimDevice& d) {
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(d); });
  }
  sim::SimDevice device(int address, int type = -1) {
    sim::SimDevice copy;
    dongle.withNetwork([&](sim::SimNetwork& net) {
      for (const sim::SimDevice& d : net.devices())
        if (d.address == address && (type == -1 || d.type == type)) copy = d;
    });
    return copy;
  }
  static sim::SimIdentity identity(int s1, int s2, int s3, int channel, QList<int> backups = {}) {
    sim::SimIdentity id;
    id.sync[0] = s1;
    id.sync[1] = s2;
    id.sync[2] = s3;
    id.channel = channel;
    id.backups = backups;
    return id;
  }
  // The lists of the tool set to an identity.
  void lists(int s1, int s2, int s3, QList<int> channels) {
    host.o.sync[0] = s1;
    host.o.sync[1] = s2;
    host.o.sync[2] = s3;
    for (int i = 0; i < 5; ++i) host.o.channels[i] = i < channels.size() ? channels.at(i) : 0;
  }
  QList<QByteArray> sent() const { return dongle.commandTexts(); }
  int count(const QByteArray& start) const {
    int n = 0;
    for (const QByteArray& text : sent())
      if (text.startsWith(start)) ++n;
    return n;
  }
  // Presses Stop once `done` holds (checked every few milliseconds).
  void stopWhen(std::function<bool()> done) {
    stopper.disconnect();
    QObject::connect(&stopper, &ProgramTimer::timeout, [this, done] {
      if (!done()) return;
      stopper.stop();
      host.pressStop();
    });
    stopper.start(2);
  }
  // Records every command time-out seen while the link works.
  void watchTimeouts() {
    QObject::connect(&watcher, &ProgramTimer::timeout, [this] {
      if (timeouts.isEmpty() || timeouts.last() != gCmdTimeout) timeouts << gCmdTimeout;
    });
    watcher.start(1);
  }

  UncToolModel model;
  RecordingHost host;
  UncToolRadio radio{model, host};
  ProgramTimer stopper;
  ProgramTimer watcher;
  QList<int> timeouts;
};
