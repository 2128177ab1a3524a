#pragma once
#include <QObject>

#include <functional>

class QTimer;

// A timer that counts program time (Clock.h): what the program's timers of
// polls, captures and time-outs are. It runs as a QTimer in real time, and
// under the test clock fires when program time reaches its moment, so a test
// that waits sees it tick exactly as often as the program time it waited.
// Its interface is QTimer's, as far as the program uses it.
class ProgramTimer : public QObject {
  Q_OBJECT

 public:
  explicit ProgramTimer(QObject* parent = nullptr);
  ~ProgramTimer() override;

  void setInterval(int ms);
  int interval() const { return m_interval; }
  void setSingleShot(bool singleShot);
  bool isActive() const;
  void start();
  void start(int ms);
  void stop();
  // Calls `fn` once after `ms` of program time (not when `context` is gone
  // by then).
  static void singleShot(int ms, const QObject* context, std::function<void()> fn);
  static void singleShot(int ms, std::function<void()> fn) { singleShot(ms, nullptr, std::move(fn)); }

  // --- the test clock's side ---
  qint64 dueMs() const { return m_dueMs; }
  bool firing() const { return m_firing; }
  // The timer's moment has come: it fires (once, however late) and is due
  // again an interval later, unless it is single-shot or was stopped or
  // started anew meanwhile.
  void fire();

 Q_SIGNALS:
  void timeout();

 private:
  QTimer* m_real = nullptr;  // real time
  int m_interval = 0;
  bool m_singleShot = false;
  bool m_testActive = false;  // started under the test clock
  bool m_firing = false;
  qint64 m_dueMs = 0;
};
