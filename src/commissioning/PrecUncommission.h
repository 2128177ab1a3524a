#pragma once
#include <QList>
#include <QString>

#include "commissioning/PrecWizardFlow.h"

class ProgressView;

// What the un-commissioning steps of the pre-commissioning wizard need of
// the wizard's window: its progress display, its controls, its STOP button,
// the log of "Un-commission all nodes", the tick counter and the main
// window's diagnostic. The form implements it; tests record it.
class PrecWizardHost {
 public:
  virtual ~PrecWizardHost() = default;
  virtual ProgressView* progressView() = 0;
  virtual void enableControls(bool enabled) = 0;
  // The STOP button is enabled; pressing it disables it.
  virtual bool stopEnabled() const = 0;

  // --- "Un-commission all nodes" ---
  // Log panel shown and emptied, the button off, STOP shown and enabled,
  // "Retrieve log" unchecked; the previous states remembered.
  virtual void beginUncommissionAll() = 0;
  // Everything begin changed put back, the controls on.
  virtual void endUncommissionAll() = 0;
  virtual void addLog(const QString& line) = 0;
  // The diagnostic of the selected configuration, run from code; returns
  // the run state it leaves (DiagnosticsGlobals.h).
  virtual int runDiagnostic() = 0;
  // The diagnostic report of a record; returns its reliability mark (1 =
  // unreliable links, unreachable devices or low batteries).
  virtual int diagnosticReport(int record) = 0;
  // The one-second tick counter: started from 0, stopped, read.
  virtual void startTicks() = 0;
  virtual void stopTicks() = 0;
  virtual int ticks() const = 0;
};

// Joining another network through the dongle is possible (USBSC and a
// dongle firmware of at least 1005).
bool PrecJoinAllowed();

// The old gateway (and, unless gatewayOnly, its backup node) put back into
// the un-commissioned state by radio; true on success. Messages go through
// the service module's boxes.
bool AutoUncommission(PrecWizardHost& host, const OldNetwork& net, bool gatewayOnly);

// One request of "Un-commission all nodes" to the old gateway, joining the
// old network first while `joinPending`; starts the tick counter on success.
bool SendNetworkRequest(PrecWizardHost& host, const OldNetwork& net, const QList<int>& payload,
                        const QList<int>& expected, bool& joinPending);

// "Un-commission all nodes" after its field check: diagnostic, report, the
// node requests for a design of `deviceCount` devices whose gateway has
// loop address `gw`, the gateway, the ending.
bool UncommissionAllNodes(PrecWizardHost& host, const OldNetwork& net, int deviceCount, int gw);
