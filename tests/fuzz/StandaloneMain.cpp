// Runs a fuzz target once over each file named (or each file of each folder
// named) when the compiler has no libFuzzer: the targets stay built and the
// seeds can be replayed by hand.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void runFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
  std::printf("ran %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(u'-')) continue;  // libFuzzer's options
    const QFileInfo info(arg);
    if (info.isDir()) {
      for (const QFileInfo& f : QDir(arg).entryInfoList(QDir::Files)) runFile(f.filePath());
    } else {
      runFile(arg);
    }
  }
  return 0;
}
