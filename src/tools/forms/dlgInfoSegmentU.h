#pragma once
#include <QDateTime>
#include <QDialog>

#include <functional>
#include <memory>

#include "tools/InfoSegmentRadio.h"

class InfoSegmentModel;
class ProgressView;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

// "Info Segment": the editor of one radio device's four info segments A to
// D (512 bytes). It reads and writes one segment or all four through the
// dongle, restarts the device, clears the grid, and exports and imports the
// values as ".IS" files. The device is the one named on the DEVICE DIRECT
// COMMAND tab, read afresh at every press (readTarget).
//
// There is one instance (dlgInfoSegment), owned by the main window and kept
// to the end of the program; it is shown without being modal, and closing it
// only hides it, so the grid keeps its values. While one of its runs waits
// for the dongle, its radio buttons are off and it refuses to close; it
// starts no run while another radio operation holds the dongle link.
class TdlgInfoSegment : public QDialog {
  Q_OBJECT
 public:
  // When its controls are made: at once, or (the editor start-up makes
  // before anyone asks for it) when the window is first shown.
  enum class Build { Now, WhenShown };
  explicit TdlgInfoSegment(QWidget* owner = nullptr, Build build = Build::Now);
  ~TdlgInfoSegment() override;

  void FormCreate();
  bool FormCloseQuery();
  void btnClearClick();
  void btnExportInfoClick();
  void btnImportClick();
  void btnGetInfoAllClick();
  void btnSetInfoAllClick();
  void btnIsRestartClick();
  // The one segment operation: the restart for btnIsRestart, else the
  // button's Tag: 0..3 reads segment A..D, 4..7 writes segment Tag - 4.
  void btnGetInfoAClick(QObject* sender);
  // The in-place editor of a value cell opens with this text.
  QString vleE2PGetEditText(int byte);
  // An edited value: stored when the cell editor accepts it (in decimal),
  // else "Incorrect value!" and the previous value stays.
  bool vleE2PValidate(int byte, const QString& text);

  // Export proposing the name of `when`.
  void ExportInfo(const QDateTime& when);

  static QString PadRight(const QString& text, int width);
  static QString BitDigits(int value, int bits);

  // The device to work on; false (nothing is sent) when the tab's values
  // cannot be read, which the reader itself tells the user. By default the
  // main window's reader of the tab.
  std::function<bool(DirectTarget*)> readTarget;

  InfoSegmentModel* model() const { return m_model; }
  // True while one of the window's runs is under way.
  bool running() const { return m_runDepth > 0; }

  QTableView* vleE2P = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnExportInfo = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnGetInfoAll = nullptr;
  QPushButton* btnSetInfoAll = nullptr;
  QPushButton* btnIsRestart = nullptr;
  QPushButton* btnGetInfoA = nullptr;
  QPushButton* btnGetInfoB = nullptr;
  QPushButton* btnGetInfoC = nullptr;
  QPushButton* btnGetInfoD = nullptr;
  QPushButton* btnSetInfoA = nullptr;
  QPushButton* btnSetInfoB = nullptr;
  QPushButton* btnSetInfoC = nullptr;
  QPushButton* btnSetInfoD = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;

 public Q_SLOTS:
  // Escape hides the window too, but not while a run waits.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 public:
  void setVisible(bool visible) override;  // makes the controls first

 private:
  void makeControls();  // the controls, their wiring, style and translation
  void buildControls();
  QWidget* buildButtonPanel();
  QList<QPushButton*> radioButtons() const;
  // The checks before a run of its own: no other radio operation holds the
  // link (a warning otherwise).
  bool radioAllowed();
  void beginRun();
  void endRun();
  void segmentOperation(QPushButton* button);
  void restart();
  void showRunFailure(const QString& errorText);

  InfoSegmentModel* m_model = nullptr;
  std::unique_ptr<ProgressView> m_progress;
  QString m_previousValue;  // the cell's text when its editor opened
  bool m_failed = false;       // a segment operation failed: stops GET/SET INFO
  bool m_allSegments = false;  // SET INFO runs: no question per segment
  int m_runDepth = 0;
};

// The one editor (dlgInfoSegment), made with the main window as owner when
// it does not exist yet.
TdlgInfoSegment* CreateInfoSegmentEditor();
// The editor, made first when missing, shown without being modal and brought
// to the front (the tab's launcher refuses without a dongle before).
void ShowInfoSegmentEditor();
