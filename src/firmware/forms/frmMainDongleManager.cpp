// The main window's dongle button: the dongle manager.
#include <QLabel>

#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "firmware/forms/dlgDongleInfoU.h"

// Without sender (the firmware-upgrade start) the manager opens in
// blank-dongle mode. Whatever happens in it, the status line follows the
// dongle state afterwards and the site view is refreshed.
void TfrmMain::btnDongleInfoClick(QObject* sender) {
  struct After {
    TfrmMain* window;
    ~After() {
      window->lblDongleStatus->setText(gDongleStatus);
      window->UpdateSiteView(-1, -1);
    }
  } after{this};
  TdlgDongleInfo dialog(this);
  dialog.SetBlankMode(sender == nullptr);
  RunModal(dialog);
}
