#pragma once
// What the report benchmarks share: the application their painting needs,
// and the peak memory one run of a job adds, measured in a fresh copy of
// the benchmark program so that the cases do not see each other's peaks.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace BenchPeak {

// Painting text needs the application's fonts. The application is never
// destroyed: a static destructor would run it after Qt's own globals are
// gone.
inline void ensureApp() {
  static QGuiApplication* app = nullptr;
  if (app || QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  app = new QGuiApplication(argc, argv);
}

// A size line of /proc/self/status ("VmHWM:", "VmRSS:") in kB.
inline long statusKb(const char* key) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray name(key);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(name))
      return line.mid(name.size()).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The peak resident size of this process image (VmHWM; ru_maxrss would
// carry the parent's peak over into the child).
inline long maxRssKb() { return statusKb("VmHWM:"); }

// Lowers the peak to the present size, so that what the preparation (a
// fixture of large pictures) needed does not hide the job's own peak;
// the present size when that worked, else the peak as it stands.
inline long resetPeakKb() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly) && clear.write("5") == 1) {
    clear.close();
    return statusKb("VmRSS:");
  }
  return maxRssKb();
}

// A job writes one PDF file at `path`; false when it could not.
using Job = std::function<bool(const QString& job, const QString& path)>;

// In the parent: runs the job in a child and reads its peak (MB; -1 when
// the child failed).
inline double peakMegabytes(const char* variable, const QString& job) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(variable), job);
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--benchmark_filter=^PeakChild")});
  if (!child.waitForFinished(1800000)) return -1;
  const QString out = QString::fromLatin1(child.readAllStandardOutput());
  const int at = out.indexOf(QLatin1String("QV_PEAK_KB "));
  return at < 0 ? -1 : out.mid(at + 11).section(u'\n', 0, 0).toLong() / 1024.0;
}

// The PDF jobs of one benchmark program and how they are run.
struct PdfJobs {
  const char* variable;            // environment variable naming the child's job
  Job run;                         // writes the job's PDF
  // What a job needs made first (not timed).
  std::function<void(const QString& job)> prepare;
  int iterations = 1;
  // Counters of its own a case adds (may be empty).
  std::function<void(benchmark::State&)> annotate;
};

// One benchmark case per (name, job): the job writes its PDF once per
// iteration; the case reports the file's size (pdf_MB) and the peak one run
// adds (peak_MB), measured in a fresh copy of the program, which runs the
// job once in the hidden case PeakChild instead of the cases. Call once at
// static initialisation.
inline bool registerPdfCases(const PdfJobs& jobs,
                             std::initializer_list<std::pair<const char*, const char*>> cases) {
  if (!qEnvironmentVariableIsEmpty(jobs.variable)) {
    const QString job = qEnvironmentVariable(jobs.variable);
    benchmark::RegisterBenchmark("PeakChild", [jobs, job](benchmark::State& state) {
      ensureApp();
      jobs.prepare(job);
      QTemporaryDir dir;
      for (auto _ : state) {
        const long before = resetPeakKb();
        jobs.run(job, dir.filePath(QStringLiteral("peak.pdf")));
        std::printf("QV_PEAK_KB %ld\n", maxRssKb() - before);
        std::fflush(stdout);
      }
    })->Iterations(1);
    return true;
  }
  for (const auto& [name, jobName] : cases) {
    const QString job = QString::fromLatin1(jobName);
    benchmark::RegisterBenchmark(name, [jobs, job](benchmark::State& state) {
      ensureApp();
      jobs.prepare(job);
      QTemporaryDir dir;
      const QString path = dir.filePath(QStringLiteral("out.pdf"));
      for (auto _ : state)
        if (!jobs.run(job, path)) state.SkipWithError("the PDF could not be written");
      if (jobs.annotate) jobs.annotate(state);
      state.counters["pdf_MB"] = QFile(path).size() / 1048576.0;
      state.counters["peak_MB"] = peakMegabytes(jobs.variable, job);
    })->Unit(benchmark::kMillisecond)->Iterations(jobs.iterations);
  }
  return false;
}

}  // namespace BenchPeak
