// Start-up to the main window shown, in a process of its own, against the
// least program that shows the same: a bare Qt window in the program's look
// with the four main tabs, each a grid. Fast start at user level 1 (no
// dongle search, no splash waits), on X11 as users run it: the benchmark
// needs an X display (on a machine without one:
// xvfb-run -a -s "-screen 0 1600x1000x24" build/bin/startup_bench).
// Time runs from the start of the process to the end of the window's first
// paint; the processor time is the process's own (user and system, which a
// busy machine stretches less than the time waited), the memory its peak.
// "x_floor", "cpu_x_floor" and "mem_x_floor" are the program's over the bare
// window's, both measured in every iteration of the same run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/forms/ProgramLook.h"
#include "app/forms/WidgetUi.h"
#include "app/forms/frmMainU.h"

extern char** environ;

namespace {

// --- the child processes ------------------------------------------------------

// Ends the process once `window` has painted for the first time, writing one
// byte to `reportFd` first.
class FirstPaint final : public QObject {
 public:
  FirstPaint(QWidget* window, int reportFd) : m_window(window), m_fd(reportFd) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_window && event->type() == QEvent::Paint && !m_seen) {
      m_seen = true;
      // After the paint of the whole window (its children paint in the same pass).
      QTimer::singleShot(0, [this] {
        const char done = 1;
        if (::write(m_fd, &done, 1) != 1) std::_Exit(3);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  QWidget* m_window;
  int m_fd;
  bool m_seen = false;
};

int runBareWindow(int argc, char** argv, int reportFd) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  ApplyProgramLook(app);
  QMainWindow window;
  auto* tabs = new QTabWidget(&window);
  for (const char* title : {" SITE ", " CONFIGURATION MANAGEMENT ", " AREA SURVEY ", " DEVICE DIRECT COMMAND "}) {
    auto* grid = new QTableWidget(20, 8);
    tabs->addTab(grid, QString::fromLatin1(title));
  }
  window.setCentralWidget(tabs);
  window.resize(1360, 860);
  FirstPaint watch(&window, reportFd);
  window.show();
  return QApplication::exec();
}

// The program's own start (as main() does it), with its folders in `root`:
// the resources beside this program, the INI and the user folder there.
int runProgram(int argc, char** argv, int reportFd, const QString& root) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  ApplyProgramLook(app);
  WidgetUi widgetUi;
  setUi(&widgetUi);
  gProgramName = QStringLiteral("quorvel");
  gAbortStart = false;
  TfrmMain window;
  frmMain = &window;
  const QString exeDir = QCoreApplication::applicationDirPath() + QStringLiteral("/");
  window.initFolders = [&] {
    gExeDir = exeDir;
    gResDir = exeDir + QStringLiteral("res/");
    gDataDir = root + QStringLiteral("/data/");
    gUserDir = root + QStringLiteral("/user/");
  };
  window.ctrlKeyDown = [] { return false; };
  FirstPaint watch(&window, reportFd);
  window.FormCreate();
  if (gAbortStart) return 2;
  if (!window.isVisible()) window.show();
  return QApplication::exec();
}

// --- the measuring parent -----------------------------------------------------

// The shipped INI at user level 1 (the fixed access code) with fast start.
QString programFolders(QTemporaryDir& root) {
  QDir(root.path()).mkpath(QStringLiteral("data"));
  QDir(root.path()).mkpath(QStringLiteral("user"));
  QFile shipped(QStringLiteral(QV_SOURCE_DIR "/dist/quorvel.INI"));
  if (!shipped.open(QIODevice::ReadOnly)) throw std::runtime_error("no dist/quorvel.INI");
  QByteArray ini = shipped.readAll();
  ini.replace("V2USRLVLU=0", "V2USRLVLU=24680").replace("V2FASTSF=0", "V2FASTSF=1");
  QFile out(root.path() + QStringLiteral("/data/quorvel.INI"));
  if (!out.open(QIODevice::WriteOnly) || out.write(ini) != ini.size())
    throw std::runtime_error("cannot write the INI");
  return root.path();
}

struct Start {
  double seconds = 0;
  double cpuSeconds = 0;
  double peakMb = 0;
};

double toSeconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

Start startChild(const char* mode, const QString& root) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe");
  const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
  const QByteArray fd = QByteArray::number(pipeFds[1]);
  const QByteArray folder = QFile::encodeName(root);
  char* argv[] = {const_cast<char*>(self.constData()), const_cast<char*>(mode),
                  const_cast<char*>(fd.constData()), const_cast<char*>(folder.constData()), nullptr};
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, self.constData(), nullptr, nullptr, argv, environ) != 0)
    throw std::runtime_error("cannot start the child");
  ::close(pipeFds[1]);
  char done = 0;
  const bool shown = ::read(pipeFds[0], &done, 1) == 1;
  const auto end = std::chrono::steady_clock::now();
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(std::string("the child did not show its window: ") + mode);
  return {std::chrono::duration<double>(end - begin).count(),
          toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// The X display, held from the first call to the end of the process, as a
// desktop holds it: an X server left without clients resets itself, and a
// process that connects while it does finds no display. The benchmark is run
// more than once a process (a first round to size the next), so a connection
// held for one call only would let the server reset between them.
xcb_connection_t* heldDisplay() {
  static const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> display(
      xcb_connect(nullptr, nullptr), xcb_disconnect);
  return display.get();
}

void BM_StartToMainWindow(benchmark::State& state) {
  if (xcb_connection_has_error(heldDisplay()) != 0) {
    state.SkipWithError("no X display: run under xvfb-run -a");
    return;
  }
  QTemporaryDir root;
  const QString folders = programFolders(root);
  double ours = 0, floor = 0, oursCpu = 0, floorCpu = 0, oursMb = 0, floorMb = 0;
  for (auto _ : state) {
    const Start program = startChild("--program", folders);
    state.PauseTiming();
    const Start bare = startChild("--bare", folders);
    state.ResumeTiming();
    ours += program.seconds;
    floor += bare.seconds;
    oursCpu += program.cpuSeconds;
    floorCpu += bare.cpuSeconds;
    oursMb = qMax(oursMb, program.peakMb);
    floorMb = qMax(floorMb, bare.peakMb);
  }
  state.counters["floor_ms"] = 1000 * floor / double(state.iterations());
  state.counters["x_floor"] = ours / floor;
  state.counters["cpu_ms"] = 1000 * oursCpu / double(state.iterations());
  state.counters["floor_cpu_ms"] = 1000 * floorCpu / double(state.iterations());
  state.counters["cpu_x_floor"] = oursCpu / floorCpu;
  state.counters["peak_MB"] = oursMb;
  state.counters["floor_peak_MB"] = floorMb;
  state.counters["mem_x_floor"] = oursMb / floorMb;
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && (std::strcmp(argv[1], "--bare") == 0 || std::strcmp(argv[1], "--program") == 0)) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    ::alarm(60);  // a start that stops at a question never ends by itself
    const int reportFd = std::atoi(argv[2]);
    int qtArgc = 1;
    if (std::strcmp(argv[1], "--bare") == 0) return runBareWindow(qtArgc, argv, reportFd);
    if (argc < 4) return 4;
    return runProgram(qtArgc, argv, reportFd, QString::fromLocal8Bit(argv[3]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
