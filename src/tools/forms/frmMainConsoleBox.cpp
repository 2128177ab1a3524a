// The dongle console's command box: a few special words typed into a small
// input box (the dongle log file switch, the sensing tool and the
// info-segment editor behind the console access code, the information and
// raw-data requests to the tab's device). What is typed is never sent to the
// dongle nor written to any log.
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "editor/forms/dlgEdit1U.h"
#include "tools/ConsoleBox.h"
#include "tools/ConsoleWords.h"
#include "tools/InfoSegmentRadio.h"
#include "tools/forms/dlgInfoSegmentU.h"

namespace {

constexpr int kFreeText = 3;

}  // namespace

void TfrmMain::runConsoleBox() {
  QByteArray text;
  {
    TdlgEdit1 box(this);
    box.SetValue(Translate(QStringLiteral("Dongle command")), Translate(QStringLiteral("Enter command:")),
                 QString(), kFreeText, 0, 0);
    if (RunModal(box) != mrOk) return;
    text = box.GetValue().toLatin1();
  }
  const ConsoleBoxCommand command = ParseConsoleBoxText(text, gAccessCode);
  text.fill('\0');  // it may hold the access code
  switch (command.kind) {
    case ConsoleBoxKind::SyntaxError:
      ShowError(QLatin1String(kConsoleSyntaxError));
      break;
    case ConsoleBoxKind::LogOn:
      ShowInfo(QStringLiteral("Log enabled!"));
      cfgDFLOG = true;
      break;
    case ConsoleBoxKind::LogOff:
      cfgDFLOG = false;
      ShowInfo(QStringLiteral("Log disabled!"));
      break;
    case ConsoleBoxKind::SensingCfg:
      btnOtherSnifferClick(btnOtherSnifferCfg);
      break;
    case ConsoleBoxKind::Sensing:
      btnOtherSnifferClick(btnOtherSniffer);
      break;
    case ConsoleBoxKind::InfoSegment:
      CreateInfoSegmentEditor();
      btnOtherDcInfoSegmentClick(nullptr);
      break;
    case ConsoleBoxKind::DeviceRequest:
      // One command queue: a request waits for no other radio operation.
      if (DongleLinkBusy()) {
        memOtherDcLog->appendPlainText(Translate(QLatin1String(kConsoleBusy)));
        break;
      }
      btnOtherDcChamber->setToolTip(command.operationText);
      btnOtherDcSetAsUncClick(btnOtherDcChamber);
      break;
  }
}
