// The pre-commissioning wizard's opener of the un-commissioning tool. The tool
// is a maintenance tool that builds on the commissioning dialogs, so its
// opener is defined here, beside the tool, and the wizard's folder needs
// nothing of the tool's.
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "dongle/RadioTables.h"
#include "tools/forms/dlgUncToolU.h"

void TdlgGtwPrecWizard::btnUncToolClick() {
  int channels[5] = {0, 0, 0, 0, 0};
  int sync[3] = {kDefaultSync1, kDefaultSync2, kDefaultSync3};
  if (!FreshInstallation) {
    const OldNetwork net = oldNetwork();
    for (int i = 0; i < 3; ++i) sync[i] = net.sync[i];
    for (int i = 0; i < 5; ++i) channels[i] = net.channel[i];
  }
  if (uncTool)
    uncTool(this, sync[0], sync[1], sync[2], channels);
  else
    RunUncToolFromWizard(this, sync[0], sync[1], sync[2], channels);
}
