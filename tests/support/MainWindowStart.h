#pragma once
// The main window of the widget tests, made and started as the program does
// it, over the folders of a TestEnv (see TestEnv::prepareWindowStart). Only
// for the test programs that link the forms.
#include <functional>
#include <memory>

#include "app/UiServices.h"
#include "app/forms/frmAboutU.h"
#include "app/forms/frmMainU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "support/ScriptedUi.h"

// Makes `window` the program's main window and runs its start-up, with the
// folders left as the TestEnv set them and no key held; `seams` replaces
// further outside calls (the dongle search, …) before the start-up runs.
inline TfrmMain& startMainWindow(std::unique_ptr<TfrmMain>& window,
                                 const std::function<void(TfrmMain&)>& seams = {}) {
  window = std::make_unique<TfrmMain>();
  frmMain = window.get();
  window->initFolders = [] {};
  window->ctrlKeyDown = [] { return false; };
  if (seams) seams(*window);
  window->FormCreate();
  return *window;
}

// The splash window the start-up shows is no child of the main window.
inline void deleteSplash(const std::unique_ptr<TfrmMain>& window) {
  if (window && window->gSplash) delete window->gSplash;
}

// Closes a main window a radio test started: the dongle's receive pump
// stopped and its port closed, the splash deleted, a save question at the
// end answered No.
inline void closeRadioWindow(std::unique_ptr<TfrmMain>& window, ScriptedUi& ui) {
  if (gDongle) {
    gDongle->SetReceivePump(false);
    gDongle->Disconnect();
  }
  deleteSplash(window);
  ui.answer(mrNo);
  window.reset();
  frmMain = nullptr;
}
