#pragma once
// The upload window with a small network laid out (the gateway and three
// nodes in slots 1..3), the simulated gateway's pre-commissioning and
// commissioning frames served on each NET-SENSING, the dongle able to join
// the configuration's network, and the VdS tool's wait for a run's end
// (in program time).
#include <QProgressBar>

#include "UploadWriteWindow.h"
#include "commissioning/UploadSteps.h"
#include "dongle/DongleText.h"
#include "sim/SimCommissioning.h"
#include "sim/SimSniffer.h"
#include "dongle/frmHelperFrames.h"

class PreCommWindow : public UploadWriteWindow {
 protected:
  void SetUp() override {
    UploadWriteWindow::SetUp();
    if (HasFatalFailure()) return;
    layOut({{kTypePtir, 11, 1}, {kTypeMcp, 12, 2}, {kTypeIndicator, 5, 3}});
    sniffer.install(dongle);
    sim::installPreCommRestart(dongle);
    const SelectedConfiguration cfg = w().selectedConfiguration();
    dongle.setNetwork(cfg.sync[0], cfg.sync[1], cfg.sync[2], {5});
    network = cfg;
    // A dongle that joins the network before it senses.
    cfgUSBSC = 1;
    gDongleFwVersion = 1006;
    ui().clear();
    dongle.clearLog();
  }

  // The nodes as the simulated gateway searches them.
  QList<sim::SimCommNode> nodes() const {
    sim::SimCommNode ptir{1, 11, false, 0, false};
    sim::SimCommNode mcp{2, 12, true, 0, false};
    sim::SimCommNode indicator{3, 165, true, 0, false};
    return {ptir, mcp, indicator};
  }
  void serve(const QList<sim::SimSniffer::Listening>& listenings) {
    sniffer.setListenings(listenings);
  }
  void serveWholeRun(int intervalMs = 3) {
    serve({sim::preCommissioningListening(nodes(), intervalMs),
           sim::commissioningListening(nodes(), intervalMs)});
  }

  // What the VdS tool waits for after its call: the Tag below 3, gBusy
  // clear and the Stop button disabled. False when that does not come
  // within the program time given.
  bool waitForRunEnd(int programMs = 600000) {
    return Clock::waitFor(programMs, [this] {
      return tagOf(w().btnVDS) < 3 && !gBusy && !w().btnStopPreComm->isEnabled();
    });
  }

  // The lines of `all` that `expected` names, in that order (each after the last).
  static bool inOrder(const QStringList& all, const QStringList& expected, QString* missing) {
    qsizetype at = 0;
    for (const QString& e : expected) {
      const qsizetype found = all.indexOf(e, at);
      if (found < 0) {
        *missing = e;
        return false;
      }
      at = found + 1;
    }
    return true;
  }
  static bool inOrder(const QList<QByteArray>& all, const QList<QByteArray>& expected,
                      QByteArray* missing) {
    qsizetype at = 0;
    for (const QByteArray& e : expected) {
      const qsizetype found = all.indexOf(e, at);
      if (found < 0) {
        *missing = e;
        return false;
      }
      at = found + 1;
    }
    return true;
  }

  static QByteArray startRequest(int parameter, int channel, const QByteArray& sync,
                                 int linkChannel = 0, const QByteArray& linkSync = "$11:$22:$33") {
    return line(BuildStartRequest(kGateway, parameter, channel, sync, linkChannel,
                                              linkChannel, linkSync));
  }
  QByteArray networkSensing() const {
    return "NET-SENSING 05 " + Hex2(network.sync[0]) + ' ' + Hex2(network.sync[1]) + ' ' +
           Hex2(network.sync[2]);
  }

  sim::SimSniffer sniffer;
  SelectedConfiguration network;
};
