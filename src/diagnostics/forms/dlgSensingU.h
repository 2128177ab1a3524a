#pragma once
#include <QDialog>

#include <memory>

#include "diagnostics/SniffDecoder.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class ProgramTimer;
class ProgressView;
class SniffExchangeReader;
class SniffHeader;
class SniffList;
class SniffListPair;

// "Packets sensing": the radio sniffer. The dongle listens on one channel of
// a network (after joining the network's channel hopping when it has backup
// channels), and every frame it hears is shown twice, side by side: raw in
// memSniff and decoded in memSniffTranslated (texts of SniffDecoder.h). The
// two lists always hold the same number of lines and scroll together. With
// Autosave the lines also go to log files "sense<N>.log" in the user folder;
// a copy started as "sensoutput" passes them to a copy started as
// "sensinput" through exchange files (SniffFiles.h).
//
// After a long silence (cfgTIMPKS) the dialog restarts the listening by
// itself, without a message, until it succeeds or Stop is pressed. A Stop
// while a start or restart sequence runs makes that sequence give up. The
// dialog cannot be closed while it senses or a sequence runs.
//
// The caller creates it with the main window as owner, calls Init, shows it
// modally (RunModal) and deletes it.
class TdlgSensing : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgSensing(QWidget* owner = nullptr);
  ~TdlgSensing() override;

  // The network's channels (the first is the one listened on; 0xFF = none),
  // how many of them there are, and its sync word.
  void Init(const int channels[6], int channelCount, int s1, int s2, int s3);

  void FormCreate();
  void btnStartClick();
  void btnStopClick();
  void btnSaveClick();
  void btnClearClick();
  void tmrUpdateCSniffingTimer();
  bool FormCloseQuery() const;

  bool StartSensing(bool silent);
  bool StopSensing(bool byUser);
  void SetControlsIdle(bool idle);
  // One captured line: decoded into both lists and the logs.
  void ProcessSniffLine(const QByteArray& line);
  // A log line (with its line end) for the log file and the exchange file.
  void AppendLog(const QByteArray& text);
  // Shows and writes the lines decoded since the last tick of the timer
  // (which does it at the end of each tick, so a burst costs one update).
  void FlushPending();
  // The save of the button, proposing the name of `when`.
  void SaveLogAs(const QDateTime& when);

  // The fields of the sniffer.
  int Channels[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  int ChannelCount = 0;
  int SyncWord[3] = {0, 0, 0};
  int SilenceTicks = 0;
  int LogLineCount = 0;
  int LogFileNumber = 0;
  SniffLineDecoder decoder;  // its PreviousCounter: the previous millisecond counter

  static constexpr int kTimerIntervalMs = 50;
  static constexpr int kListLimit = 32000;  // lines kept with Autosave

  QWidget* pnlTop = nullptr;
  QPushButton* btnStart = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnClear = nullptr;
  QCheckBox* cboAutosave = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QLabel* lblLegend1 = nullptr;
  QLabel* lblLegend2 = nullptr;
  QLabel* lblLegend3 = nullptr;
  QSplitter* splSniff = nullptr;
  SniffHeader* memSniffHeader = nullptr;
  SniffList* memSniff = nullptr;
  SniffHeader* memSniffTranslatedHeader = nullptr;
  SniffList* memSniffTranslated = nullptr;
  ProgramTimer* tmrUpdateCSniffing = nullptr;

  // Escape: refused as closing is.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  QWidget* buildTopPanel();
  QWidget* buildListSide(SniffHeader*& header, SniffList*& list, const char* headerName,
                         const char* listName);
  bool runQueue(const QString& caption, ProgressView* view, QString* errorText);
  bool failStart(bool silent, const QString& errorText);
  void restartAfterSilence();
  void addMarker(const QByteArray& raw);
  void addLines(QByteArrayView raw, QByteArrayView decoded);
  void processLine(QByteArrayView line, const QDateTime& now);
  void frameLine(const SniffLineText& text);
  void collectExchange();
  void flushLists();
  void flushLog();
  bool multiDongle() const { return m_sensInput || m_sensOutput; }

  std::unique_ptr<ProgressView> m_progress;
  std::unique_ptr<SniffExchangeReader> m_exchange;
  SniffListPair* m_pair = nullptr;
  bool m_sensInput = false;
  bool m_sensOutput = false;
  bool m_inTick = false;       // the timer handler runs (it never re-enters)
  int m_queueRuns = 0;         // a command queue of this dialog runs
  qint64 m_lastLineMs = 0;     // program time of the last captured line
  SniffLineText m_text;        // the texts of the line being decoded (their room reused)
  bool m_linesPending = false; // lines in the lists not shown yet
  // Log lines waiting to be written.
  QByteArray m_pendingLog;
};
