#pragma once
#include "tools/CloneMerge.h"
#include "tools/forms/ToolWizardFrame.h"

class QComboBox;

// "Clone mesh device": 14 steps that replace a device (A) of a working mesh
// by a new device (B) of the same type. Step 5 reads A's info segments B and
// C, step 10 reads B, checks that it can stand in for A, writes the merge
// (CloneMerge) into B and reads it back. Both devices are reached at loop
// address 0 on the radio identity of an un-commissioned device, one powered
// at a time as the steps say. A failed radio step stays on its step for
// Next to try again; A's segments are kept, so step 10 never reads A again.
class TdlgCloneWizard : public TToolWizardFrame {
  Q_OBJECT
 public:
  explicit TdlgCloneWizard(QWidget* owner = nullptr);

  void ShowStep();
  void btnNextClick();
  bool ReadDeviceA();
  bool WriteDeviceB();
  // The device type of the Type box's entry (palette order); -1 for none.
  int chosenType() const;

  QComboBox* cboOtherTypes = nullptr;

 private:
  void FillTypes();

  int m_deviceType = -1;
  int m_aB[CloneMerge::kSegmentBytes] = {};
  int m_aC[CloneMerge::kSegmentBytes] = {};
  int m_bB[CloneMerge::kSegmentBytes] = {};
  int m_bC[CloneMerge::kSegmentBytes] = {};
};
