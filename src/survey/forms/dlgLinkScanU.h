#pragma once
#include <QString>
#include <memory>

#include "app/ImageList.h"
#include "app/forms/EditorDialog.h"
#include "survey/LinkSurveyRun.h"

class DialogProgress;
class ImageButtonGroup;
class PaintBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QProgressBar;
class ProgramTimer;
class QWidget;

// The link-scan dialog: measures the radio link between two test devices
// through the dongle. Start sends one "SURVEY" command; the capture timer
// then feeds the dongle's survey lines to a LinkSurveyRun and shows the
// attenuation, RSSI, error-rate and quality classes and the graph of both
// directions. Stop (or the sixth silent period) wakes the dongle and can
// send the stop frames and restarts that the settings ask for.
//
// The caller creates it, calls Init once (in automatic mode the measurement
// runs inside Init and the dialog is never shown), shows it modally
// otherwise, and reads GetResult. In VdS mode a right-hand column acts on
// the two devices (un-commissioning, restarts, the automatic operations of
// the selected configuration's network).
class TdlgLinkScan : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgLinkScan(QWidget* owner = nullptr);
  ~TdlgLinkScan() override;

  // addr1 < 0: close-only form; addr2 < 0: automatic mode (signs dropped).
  void Init(int addr1, int addr2, int type1, int type2, int antenna, bool inverted, int channel,
            int s1, int s2, int s3, const QString& title, int commChannel, double power1,
            double power2, bool vdsMode);
  // The raw RSSI of the weaker direction (-1 none) and the quality (0..3, -1 none).
  void GetResult(int& rssi, int& quality) const;
  // The picture that mirrors the quality in automatic mode; before Init.
  void SetQualityImage(QLabel* picture) { m_qualityImage = picture; }
  void AddLogLine(const QString& text);

  bool AutoFailed = false;
  QString ResultText;
  bool SurveyStarted = false;
  // Set by AutoCommission to 1 or 2 for the VdS tool loop; 0 otherwise.
  int Tag = 0;

  void ShowQuality(int q);
  void ShowErrorRate(int c);
  void ShowVdsStatus(int c);
  void EnableDevicePanel(bool enable);

  bool StartSurvey();
  bool StopSurvey();
  void tmrCaptureTimer();
  void pbPaint(QPainter& painter);

  // Handlers.
  void btnScanStartClick();
  void btnScanStopClick();
  void btnOkClick();
  void tmrTime();
  void tmrSilentTimeoutTimer();
  void chkadminClick();
  void cboType1Change();
  void cboType2Change();
  void cboAdd1Change();
  void cboAdd2Change();
  void btnrestartClick();
  void btnManual1Click(QObject* sender);
  bool OperateDevice(int address, int kind, bool restart);
  bool UncommissionDevice(int address, int kind) { return OperateDevice(address, kind, false); }
  void AutoUncommission();
  void AutoCommission();

  bool automaticMode() const { return m_automatic; }
  bool vdsMode() const { return m_vds; }
  bool running() const;
  const LinkSurveyRun& run() const { return m_run; }

  // Controls (objectName = member name).
  QWidget* pnlGraph = nullptr;
  PaintBox* pb = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* lblsync = nullptr;
  QLineEdit* edtRssiAtt = nullptr;
  QLineEdit* edtRssi = nullptr;
  QLineEdit* edtTime = nullptr;
  ImageButtonGroup* bgerror = nullptr;
  ImageButtonGroup* bgquality = nullptr;
  QPushButton* btnScanStart = nullptr;
  QPushButton* btnScanStop = nullptr;
  QCheckBox* cbolog = nullptr;
  QCheckBox* chkadmin = nullptr;
  QWidget* pnlAdminInfo = nullptr;
  QLineEdit* edtAdd1 = nullptr;
  QLineEdit* edtType1 = nullptr;
  QLineEdit* edtAnt1 = nullptr;
  QLineEdit* edtChComm = nullptr;
  QLineEdit* edtAdd2 = nullptr;
  QLineEdit* edtType2 = nullptr;
  QLineEdit* edtSpd = nullptr;
  QLineEdit* edtCh = nullptr;
  QLineEdit* edtSync = nullptr;
  QCheckBox* cboInverted = nullptr;
  QLineEdit* edtErFilt = nullptr;
  QLineEdit* edtErFilt2 = nullptr;
  QCheckBox* cboEx0A = nullptr;
  QPushButton* btnrestart = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QWidget* pnlDevices = nullptr;  // the right-hand column
  QComboBox* cboch = nullptr;
  QComboBox* cboAdd1 = nullptr;
  QComboBox* cboAdd2 = nullptr;
  QComboBox* cboType1 = nullptr;
  QComboBox* cboType2 = nullptr;
  QPushButton* btnManual1 = nullptr;
  QPushButton* btnManual2 = nullptr;
  QPushButton* btnRestart1 = nullptr;
  QPushButton* btnRestart2 = nullptr;
  QPushButton* btnComm = nullptr;
  QPushButton* btnUncomm = nullptr;
  QCheckBox* cboidle = nullptr;
  QPlainTextEdit* memCfgCommLog = nullptr;
  QWidget* pnlVds = nullptr;
  QWidget* sh80p = nullptr;
  QLabel* lbl80p = nullptr;
  ProgramTimer* tmr = nullptr;
  ProgramTimer* tmrCapture = nullptr;
  ProgramTimer* tmrSilentTimeout = nullptr;

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The survey's fields as the admin edits hold them.
  struct Fields {
    SurveyParams params;
    int typeCode1 = 1;
    int typeCode2 = 1;
  };
  void buildControls();
  QWidget* buildLeftColumn();
  QWidget* buildAdminPanel();
  QWidget* buildDeviceColumn();
  QWidget* buildVdsPanel();
  void fillFromDesign();
  void layoutForMode();
  bool readFields(Fields& f) const;
  void refreshLegend();
  void showRunValues();
  void setSurveyControls(bool idle);
  void restoreAfterOperation();
  LinkSurveyRun::Options runOptions() const;
  void appendSurveyLog(const QByteArray& line);
  bool runQueue(const QList<QByteArray>& commands, const QString& caption, QString& errorText);
  void reportStopFailure(const QString& errorText, bool batteryAdvice);
  void failAutomatic(const QString& text);
  bool configurationIdentity(int& channel, int sync[3]) const;
  bool uncommissionDesignDevice(int index, const QString& progressText, const QString& logText,
                                const QString& failedText, const QString& retryText,
                                const int progress[3], QString& errorText);

  LinkSurveyRun m_run;
  std::unique_ptr<DialogProgress> m_progress;
  ImageList m_icons{24, 24};
  QLabel* m_qualityImage = nullptr;
  int m_type1 = 1;
  int m_type2 = 1;
  int m_typeCode1 = 1;  // set at every start; read by the stop and the restarts
  int m_typeCode2 = 1;
  int m_addr1 = 1;
  int m_addr2 = 2;
  int m_channel = 0;
  int m_commChannel = 0;
  int m_sync[3] = {0x11, 0x22, 0x33};
  int m_interval = 151;
  double m_power1 = -1;
  double m_power2 = -1;
  bool m_automatic = false;
  bool m_vds = false;
  bool m_autoCommissionAllowed = false;
  bool m_inCaptureTick = false;
  bool m_capturing = false;
};
