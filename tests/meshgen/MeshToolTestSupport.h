#pragma once
// Shared by the mesh tool tests: a project with one configuration whose
// design the tests write row by row (10 pixels per metre unless a test sets
// another metric reference), a view that records what the tool shows on the
// main window, and scripted builds that record the arguments of every build.
#include <QStringList>

#include <deque>
#include <ostream>
#include <functional>
#include <vector>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "support/DesignTestSupport.h"
#include "dongle/DongleGlobals.h"
#include "meshgen/MeshGenGlobals.h"
#include "meshgen/MeshOptions.h"
#include "meshgen/MeshTool.h"
#include "meshgen/MeshToolView.h"
#include "design/frmHelperUndo.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class RecordingMeshView final : public MeshToolView {
 public:
  void resetDesignTool() override { events << QStringLiteral("reset"); }
  void repaintMap() override { events << QStringLiteral("repaint"); }
  void processEvents() override {
    ++processed;
    if (onEvents) onEvents();
  }
  void showBusyLabel(const QString& text) override {
    busy = text;
    captions << text;
  }
  void hideBusyLabel() override {
    busy.clear();
    events << QStringLiteral("busy hidden");
  }
  void hideMapPicture() override { events << QStringLiteral("picture hidden"); }
  void restoreMapPicture() override { events << QStringLiteral("picture restored"); }
  void showStopButton(bool show) override {
    stopShown = show;
    events << (show ? QStringLiteral("stop shown") : QStringLiteral("stop hidden"));
  }
  void enableDesignControls(bool enable) override {
    controlsEnabled = enable;
    events << (enable ? QStringLiteral("controls on") : QStringLiteral("controls off"));
  }
  void undoDesign() override {
    events << QStringLiteral("undo");
    Undo(cfgId);
  }
  ProgressView* progressView() override { return nullptr; }
  int chooseOptions(MeshOptions& options) override {
    events << QStringLiteral("options");
    shownOptions = options;
    // The dialog always shows "Maintain existing primary links" unchecked.
    options.maintainPrimary = false;
    return choose ? choose(options) : 6;
  }

  int cfgId = -1;
  QStringList events;
  QStringList captions;
  QString busy;
  bool stopShown = false;
  bool controlsEnabled = true;
  int processed = 0;
  MeshOptions shownOptions;
  std::function<int(MeshOptions&)> choose;
  std::function<void()> onEvents;
};

// One build as the scripted build function saw it.
struct BuildCall {
  int coefficient;
  int iteration;
  int maxChildren;
  int chainVariant;
  bool chainMode;
  bool evaluateLinks;
  bool costsToLast;
  bool capped;  // gCapToMaxAttenuation
  int genRun;
  int max2Slp;
  double firstWall;  // the loss of wall 0
};

// Builds that answer from a script: each call gets the next step (or the
// fallback once the script is used up), which may fill the output.
class ScriptedBuilds {
 public:
  using Step = std::function<int(const MeshBuildInput&, MeshBuildOutput&)>;
  void then(Step step) { m_steps.push_back(std::move(step)); }
  void thenResult(int result, int times = 1) {
    for (int i = 0; i < times; ++i) then([result](const MeshBuildInput&, MeshBuildOutput&) { return result; });
  }
  void otherwise(Step step) { m_fallback = std::move(step); }
  MeshBuildFunction function() {
    return [this](const MeshBuildInput& in, MeshBuildOutput& out) {
      calls.push_back({in.coefficient, in.iteration, in.maxChildren, in.chainVariant, in.chainMode,
                       in.evaluateLinks, in.costsToLast, gCapToMaxAttenuation, gGenRun,
                       in.max2Slp, in.wallAttenuation[0]});
      if (!m_steps.empty()) {
        const Step step = m_steps.front();
        m_steps.pop_front();
        return step(in, out);
      }
      return m_fallback ? m_fallback(in, out) : kMeshNoTree;
    };
  }
  std::vector<BuildCall> calls;

 private:
  std::deque<Step> m_steps;
  Step m_fallback;
};

