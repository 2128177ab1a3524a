#pragma once
#include <QDialog>
#include <memory>

#include "firmware/DongleUpgrade.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class InfoSegmentTransfer;

// "Dongle management": the dongle's banner and status, its restart and
// disconnection, the hardware manager, and the dongle firmware upgrade
// (DongleUpgrade.h) with the backup and restore of the dongle's own info
// segments. The dialog holds no dongle state of its own: it shows and changes
// the program-wide dongle state through the service module.
//
// Blank-dongle mode (SetBlankMode(true), from the firmware-upgrade start) is
// for a dongle without firmware: RESTART DONGLE stays disabled and the upgrade
// only runs the engine. The dialog has no title-bar buttons and ends only
// through CLOSE, which is disabled while an operation runs, except while the
// dongle's data are read before an upgrade: the bar then shows that the
// dialog waits for the dongle, STOP ends the reading, and CLOSE ends it and
// closes the dialog once the reading has stopped.
class TdlgDongleInfo : public QDialog, private DongleManagerView {
  Q_OBJECT
 public:
  explicit TdlgDongleInfo(QWidget* owner = nullptr);
  ~TdlgDongleInfo() override;

  static constexpr int kClientWidth = 357;
  static constexpr int kClientHeight = 415;

  void SetBlankMode(bool on);
  bool blankMode() const;
  void FormCreate();
  void btnOkClick();
  void btnRestartDongleClick();
  void btnShowDevManClick();
  void btnDisconnectClick();
  void btnDownloadClick();
  void btnStopClick();
  // Offers to write back dongle data that an earlier upgrade left on disk.
  bool OfferSavedSegments();

  // The transfers of one info segment (InfoSegmentTransfer.h) on this
  // dialog's memo, label and bar.
  bool ReadInfoSegment(char letter, QByteArray* text) override;
  bool WriteInfoSegment(char letter, const QByteArray& text) override;

  // The command prefix kept during the last segment transfer.
  QByteArray savedCommandPrefix() const;

  QFrame* Shape1 = nullptr;
  QPushButton* btnOk = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QFrame* Shape2 = nullptr;
  QFrame* Shape3 = nullptr;
  QPushButton* btnFirmwareUpgrade = nullptr;
  QPushButton* btnRestartDongle = nullptr;
  QToolButton* btnShowDevMan = nullptr;
  QToolButton* btnDisconnect = nullptr;
  QCheckBox* chkMassErase = nullptr;
  QPushButton* btnStop = nullptr;

  // Escape: refused as closing is; only CLOSE ends the dialog.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void showDescription(const QString& separator);

  bool BlankMode() const override { return blankMode(); }
  bool MassErase() const override;
  void ClearMemo() override;
  void AppendMemo(const QString& line) override;
  ProgressView* Progress() override { return m_progress.get(); }
  Buttons ButtonStates() const override;
  void SetButtonStates(const Buttons& states) override;
  void SetReadStoppable(bool on) override;
  bool ReadStopped() const override { return m_stopRequested; }

  std::unique_ptr<ProgressView> m_progress;
  std::unique_ptr<InfoSegmentTransfer> m_transfer;
  bool m_offered = false;
  bool m_closing = false;
  bool m_readStoppable = false;
  bool m_stopRequested = false;
  bool m_closeWhenStopped = false;
  bool m_closeEnabledBeforeRead = false;
};
