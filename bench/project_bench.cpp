// Opening and saving a project whose areas hold large floor-plan pictures,
// against a plain copy of the same file: the life cycle should cost little
// more than the copies it is made of.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "project/ProjectDb.h"
#include "project/ProjectFiles.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectValues.h"

namespace {

constexpr int kPictures = 8;
constexpr int kPictureBytes = 6 << 20;  // a large scanned plan each

// One project of ~48 MB of pictures in a temporary folder, made once.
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
    if (!helper->NewProject(project)) throw std::runtime_error("no project template beside the program");
    QByteArray picture(kPictureBytes, Qt::Uninitialized);
    for (int i = 0; i < kPictures; ++i) {
      QRandomGenerator(uint(i)).fillRange(reinterpret_cast<quint32*>(picture.data()),
                                          picture.size() / 4);
      ProjectWrite w;
      w.exec("INSERT INTO areas (name, picture) VALUES (?, ?)",
             {dbText(QStringLiteral("Floor %1").arg(i)), SqlValue::blob(picture)});
      w.commit();
    }
    helper->SaveProject();
    helper->CloseProject();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void setCounters(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * QFileInfo(fixture().project).size());
}

void BM_PlainCopy(benchmark::State& state) {
  Fixture& f = fixture();
  const QString target = f.dir.path() + QStringLiteral("/copy.qmx");
  for (auto _ : state) {
    QFile::remove(target);
    QFile::copy(f.project, target);
  }
  setCounters(state);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_OpenAndClose(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.helper->OpenProject(f.project);
    f.helper->CloseProject();
  }
  setCounters(state);
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMillisecond);

// Arg 1: with the VACUUM before the copy (the default setting), 0 without.
void BM_Save(benchmark::State& state) {
  Fixture& f = fixture();
  cfgVACUUM = state.range(0) != 0;
  f.helper->OpenProject(f.project);
  for (auto _ : state) {
    ProjectWrite w;
    w.exec("UPDATE areas SET details=? WHERE id=1", {dbText(QStringLiteral("surveyed"))});
    w.commit();
    f.helper->SaveProject();
  }
  f.helper->CloseProject();
  setCounters(state);
}
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckProjectFile(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) benchmark::DoNotOptimize(f.helper->CheckProjectFile(f.project));
  setCounters(state);
}
BENCHMARK(BM_CheckProjectFile)->Unit(benchmark::kMillisecond);

}  // namespace
