#include "dongle/DongleLog.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"

namespace {

constexpr int kOpenAttempts = 3;
constexpr int kOpenRetryMs = 50;

}  // namespace

void LogDongleLine(const QByteArray& text) {
  if (!cfgDMLOG && !cfgDFLOG) return;  // no console line and no log file to write
  // A timer tick arriving while the file is retried must not start the pump.
  const bool wasDetached = gComReadDetached;
  gComReadDetached = true;
  const QByteArray line = TrimDongleText(text);
  if (cfgDMLOG && gDongleConsoleSink) gDongleConsoleSink(QString::fromLatin1(line));
  if (cfgDFLOG) AppendLogFile(line + '\n');
  gComReadDetached = wasDetached;
}

bool AppendLogFile(const QByteArray& text, const QString& fileName) {
  const QString path = fileName.isEmpty() ? gUserDir + QStringLiteral("dongle.log") : fileName;
  QFile file;
  if (!OpenLogFile(file, path)) return false;
  const bool written = file.write(text) == text.size();
  file.close();
  return written;
}

bool OpenLogFile(QFile& file, const QString& path) {
  file.setFileName(path);
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    if (file.open(QIODevice::Append | QIODevice::Text)) return true;
    Qmx2COM::Wait(kOpenRetryMs);
  }
  return false;
}