// A generated solution: every node 1..N-1 the child of the node before it
// (primary) and of the gateway (secondary), node 1 in slot 1.
inline int chainSolution(const MeshBuildInput& in, MeshBuildOutput& out) {
  for (int i = 1; i < in.nodeCount; ++i) {
    out.primChild[i] = out.secChild[i] = i;
    out.primParent[i] = i - 1;
    out.secParent[i] = i == 1 ? kSlotOneMarker : 0;
  }
  out.secChild[0] = 0;
  return kMeshDone;
}

class MeshToolTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    m_view.cfgId = cfg();
    metricReference(0, 0, 100, 0, 1000);
    gOtype7Set = true;
  }

  // The configuration back to its gateway alone, with the usual metric reference.
  void clearDesign() {
    for (const char* table : {"links", "walls", "cfg_floors", "cfg_metrics"})
      gProjectDb->execSql(QByteArray("DELETE FROM ") + table + " WHERE id_cfg = ?", {cfg()});
    gProjectDb->execSql("DELETE FROM devices WHERE id_cfg = ? AND id <> ?", {cfg(), gateway()});
    gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?", {dbText(QString()), gateway()});
    metricReference(0, 0, 100, 0, 1000);
    ui().clear();
  }
  void metricReference(int x1, int y1, int x2, int y2, int lengthCm) {
    gProjectDb->execSql("DELETE FROM cfg_metrics WHERE id_cfg = ?", {cfg()});
    gProjectDb->execSql(
        "INSERT INTO cfg_metrics (id_cfg, x1, y1, x2, y2, lenght) VALUES (?, ?, ?, ?, ?, ?)",
        {cfg(), x1, y1, x2, y2, lengthCm});
  }
  // A device at a position, with a location text; its id.
  int placed(int type, int x, int y, const QString& location = QString(), int address = 0) {
    const int id = device(type, address ? address : ++m_address, 0, x, y);
    gProjectDb->execSql("UPDATE devices SET location = ? WHERE id = ?", {dbText(location), id});
    return id;
  }
  // A named device (see DesignTest::linksByName) at a position.
  int namedAt(const QString& name, int type, int x, int y) {
    const int id = named(name, type, ++m_address);
    gProjectDb->execSql("UPDATE devices SET x = ?, y = ? WHERE id = ?", {x, y, id});
    return id;
  }
  void moveGateway(int x, int y) {
    gProjectDb->execSql("UPDATE devices SET x = ?, y = ? WHERE id = ?", {x, y, gateway()});
  }
  void wall(int x1, int y1, int x2, int y2, int attenuation) {
    gProjectDb->execSql(
        "INSERT INTO walls (x1, y1, x2, y2, id_cfg, attenuation, type, description) "
        "VALUES (?, ?, ?, ?, ?, ?, 1000, '')",
        {x1, y1, x2, y2, cfg(), attenuation});
  }
  void floorRow(int x1, int y1, int x2, int y2, int xref, int yref, int number, int heightCm,
                int attenuation = 9) {
    gProjectDb->execSql(
        "INSERT INTO cfg_floors (x1, y1, x2, y2, xref, yref, id_cfg, attenuation, number, height, "
        "info) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
        {x1, y1, x2, y2, xref, yref, cfg(), attenuation, number, heightCm});
  }
  // A row of devices of one type, 100 pixels apart to the right of the gateway.
  std::vector<int> rowOf(int count, int type = kTypePhoto) {
    std::vector<int> ids;
    for (int i = 1; i <= count; ++i) ids.push_back(placed(type, 100 + 100 * i, 100));
    return ids;
  }

  int run(MeshToolMode mode, MeshBuildFunction build) {
    reload();
    return MeshTool(cfg(), m_view, std::move(build)).run(mode);
  }
  int run(MeshToolMode mode) { return run(mode, m_builds.function()); }
  // The input a run assembled, or the refusal the tool showed.
  QString assemble(MeshToolMode mode, MeshToolInput& input, bool maintain = false) {
    reload();
    const LocationFilter filter =
        mode == MeshToolMode::Generation ? ApplyLocationFilter(cfgMESHR) : LocationFilter();
    return AssembleMeshInput(mode, maintain, filter, input);
  }

  // The texts of the message boxes shown so far.
  QStringList messages() { return ui().texts(); }

  RecordingMeshView m_view;
  ScriptedBuilds m_builds;
  int m_address = 1;
};
