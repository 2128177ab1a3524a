// The simulated dongle as a program, for trying Quorvel by hand without the
// hardware: it opens a pseudo-terminal, prints its device node and answers
// like the dongle until it is stopped (Ctrl+C).
//
//   qv_simdongle [--com N] [--bsl]
//
// With --com N it also maps COM N to the pseudo-terminal in "ports.ini" of
// the user folder, so that Quorvel finds the dongle there (set FIXCOM=N or
// let the search find it). With --bsl it also serves the dongle's USB
// boot-strap loader (a blank chip whose loader is present) on a local socket
// and names that socket in section [BSL] of the same "ports.ini", so that a
// firmware upgrade programs the simulated chip instead of a USB device.
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/AppGlobals.h"
#include "app/Folderhelper.h"
#include "sim/SimDongle.h"
#include "sim/SimEnergyScan.h"
#include "sim/SimLoader.h"
#include "sim/SimSurvey.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

void setUserDir() {
  if (!gUserDir.isEmpty()) return;
  const QString documents = documentsFolder();
  gUserDir = (documents.isEmpty() ? QDir::homePath() : documents) + QStringLiteral("/") +
             QLatin1String(kProgramFolderName) + QStringLiteral("/");
  QDir().mkpath(gUserDir);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  sim::SimDongle dongle;
  if (!dongle.isOpen()) {
    std::fprintf(stderr, "No pseudo-terminal available.\n");
    return 1;
  }
  std::printf("Simulated dongle on %s\n", qPrintable(dongle.devicePath()));
  // Some noise on every channel for the energy scan: louder on the low channels.
  sim::SimEnergyScan noise;
  for (int c = 0; c < 18; ++c) {
    sim::SimEnergyScan::Channel channel;
    const int quiet = 150 + 3 * c;
    channel.levels = {quiet + 12, quiet + 4, quiet + 20, quiet, quiet + 9, quiet + 15};
    channel.intervalMs = 50;
    noise.setChannel(c, channel);
  }
  noise.install(dongle);
  // A link survey between two test detectors that hear each other well.
  sim::SimSurvey survey;
  sim::SimSurvey::Script link;
  link.lines = {sim::SimSurvey::line(68, 74, 3, 3), sim::SimSurvey::line(70, 72, 3, 3)};
  link.intervalMs = 150;
  survey.setScript(link);
  survey.install(dongle);

  const QStringList args = app.arguments();
  const int comAt = static_cast<int>(args.indexOf(QStringLiteral("--com")));
  if (comAt > 0 && comAt + 1 < args.size()) {
    const int com = args.at(comAt + 1).toInt();
    setUserDir();
    dongle.attachAsCom(com, QStringLiteral("K-ORB simulated dongle"));
    std::printf("COM%d -> %s (in %sports.ini)\n", com, qPrintable(dongle.devicePath()),
                qPrintable(gUserDir));
  }
  if (args.contains(QStringLiteral("--bsl"))) {
    auto loader = std::make_shared<sim::SimLoader>();
    if (!loader->isListening()) {
      std::fprintf(stderr, "No local socket available for the loader.\n");
      return 1;
    }
    setUserDir();
    loader->attachAsBsl();
    dongle.setLoader(loader);
    std::printf("USB loader -> %s (in %sports.ini)\n", qPrintable(loader->socketPath()),
                qPrintable(gUserDir));
  }
  std::fflush(stdout);

  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&app] {
    if (gStop) app.quit();
  });
  poll.start(100);
  return app.exec();
}
