#pragma once
#include <QByteArray>

#include "tools/forms/ToolWizardFrame.h"

class QCheckBox;

// "Retrieve log from gateway wizard": five steps that have the engineer set
// the gateway to address 0 and restart it, then read its whole event log and
// save it as a "gtw_log_" text report in the user folder. The read can be
// stopped; a stopped read still saves the records read so far but is not
// announced as complete and keeps step 4, as a failed read or save does, so
// that Next reads again.
class TdlgGtwLogWizard : public TToolWizardFrame {
  Q_OBJECT
 public:
  // `cfgId`: the configuration selected on the main window, -1 for none.
  explicit TdlgGtwLogWizard(QWidget* owner = nullptr, int cfgId = -1);

  void ShowStep();
  void btnNextClick();
  bool RetrieveLog();
  void btnStopClick();

  QCheckBox* chkLinkCfg = nullptr;
  // The gateway's EEPROM from the log header on (diagnostics/GatewayLog.h).
  QByteArray LogImage;

 private:
  int m_cfgId;
};
