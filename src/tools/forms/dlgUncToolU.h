#pragma once
#include <QDialog>

#include <functional>
#include <memory>

#include "app/forms/ModalRunner.h"
#include "tools/UncToolModel.h"
#include "tools/UncToolRadio.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class UncGridView;

// The configuration selected on the main window, as the tool takes it at start.
struct UncSelectedConfiguration {
  bool loaded = false;  // an area and a configuration were selected
  int cfgId = -1;
  int channel = 0;
  int backupList = 0;  // packed backup-channel list
  int sync[3] = {0, 0, 0};
};

// "Un-commissioning tool": the sensor, module and remote-indicator addresses
// coloured by what answers there, and the runs that scan, un-commission and
// shift channels (UncToolRadio.h). Opened modally from the DEVICE DIRECT
// COMMAND tab and, in wizard mode, from the gateway pre-commissioning
// wizard; the caller creates it, calls Init, runs it and deletes it. Nothing
// of it is stored. It refuses to close while a radio operation runs.
class TdlgUncTool : public QDialog, private UncToolHost {
  Q_OBJECT
 public:
  explicit TdlgUncTool(QWidget* owner = nullptr);
  ~TdlgUncTool() override;

  // The identity to work on (sync bytes 1-3, channel), wizard mode, the main
  // and four backup channels, and the wizard's sync word (11-13).
  void Init(int s1, int s2, int s3, int channel, int wizard, int mainChannel, int backup1,
            int backup2, int backup3, int backup4, int ws1, int ws2, int ws3);
  void EnableControls(bool enable) override;

  // Reads the main window's selected area and configuration and loads its
  // design; tests replace it.
  std::function<UncSelectedConfiguration()> selectedConfiguration;
  // Opens the main window's configuration report (without sender); tests
  // replace it.
  std::function<void()> openConfigurationReport;

  void FormCreate();
  void btnStopClick();
  bool FormCloseQuery() const;
  void btnClearClick(QObject* sender);
  void btnsetcurrcfgClick();
  bool sgsensSelectCell(UncGridView* grid, int col, int row);
  void sgsensDrawCell(UncGridView* grid, int col, int row, const QRect& rect, QPainter& painter);
  void chkfilterClick();
  void btnCfgReportClick();
  void chkShiftChFreqClick();
  void Label18Click();
  void sgsensDblClick();
  void btnScanClick(QObject* sender);
  void btnUncClick();

  int ProbeAddress(int familyCode, int address, int& rememberedChannel, bool& tamper,
                   bool& wrongType, int& kindCode, int& configuredType) {
    return m_radio.ProbeAddress(familyCode, address, rememberedChannel, tamper, wrongType,
                                kindCode, configuredType);
  }
  int ProcessDevice(int familyCode, int address, int channel) {
    return m_radio.ProcessDevice(familyCode, address, channel);
  }
  static void RotateChannels(int channel, bool vds, int slots[5]) {
    ::RotateChannels(channel, vds, slots);
  }

  UncToolModel model;
  bool wizardMode = false;
  int configChannel = 0;
  int configBackupChannels[4] = {0, 0, 0, 0};
  int configSync[3] = {0, 0, 0};
  bool configLoaded = false;

  UncGridView* sgsens = nullptr;
  UncGridView* sgmod = nullptr;
  UncGridView* sgrem = nullptr;
  QComboBox* cbosync1 = nullptr;
  QComboBox* cbosync2 = nullptr;
  QComboBox* cbosync3 = nullptr;
  QComboBox* cboch = nullptr;
  QComboBox* cboch2 = nullptr;
  QComboBox* cboch3 = nullptr;
  QComboBox* cboch4 = nullptr;
  QComboBox* cboch5 = nullptr;
  QLabel* Label18 = nullptr;
  QPushButton* btnsetcurrcfg = nullptr;
  QPushButton* btnScan = nullptr;
  QPushButton* btnUnc = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnCfgReport = nullptr;
  QCheckBox* chkfilter = nullptr;
  QCheckBox* chkQuickScan = nullptr;
  QCheckBox* chkShiftChFreq = nullptr;
  QLineEdit* edtShiftFreq = nullptr;
  QCheckBox* chkWarnBW = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QFrame* pnlLegend = nullptr;
  QLabel* shpLegend[5] = {};
  QLabel* lblLegend[5] = {};

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // UncToolHost
  UncOptions options() const override;
  ProgressView* progress() override;
  bool stopEnabled() const override;
  void repaintGrid(int grid) override;

  void buildControls();
  void buildGrids();
  void buildIdentity();
  void buildActions();
  void buildLegend();
  void placeLegend(bool allFive);
  int gridIndex(const UncGridView* grid) const;
  UncGridView* gridOf(int index) const;
  void loadConfiguration();
  void applyVisibility(int mainChannelArgument);

  UncToolRadio m_radio{model, *this};
  std::unique_ptr<ProgressView> m_progress;
  bool m_identityLocked = false;  // wizard mode at user level 0
  int m_scanTop = 0;
};

// The default configuration source: the main window's selected rows.
UncSelectedConfiguration MainWindowConfiguration();

// The two ways the tool is opened: created with the caller as owner, Init,
// shown modally (RunModal) and freed.
// From the DEVICE DIRECT COMMAND tab, with the tab's sync word and channel.
void RunUncToolFromTab(QWidget* owner, int s1, int s2, int s3, int channel);
// From the gateway pre-commissioning wizard, in wizard mode, with the old
// network's sync word and main and four backup channels (0 = none); for
// devices installed for the first time 11 22 33 and all channels 0.
void RunUncToolFromWizard(QWidget* owner, int s1, int s2, int s3, const int channels[5]);
