#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class RadioGroup;

// What the user chose in the device dialog, with the communication settings
// the operation reaches the device on (the factory identity for "CH. 0 -
// DEFAULT SYNC").
struct ManualChoice {
  int action = 0;  // ManualAction
  int configured = 0;
  int infoPosition = 0;
  bool restart = true;
  bool clearMark = true;
  bool defaultSettings = true;
  bool allDevices = false;
  int channel = 0;
  int s1 = 0x11;
  int s2 = 0x22;
  int s3 = 0x33;
};

// "Manual upload": the operations on one device of the COMMISSIONING map.
// Each action button stores its code and closes the dialog; the caller reads
// GetChoice and carries the action out. The gateway's form is the full one
// (options group, commissioning buttons); every other device's is 139
// pixels shorter. The advanced panel (communication settings, restart,
// configured mark, info position) opens and closes with btnEnlarge1 and is
// closed when the dialog opens.
class TdlgManDownloadDevice : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgManDownloadDevice(QWidget* owner = nullptr);

  void Setup(int configured, int infoPosition, int channel, int deviceType, const QString& caption,
             int s1, int s2, int s3);
  ManualChoice GetChoice() const;

  void actionClick(QObject* sender);
  void rgChannelClick();
  void btnEnlarge1Click();
  // Escape counts as CANCEL.
  void reject() override;
  // Each activation moves the dialog up by a step, within the screen.
  void FormActivate();
  int fullHeight() const { return m_fullHeight; }

  QPushButton* btnDownload = nullptr;
  QPushButton* btnRssi = nullptr;
  RadioGroup* rgOptions = nullptr;
  QPushButton* btnCommissioningCmd = nullptr;
  QPushButton* btnCommissioningSensing = nullptr;
  QFrame* shenlarge = nullptr;
  QWidget* pnlbtnadv = nullptr;
  QToolButton* btnEnlarge1 = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  QCheckBox* chkNotCfg = nullptr;
  QWidget* pnladv = nullptr;
  RadioGroup* rgChannel = nullptr;
  QLabel* lblChannel = nullptr;
  QComboBox* cboChannel = nullptr;
  QLabel* lblSync = nullptr;
  QComboBox* cboSync1 = nullptr;
  QComboBox* cboSync2 = nullptr;
  QComboBox* cboSync3 = nullptr;
  QPushButton* btnRestartGateway = nullptr;
  QPushButton* btnConfigureModule = nullptr;
  QCheckBox* chkRestart = nullptr;
  QCheckBox* chkConfigured = nullptr;
  QLabel* lblPosition = nullptr;
  QComboBox* cboPosition = nullptr;

 protected:
  bool event(QEvent* event) override;

 private:
  void buildControls();
  QWidget* buildAdvancedPanel();

  int m_action = 0;
  int m_deviceType = 0;
  int m_fullHeight = 0;
};
