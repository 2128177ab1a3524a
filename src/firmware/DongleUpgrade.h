#pragma once
#include <QByteArray>
#include <QString>

class FUDO;
class ProgressView;

// What the dongle manager's procedures need of the dialog: its mode, the
// mass-erase box, the memo, the progress label and bar, its three buttons
// (RESTART DONGLE, FIRMWARE UPGRADE, CLOSE) and its segment transfers.
class DongleManagerView {
 public:
  struct Buttons {
    bool restart = true;
    bool upgrade = true;
    bool close = true;
  };
  virtual ~DongleManagerView() = default;
  virtual bool BlankMode() const = 0;
  virtual bool MassErase() const = 0;
  virtual void ClearMemo() = 0;
  virtual void AppendMemo(const QString& line) = 0;
  virtual ProgressView* Progress() = 0;
  virtual Buttons ButtonStates() const = 0;
  virtual void SetButtonStates(const Buttons& states) = 0;
  virtual bool ReadInfoSegment(char letter, QByteArray* text) = 0;
  virtual bool WriteInfoSegment(char letter, const QByteArray& text) = 0;
  // While the dongle's data are read before an upgrade the user may stop the
  // reading (and close the dialog): on shows that the dialog waits for the
  // dongle and offers the stop, off takes it back. ReadStopped tells whether
  // a stop was asked for since the last SetReadStoppable(true); a stopped
  // read ends its attempts at once.
  virtual void SetReadStoppable(bool on) = 0;
  virtual bool ReadStopped() const = 0;
};

// The dongle firmware upgrade behind FIRMWARE UPGRADE: confirmation, choice
// of the TI-TXT file, its check and the engine's readiness (both before the
// dongle is touched), backup of the dongle's four info segments (kept on disk
// until they are back in the dongle, DongleBackupFile.h; the reading can be
// stopped), the dongle's upgrade mode, the programming through the engine
// FUDO with five attempts, the reconnection and the restore. In blank-dongle
// mode only the engine runs. The buttons are disabled from the backup to the
// closing steps; every failure ends after one message and leaves the dongle
// as the message says.
class DongleUpgrade {
 public:
  static constexpr int kMarkVersion = 1006;  // from here segment D is marked before the run
  static constexpr int kProgramAttempts = 5;
  static constexpr int kReconnectAttempts = 5;
  static constexpr int kModeWaitMs = 100;
  static constexpr int kFirstAttemptPauseMs = 500;
  static constexpr int kReconnectPauseMs = 2000;

  explicit DongleUpgrade(DongleManagerView& view) : m_view(view) {}

  // The whole procedure (btnDownloadClick).
  void Run();
  // Offers to write back the oldest saved segments that belong to the
  // connected dongle (normal mode only); true when some were written back.
  bool OfferSavedSegments();

  // The disconnect steps: link closed, status "Dongle is not connected", the
  // main window's button glyph, banner cleared, no port, a memo line.
  static void DisconnectSteps(DongleManagerView& view);

  // The box of a failed programming: "Operation failed:", " ERROR #" and the
  // engine's code, and beside it the cause when it is known.
  static QString EngineFailureText(const FUDO& engine);

 private:
  bool confirmAndChoose(QString* file);
  bool firmwareAccepted(const QString& file);
  bool backup(QByteArray (&segments)[4]);
  bool enterUpgradeMode();
  void runEngine(FUDO& engine, const QString& file, const QByteArray (&segments)[4]);
  bool program(FUDO& engine, const QString& file);
  bool reconnect();
  bool restore(const QByteArray (&segments)[4]);
  bool writeAll(const QByteArray (&segments)[4]);
  QString withBackupPath(const QString& text) const;

  DongleManagerView& m_view;
  QString m_backupPath;
};
