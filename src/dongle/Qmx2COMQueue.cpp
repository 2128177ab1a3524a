#include <QCoreApplication>
#include <QScopeGuard>

#include <memory>

#include "app/AppGlobals.h"
#include "app/ProgressView.h"
#include "app/frmHelperU.h"
#include "dongle/AnswerWait.h"
#include "dongle/Qmx2COM.h"
#include "platform/Clock.h"

namespace {

constexpr int kMaxExtraSendings = 2;  // resends after a transmission error
constexpr int kDefaultLogRhythm = 5;
constexpr int kPerPollTagBase = 1000;
constexpr int kAbortSettleMs = 500;
constexpr int kAbortAfterDotMs = 100;

// The progress display of a run: started with the caption, ended on every
// way out once started. While a command waits for its answer it shows how
// long (AnswerWait.h); the innermost run (a Stop's short queue runs inside
// a wait) is the one shown.
class RunProgress {
 public:
  RunProgress(const QString& caption, ProgressView* view, int count)
      : m_view(frmHelper ? view : nullptr), m_caption(caption), m_count(count), m_outer(s_shown) {
    s_shown = this;
    if (!m_view) return;
    ProgressStart(caption, m_view);
    ProgressSet(1, m_view);
  }
  ~RunProgress() {
    s_shown = m_outer;
    if (m_view && frmHelper) ProgressEnd(m_view);
  }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;
  void set(int position) {
    if (!m_view || !frmHelper) return;
    if (m_waitShown) m_view->setCaption(Translate(m_caption));
    m_waitShown = false;
    m_second = 0;
    ProgressSet(position, m_view);
  }
  // Command `index` has waited `waitedMs` of `timeoutMs` for its answer.
  static void waiting(int index, int waitedMs, int timeoutMs) {
    RunProgress* run = s_shown;
    if (!run || !run->m_view || !frmHelper || waitedMs / 1000 == run->m_second) return;
    AnswerWaitShown shown;
    if (!AnswerWaitProgress(run->m_caption, index, run->m_count, waitedMs, timeoutMs, &shown))
      return;
    run->m_second = waitedMs / 1000;
    run->m_waitShown = true;
    run->m_view->setCaption(shown.caption);
    ProgressSet(shown.position, run->m_view);
  }

 private:
  static inline RunProgress* s_shown = nullptr;
  ProgressView* m_view;
  QString m_caption;
  int m_count;
  RunProgress* m_outer;
  int m_second = 0;
  bool m_waitShown = false;
};

// True when the response holds the end of an answer: "[ERROR" or "[OK]"
// (*ok tells which), in any case.
bool answerEnds(const QByteArray& response, bool* ok) {
  const QByteArray upper = response.toUpper();
  if (upper.contains("[ERROR")) return true;
  if (!upper.contains("[OK]")) return false;
  *ok = true;
  return true;
}

bool isTransmissionError(const QByteArray& upper) {
  return upper.contains("SYNTAX") || upper.contains("CHECKSUM") || upper.contains('?');
}

// The dongle's error text: from the second character after "[ERROR" up to the
// next "]"; "Unknown error" when there is none, so a failure always says why.
QString dongleErrorText(const QByteArray& upper) {
  const qsizetype tag = upper.indexOf("[ERROR");
  if (tag >= 0) {
    const qsizetype start = tag + 7;
    const qsizetype close = start <= upper.size() ? upper.indexOf(']', start) : -1;
    if (close >= 0) {
      const QByteArray text = upper.mid(start, close - start).trimmed();
      if (!text.isEmpty()) return Translate(QString::fromLatin1(text));
    }
  }
  return Translate(QStringLiteral("Unknown error"));
}

}  // namespace

void Qmx2COM::ClearCommands() {
  commands.count = 0;
  commands.overflow = false;
}

void Qmx2COM::AddCommand(const QByteArray& text, bool cr) {
  if (commands.count >= CommandQueue::kCapacity) {
    commands.overflow = true;
    return;
  }
  commands.command[commands.count] = text;
  commands.crFlag[commands.count] = cr ? 1 : 0;
  ++commands.count;
}

QByteArray Qmx2COM::GetAnswer(int index) const {
  if (index < 0 || index >= CommandQueue::kCapacity) return QByteArray();
  return commands.answer[index];
}

void Qmx2COM::writeProgressLine(int counter, int index, bool perPoll) {
  CommandLogMemo* memo = gCommandLogMemo;
  if (!memo || !memo->appendLine) return;
  const int tag = memo->tag;
  if (perPoll != (tag > kPerPollTagBase)) return;
  if (tag < 0) m_percentSeen = true;
  int rhythm = tag == 0 ? kDefaultLogRhythm : (tag < 0 ? -tag : tag);
  if (perPoll) rhythm = tag - kPerPollTagBase;
  if (rhythm <= 0 || counter % rhythm != 0) return;
  QString line = memo->hint;
  if (m_percentSeen) {
    const int percent = qBound(0, index * 100 / qMax(1, commands.count) + 1, 100);
    line += QStringLiteral(" %1%").arg(percent);
  }
  memo->appendLine(line);
}

