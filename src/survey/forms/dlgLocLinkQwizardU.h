#pragma once
#include "app/forms/WizardFrame.h"

// "Locations link Q wizard": 16 steps, each a picture and an instruction,
// that prepare two detectors, A and B, as the test devices of a locations
// link-quality measurement. Next at steps 5 and 12 un-commissions the
// detector that is switched on (the wizard's only radio operation) and
// stays on the step when that fails. It only goes forward, keeps no result
// and writes nothing; CLOSE ends it at any step, except while the radio
// operation runs.
class TdlgLocLinkQwizard : public WizardFrame {
  Q_OBJECT
 public:
  explicit TdlgLocLinkQwizard(QWidget* owner = nullptr);
  ~TdlgLocLinkQwizard() override;

  void ShowStep();
  void btnNextClick();
  bool UncommissionDetector(int deviceType);

  int step() const { return m_step; }

  QWidget* pnlImage = nullptr;
  // `pictures` holds img1, img2, img3, img4, img5, img7, img7b and img8.

 private:
  int m_step = 1;
};

// The wizard as its openers run it: refused with "Dongle is not connected"
// without a dongle, else shown modally and freed.
void OpenLocLinkQwizard(QWidget* owner);
