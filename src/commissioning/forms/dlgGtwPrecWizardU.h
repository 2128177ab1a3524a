#pragma once
#include <QList>
#include <functional>
#include <memory>

#include "commissioning/PrecWizardFlow.h"
#include "app/forms/WizardFrame.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class ProgramTimer;
class StringGrid;
class PrecWizardWindowHost;

// "Gateway pre-commissioning wizard": one page at a time, it leads the
// engineer to the point where the gateway pre-commissioning can start, for
// new devices ([A]), for devices of an old network whose gateway and backup
// node are un-commissioned by radio or by hand ([B]), or it un-commissions
// the selected network through its gateway ([C]). The pages and their
// controls come from PrecWizardFlow.h; the radio work of [B] and [C] from
// PrecUncommission.h. CLOSE ends it on any page with a false result; Next on
// the last page ends it with a true one. It cannot be closed while a dongle
// operation runs.
class TdlgGtwPrecWizard : public WizardFrame {
  Q_OBJECT
 public:
  explicit TdlgGtwPrecWizard(QWidget* owner = nullptr);
  ~TdlgGtwPrecWizard() override;

  // The selected configuration and design of the main window.
  void Init(int gatewayAddress);
  // The same from given values (the channel field and the configuration row).
  void Init(int gatewayAddress, const PrecConfiguration& cfg, int cfgChannel);
  void GetResult(bool& startPreCommissioning) const;

  void ShowStep();
  // Next (sender btnNext or none) and Skip (sender btnSkip).
  void btnNextClick(QObject* sender);
  void btnOption1Click();
  void btnOption2Click();
  void btnOption3Click();
  void btnCfgReportClick();
  void btnUncToolClick();
  void btnuncallClick();
  void EnableControls(bool enabled);
  // Steps 6 and 9: the device set to address 0 un-commissioned (type 0 the
  // gateway, -1 either kind).
  bool UncommissionAtAddressZero(int deviceType);
  bool AutoUncommission(bool gatewayOnly);

  // --- link tests ---
  bool sglinksSelectCell(int row) const;
  void sglinksDblClick();
  void btnScanStartClick();
  void btnScanStopClick();
  void btnClearClick();
  void tmrflickTimer();

  // The old network's fields as selected and as values.
  OldNetworkFields oldNetworkFields() const;
  OldNetwork oldNetwork() const;
  const QList<PrecLink>& links() const { return m_links; }

  // Wizard state.
  int Step = 1;
  bool StartPreCommissioning = false;
  bool FreshInstallation = true;
  bool UncommissionAll = false;
  int GatewayAddress = 0;
  int CfgChannel = 0;

  // Seams to the main window; tests replace them with stand-ins.
  using MeasureLink =
      std::function<bool(int index1, int index2, int address1, int type1, int address2, int type2,
                         int channel, int s1, int s2, int s3, int commChannel, bool& measured,
                         QString& resultText, int& rssi, int& quality, QLabel* qualityPicture)>;
  MeasureLink measureLink;
  std::function<int()> runDiagnostic;               // the run state it leaves
  std::function<int(int record)> diagnosticReport;  // the reliability mark
  std::function<void()> configurationReport;
  std::function<void(QWidget* owner, int s1, int s2, int s3, const int channels[5])> uncTool;
  // The design's device count and gateway address for "Un-commission all nodes".
  std::function<int()> designDeviceCount;

  // --- controls ---
  // `pictures` holds img4, img5, img10, img12 and img13.
  QPushButton* btnSkip = nullptr;
  QPushButton* btnOption1 = nullptr;
  QPushButton* btnOption2 = nullptr;
  QPushButton* btnOption3 = nullptr;
  QPushButton* btnCfgReport = nullptr;
  QPushButton* btnUncTool = nullptr;
  QPushButton* btnunc2 = nullptr;
  QPushButton* btnuncall = nullptr;
  QWidget* Panel33 = nullptr;
  QWidget* pnlautounc = nullptr;
  QComboBox* cboOtherDcSync1 = nullptr;
  QComboBox* cboOtherDcSync2 = nullptr;
  QComboBox* cboOtherDcSync3 = nullptr;
  QComboBox* cboOtherDcChannel = nullptr;
  QComboBox* cboOtherDcChannel2 = nullptr;
  QComboBox* cboOtherDcChannel3 = nullptr;
  QComboBox* cboOtherDcChannel4 = nullptr;
  QComboBox* cboOtherDcChannel5 = nullptr;
  QComboBox* cboOtherDcGtwLoopAdd = nullptr;
  QComboBox* cboOtherDcBkLoopAdd = nullptr;
  QComboBox* cboOtherTypes = nullptr;
  QWidget* Panel17 = nullptr;
  QWidget* Panel23 = nullptr;
  QWidget* Panel28 = nullptr;
  QWidget* pnluncall = nullptr;
  QPlainTextEdit* memuncall = nullptr;
  ProgramTimer* tmrunc = nullptr;
  int tmruncTag = 0;
  StringGrid* sglinks = nullptr;
  QPushButton* btnScanStart = nullptr;
  QPushButton* btnScanStop = nullptr;
  QPushButton* btnClear = nullptr;
  QWidget* pnlimgsurvey = nullptr;
  QLabel* imgsurvey = nullptr;
  ProgramTimer* tmrflick = nullptr;

 private:
  friend class PrecWizardWindowHost;
  void buildPage();
  void buildOldNetworkPanel(QWidget* parent);
  void buildLinkControls(QWidget* parent);
  void buildLinkButtons(QHBoxLayout* row);
  void setControlsForStep();
  void chooseMethod(int option);
  void placeLargeToolButton();
  QList<QComboBox*> oldNetworkBoxes() const;
  void clearOldNetwork();
  void fillLinkGrid();
  // Column Q takes the rest of the grid's width.
  void fitQualityColumn();
  void measureRow(int row, bool automatic);
  void placeSurveyIcon();
  QPixmap unknownIcon() const;

  std::unique_ptr<PrecWizardWindowHost> m_host;
  QList<PrecLink> m_links;
  QList<int> m_offeredTypes;
};

// The wizard as the COMMISSIONING page opens it: "Dongle is not connected"
// without a dongle, else shown modally for the gateway's loop address; true
// when the gateway pre-commissioning is to start.
bool OpenGtwPrecWizard(QWidget* owner, int gatewayAddress);
