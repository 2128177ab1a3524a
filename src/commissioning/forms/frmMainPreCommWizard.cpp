// The opening of the gateway pre-commissioning wizard from the COMMISSIONING
// page's wizard button.
#include "app/forms/frmMainU.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "design/DesignGlobals.h"

bool TfrmMain::RunPreCommWizard() {
  return OpenGtwPrecWizard(this, gDeviceCount > 0 ? gDevAddress[0] : 0);
}
