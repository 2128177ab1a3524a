// The test a project file passes before it is opened, on any file: it
// refuses with a message or passes, and never writes to the file.
#include <QFile>

#include "FuzzSupport.h"
#include "app/frmHelperU.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "project/frmHelperProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  static TestEnv& env = *new TestEnv(true);  // for the whole run, like the application
  static ScriptedUi& ui = *new ScriptedUi;
  [[maybe_unused]] static TfrmHelper& helper = env.helper();
  const QByteArray bytes = fuzzBytes(data, size);
  const QString path = env.userDir() + QStringLiteral("fuzzed.qmx");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(bytes);
  }
  const bool passed = CheckProjectFile(path);
  if (passed != ui.messages().isEmpty()) __builtin_trap();  // refused means told
  ui.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes) __builtin_trap();
  return 0;
}