bool Qmx2COM::RunCommands(const QString& caption, ProgressView* view, QString* errorText) {
  ++m_activeRuns;
  const auto running = qScopeGuard([this] { --m_activeRuns; });
  QString ignored;
  if (!errorText) errorText = &ignored;
  errorText->clear();
  if (!m_isConnected && commands.count > 0) {
    m_errorState = kNotConnected;
    *errorText = GetErrorMessage();
    return false;
  }
  if (commands.overflow) {
    *errorText = Translate(QStringLiteral("Too many commands for the dongle queue"));
    return false;
  }
  // A Stop button may run its own short queue while this run waits for an
  // answer; that run replaces the shared queue. This run works on its own copy
  // and leaves its commands and answers in the shared queue when it ends, so
  // neither run sends or reads the other's.
  auto own = std::make_unique<CommandQueue>(commands);
  const int run = ++m_runCount;
  const auto leave = qScopeGuard([this, &own] { commands = *own; });
  const int count = own->count;
  RunProgress progress(caption, view, count);
  m_percentSeen = false;
  int counter = 1;
  const QString interrupted = Translate(QStringLiteral("Operation interrupted by user"));
  for (int i = 0; i < count; ++i) {
    if (gUserAbort || m_runCount != run) {
      *errorText = interrupted;
      return false;
    }
    progress.set(i * 100 / count + 1);
    if (gCommandLogMemo && gCommandLogMemo->tag <= kPerPollTagBase)
      writeProgressLine(++counter, i, false);
    own->answer[i].clear();
    QByteArray text = own->command[i];
    if (text.isEmpty()) continue;
    int attempts = 1;
    if (text.size() > 1) {
      const char first = text.at(0);
      const char second = text.at(1);
      if (first == '~') {
        text.remove(0, 1);
      } else if (first == '$' && second >= '0' && second <= '9') {
        attempts = second - '0';
        text.remove(0, 2);
      } else if (first == '*') {
        bool ok = false;
        const int pauseMs = text.mid(1).toInt(&ok);
        if (ok && pauseMs >= 0) {
          Wait(pauseMs);
          continue;
        }
      }
    }
    const bool cr = own->crFlag[i] != 0;
    if (!answerCommand(i, text, cr, attempts, run, &own->answer[i], errorText, &counter))
      return false;
    if (gUserAbort || m_runCount != run) {
      // Leave the dongle in a defined state before reporting the stop.
      const bool abortWas = gUserAbort;
      const bool pumpWasOn = IsReceivePumpOn();
      gUserAbort = false;
      SetReceivePump(true);
      Wait(kAbortSettleMs);
      SendCommand(".", false);
      Wait(kAbortAfterDotMs);
      SetReceivePump(pumpWasOn);
      gUserAbort = abortWas;
      *errorText = interrupted;
      return false;
    }
  }
  return true;
}

bool Qmx2COM::waitForAnswerLine(qint64 pollMs, const std::function<bool()>& stopped, bool* done) {
  for (qint64 left; (left = pollMs - Clock::nowMs()) > 0;) {
    const quint64 lines = m_linesLogged;
    Clock::waitFor(int(left), [this, lines] { return m_linesLogged != lines; }, &gUserAbort);
    // A run nested in the wait (a Stop) leaves its own lines: the next poll
    // ends this one without reading them.
    if (stopped()) return false;
    if (m_linesLogged != lines && answerEnds(m_response, done)) return true;
    if (gUserAbort) return false;
  }
  return false;
}

bool Qmx2COM::answerCommand(int index, const QByteArray& text, bool cr, int attempts, int run,
                            QByteArray* answer, QString* errorText, int* counter) {
  int extraSendings = 0;
  bool done = false;
  const auto stopped = [this, run] { return gUserAbort || m_runCount != run; };
  while (attempts > 0 && !done) {
    if (stopped()) break;
    --attempts;
    QCoreApplication::processEvents();
    if (!SendCommand(text, cr)) {
      *answer = m_response;
      *errorText = Translate(QStringLiteral("Command line too long"));
      return false;
    }
    const int timeoutMs = gCmdTimeout > 0 ? gCmdTimeout : kDefaultTimeoutMs;
    // The answer is polled after every 25 ms of waiting (the time-out and the
    // per-poll progress lines count these polls); between two polls the wait
    // ends as soon as a line arrives that ends the answer.
    bool ended = false;
    for (int polls = 0; polls * kPollMs < timeoutMs;) {
      if (gCommandLogMemo && gCommandLogMemo->tag > kPerPollTagBase)
        writeProgressLine(++*counter, index, true);
      if (stopped()) {
        attempts = 0;
        ended = true;
        break;
      }
      ++polls;
      if (answerEnds(m_response, &done) ||
          waitForAnswerLine(Clock::nowMs() + kPollMs, stopped, &done)) {
        ended = true;
        break;
      }
      RunProgress::waiting(index, polls * kPollMs, timeoutMs);
    }
    // After a run nested in the wait the response is that run's, not ours.
    if (m_runCount == run) *answer = m_response;
    if (!ended) {
      *errorText = Translate(QStringLiteral("Timeout COM"));
      return false;
    }
    const QByteArray upper = m_response.toUpper();
    if (isTransmissionError(upper) && extraSendings < kMaxExtraSendings && !stopped()) {
      Wait(kPollMs);
      ++extraSendings;
      if (!done) ++attempts;  // a resend does not use up an attempt
      continue;
    }
    if (!done && attempts == 0 && !stopped()) {
      *errorText = dongleErrorText(upper);
      return false;
    }
  }
  return true;
}
