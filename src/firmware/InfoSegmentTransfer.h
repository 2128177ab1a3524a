#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class ProgressView;
class Qmx2COM;

// Reads and writes one of the dongle's own info segments through its running
// firmware (READINFO, WRITEINFO) over the command queue of the dongle link,
// with the attempts the dongle manager relies on: reads try 6 times and send
// the last four without the command prefix (and can be stopped), writes try
// 7 times and send the last three without it. Every attempt writes a progress line and first waits
// a second on the program's clock. The prefix setting cfgDCPREF is kept in
// savedCommandPrefix for the transfer and set back on every way out. No
// message box: the caller reports a false result.
class InfoSegmentTransfer {
 public:
  using LineSink = std::function<void(const QString& line)>;

  static constexpr int kReadAttempts = 6;
  static constexpr int kReadPlainFrom = 3;  // first read attempt without the prefix
  static constexpr int kWriteAttempts = 7;
  static constexpr int kWritePlainFrom = 5;
  static constexpr int kAttemptWaitMs = 1000;

  // The link, the memo's line sink and the progress display (may be null)
  // must outlive the object.
  InfoSegmentTransfer(Qmx2COM* link, LineSink memo, ProgressView* progress);

  // True and the segment text (DongleSegments.h) of `letter`; *text is left
  // unchanged on false.
  bool Read(char letter, QByteArray* text);
  // True when the dongle acknowledged both halves of a segment text.
  bool Write(char letter, const QByteArray& text);

  // A flag (owned by the caller, may be null) that stops a read: while it is
  // set Read makes no further attempt and ends its wait at once; the caller
  // also sets gUserAbort to end a command run under way. Writes are never
  // stopped: a segment whose first half alone was written is worse than the
  // wait.
  void setStopFlag(const bool* stop) { m_stop = stop; }

  QByteArray savedCommandPrefix;

 private:
  bool runOnce(const QString& caption);

  Qmx2COM* m_link;
  LineSink m_memo;
  ProgressView* m_progress;
  const bool* m_stop = nullptr;
};
