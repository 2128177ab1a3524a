#include "firmware/InfoSegmentTransfer.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/Qmx2COM.h"
#include "firmware/DongleSegments.h"
#include "platform/Clock.h"

namespace {

// Keeps the command prefix setting for one transfer and sets it back on
// every way out, exceptions included.
class PrefixKeeper {
 public:
  explicit PrefixKeeper(QByteArray* saved) : m_saved(saved) { *m_saved = cfgDCPREF.toLatin1(); }
  ~PrefixKeeper() { cfgDCPREF = QString::fromLatin1(*m_saved); }
  PrefixKeeper(const PrefixKeeper&) = delete;
  PrefixKeeper& operator=(const PrefixKeeper&) = delete;

 private:
  QByteArray* m_saved;
};

}  // namespace

InfoSegmentTransfer::InfoSegmentTransfer(Qmx2COM* link, LineSink memo, ProgressView* progress)
    : m_link(link), m_memo(std::move(memo)), m_progress(progress) {}

bool InfoSegmentTransfer::runOnce(const QString& caption) {
  gUserAbort = false;
  QString errorText;
  const bool ok = m_link->RunCommands(caption, m_progress, &errorText);
  m_link->SetReceivePump(false);
  return ok;
}

bool InfoSegmentTransfer::Read(char letter, QByteArray* text) {
  if (!m_link) return false;
  PrefixKeeper keeper(&savedCommandPrefix);
  const QString caption = Translate(QStringLiteral("Reading...")) + u' ' + QChar(letter);
  const auto stopped = [this] { return m_stop && *m_stop; };
  for (int attempt = 1; attempt <= kReadAttempts && !stopped(); ++attempt) {
    if (attempt == kReadPlainFrom) cfgDCPREF.clear();
    if (m_memo) m_memo(caption);
    Clock::waitMs(kAttemptWaitMs, m_stop);
    if (stopped()) break;
    m_link->ClearCommands();
    m_link->AddCommand(QByteArray("READINFO ") + letter, true);
    if (!runOnce(caption)) continue;
    if (DongleSegments::ParseReadAnswer(m_link->GetAnswer(0), text)) return true;
  }
  return false;
}

bool InfoSegmentTransfer::Write(char letter, const QByteArray& text) {
  if (!m_link) return false;
  PrefixKeeper keeper(&savedCommandPrefix);
  const QString caption = Translate(QStringLiteral("Writing...")) + u' ' + QChar(letter);
  for (int attempt = 1; attempt <= kWriteAttempts; ++attempt) {
    if (attempt == kWritePlainFrom) cfgDCPREF.clear();
    if (m_memo) m_memo(caption);
    Clock::waitMs(kAttemptWaitMs);
    m_link->ClearCommands();
    m_link->AddCommand(DongleSegments::WriteCommand(letter, 0, text), true);
    m_link->AddCommand("*1000", true);
    m_link->AddCommand(DongleSegments::WriteCommand(letter, 1, text), true);
    if (runOnce(caption)) return true;
  }
  return false;
}
