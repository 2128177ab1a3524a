/*
 * Gives the un-commissioning steps access to the wizard's window through the PrecWizardHost
 * interface, so they need not know the dialog class.
 */
#pragma once
#include "commissioning/PrecUncommission.h"

class TdlgGtwPrecWizard;

// The wizard's window as its un-commissioning steps see it.
class PrecWizardWindowHost final : public PrecWizardHost {
 public:
  explicit PrecWizardWindowHost(TdlgGtwPrecWizard& wizard) : m_w(wizard) {}
  ProgressView* progressView() override;
  void enableControls(bool enabled) override;
  bool stopEnabled() const override;
  void beginUncommissionAll() override;
  void endUncommissionAll() override;
  void addLog(const QString& line) override;
  int runDiagnostic() override;
  int diagnosticReport(int record) override;
  void startTicks() override;
  void stopTicks() override;
  int ticks() const override;

 private:
  // Not owned: the wizard holds this host in a unique_ptr and so outlives it.
  TdlgGtwPrecWizard& m_w;
  bool m_stopWasEnabled = true;
  bool m_retrieveLogWas = false;
};
