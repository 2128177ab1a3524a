// Opening and saving a project whose areas hold 200 MB of floor-plan
// pictures, each against the least work that does the same job: `cp` of the
// file (open), and `cp` followed by one fsync of the copy (save). Every
// iteration runs the floor too; "x_floor" is the program's time over the
// floor's, both measured on the wall clock in the same run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "project/ProjectDb.h"
#include "project/ProjectFiles.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProjectFile.h"

extern char** environ;

namespace {

constexpr int kPictures = 32;
constexpr int kPictureBytes = 6400 * 1024;  // 32 scanned plans: 200 MB

// One project of 200 MB of pictures in a temporary folder, made once.
struct Fixture {
  QTemporaryDir dir;
  QString project;
  TfrmHelper* helper = nullptr;

  Fixture() {
    const QString exeDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    gResDir = exeDir + QStringLiteral("/res/");
    QDir(dir.path()).mkpath(QStringLiteral("user"));
    gUserDir = dir.path() + QStringLiteral("/user/");
    helper = new TfrmHelper();
    frmHelper = helper;
    project = dir.path() + QStringLiteral("/plans.qmx");
    if (!NewProject(project)) throw std::runtime_error("no project template beside the program");
    QByteArray picture(kPictureBytes, Qt::Uninitialized);
    for (int i = 0; i < kPictures; ++i) {
      QRandomGenerator(uint(i)).fillRange(reinterpret_cast<quint32*>(picture.data()),
                                          picture.size() / 4);
      ProjectWrite w;
      w.exec("INSERT INTO areas (name, picture) VALUES (?, ?)",
             {dbText(QStringLiteral("Floor %1").arg(i)), SqlValue::blob(picture)});
      w.commit();
    }
    SaveProject();
    CloseProject();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `cp from to`, the program itself.
void cp(const QString& from, const QString& to) {
  const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
  char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(a.constData()),
                  const_cast<char*>(b.constData()), nullptr};
  pid_t pid = 0;
  int status = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
      status != 0)
    throw std::runtime_error("cp failed");
}

void fsyncFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  ::fsync(fd);
  ::close(fd);
}

// The floor: a copy of the project file (and its fsync), as one more
// timed step of every iteration, outside the benchmark's own timer.
class Floor {
 public:
  explicit Floor(bool sync) : m_sync(sync) {}
  void run(benchmark::State& state) {
    state.PauseTiming();
    const QString target = fixture().dir.path() + QStringLiteral("/floor.qmx");
    QFile::remove(target);
    m_floor += secondsOf([&] {
      cp(fixture().project, target);
      if (m_sync) fsyncFile(target);
    });
    QFile::remove(target);
    state.ResumeTiming();
  }
  void timed(const std::function<void()>& work) { m_ours += secondsOf(work); }
  void report(benchmark::State& state) const {
    if (state.iterations() == 0 || m_floor <= 0) return;
    state.counters["floor_ms"] = 1000 * m_floor / double(state.iterations());
    state.counters["x_floor"] = m_ours / m_floor;
    state.SetBytesProcessed(state.iterations() * QFileInfo(fixture().project).size());
  }

 private:
  bool m_sync;
  double m_ours = 0;
  double m_floor = 0;
};

// What the Open button does: the check of the file, then the open.
void BM_Open(benchmark::State& state) {
  Fixture& f = fixture();
  Floor floor(false);
  for (auto _ : state) {
    floor.timed([&] {
      if (!CheckProjectFile(f.project) || !OpenProject(f.project))
        throw std::runtime_error("the project does not open");
    });
    state.PauseTiming();
    CloseProject();
    state.ResumeTiming();
    floor.run(state);
  }
  floor.report(state);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckProjectFile(benchmark::State& state) {
  Fixture& f = fixture();
  Floor floor(false);
  for (auto _ : state) {
    floor.timed([&] { benchmark::DoNotOptimize(CheckProjectFile(f.project)); });
    floor.run(state);
  }
  floor.report(state);
}
BENCHMARK(BM_CheckProjectFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: with VACUUM (the default setting), 0 without. Each save follows a
// change, as the Save button does.
void BM_Save(benchmark::State& state) {
  Fixture& f = fixture();
  cfgVACUUM = state.range(0) != 0;
  OpenProject(f.project);
  Floor floor(true);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ProjectWrite w;
      w.exec("UPDATE areas SET details=? WHERE id=1", {dbText(QStringLiteral("surveyed %1").arg(++n))});
      w.commit();
    }
    state.ResumeTiming();
    floor.timed([&] { SaveProject(); });
    floor.run(state);
  }
  CloseProject();
  floor.report(state);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
