#pragma once
#include "tools/forms/ToolWizardFrame.h"

// "Retrieve project from gateway wizard": five steps that have the engineer
// set the gateway to address 0 and restart it, then read the project copy
// stored in its EEPROM and save it, inflated, as a new "recovered_" project
// file in the user folder. The file is announced, not opened. A failed read
// or save keeps step 4 so that Next reads again; there is no Stop.
class TdlgGtwPrjWizard : public TToolWizardFrame {
  Q_OBJECT
 public:
  explicit TdlgGtwPrjWizard(QWidget* owner = nullptr);

  void ShowStep();
  void btnNextClick();
  bool RetrieveProject();
};
