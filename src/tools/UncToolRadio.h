#pragma once
#include <QString>

#include "tools/UncToolModel.h"

class ProgressView;

// What the un-commissioning tool's radio work reads from its dialog, read
// afresh at every use (the option boxes stay usable while a run goes on).
struct UncOptions {
  int sync[3] = {0x11, 0x22, 0x33};  // the identity of the lists
  int channels[5] = {0, 0, 0, 0, 0};  // main channel, backups 1..4 (0 = none)
  bool vds = false;                   // all five channels count (else main and backup 1)
  bool filter = false;                // only addresses of the configuration
  bool quickScan = false;
  bool shiftMode = false;
  bool warnShifted = true;
  QString shiftText = QStringLiteral("-2000");
};

// The dialog as the radio work sees it.
class UncToolHost {
 public:
  virtual ~UncToolHost() = default;
  virtual UncOptions options() const = 0;
  virtual ProgressView* progress() = 0;
  // Off while an operation runs (shows and enables Stop), on when it ends.
  virtual void EnableControls(bool enable) = 0;
  // False once Stop was pressed.
  virtual bool stopEnabled() const = 0;
  // Repaints one grid (0..2) or, with -1, all three, whatever the paint flag.
  virtual void repaintGrid(int grid) = 0;
};

// The radio side of the un-commissioning tool: probing one address, acting
// on one device (un-commission with verification, channel shift), the
// double-click on a cell (with the I/O module variant) and the runs over the
// grids. Every exchange goes through the service module's network
// operations, quiet; the command time-out is set per request and back to 0
// after every operation. Runs and double-clicks switch the dialog's controls
// off and on again on every way out.
class UncToolRadio {
 public:
  UncToolRadio(UncToolModel& model, UncToolHost& host) : m_model(model), m_host(host) {}

  bool wizardMode = false;

  // 0 no answer (or stopped), 1 on the default identity, 2 on the identity of
  // the lists. `rememberedChannel` (-1 = none) is asked first and gets the
  // channel last asked; kindCode is the reported code (-1 none),
  // configuredType the design's type compared with in wizard mode (-1 none).
  int ProbeAddress(int familyCode, int address, int& rememberedChannel, bool& tamper,
                   bool& wrongType, int& kindCode, int& configuredType);
  // -1 default identity refused, 0 failed/stopped/not verified, 1
  // un-commissioned and verified, 4 channels shifted. `channel` is where the
  // device answered, -1 when not known.
  int ProcessDevice(int familyCode, int address, int channel);
  // The double-click on the selected cell.
  void DoubleClick();
  // A scan run (true) or an un-commission/shift run (false).
  void Run(bool scan);
  // "UN-COMMISSION CONFIGURED DEVICES": the identity check, then the run.
  void Uncommission();

  // True while a run or a double-click goes on.
  bool busy() const { return m_busy; }
  // With the shift option on, a shift that is no whole number is refused
  // with a warning (true = go on).
  bool CheckShiftValue();
  // The operation caption of an address: "Address: N".
  static QString AddressCaption(int address);

 private:
  struct Probe {
    int result = 0;
    bool tamper = false;
    bool wrongType = false;
    int kindCode = -1;
    int configuredType = -1;
  };
  Probe probe(int familyCode, int address, int& remembered);
  int processDevice(int familyCode, int address, int channel);
  int shiftChannels(int familyCode, int address, const UncOptions& o, int channel);
  void doubleClick();
  void setModuleVariant(int address, int configuredType);
  int configuredTypeAt(int grid, int address) const;
  // The passes of a run; true when no address was taken.
  bool run(bool scan);
  bool takeAddress(bool scan, int grid, int address) const;
  void markAddress(int grid, int address);
  void processAddress(bool scan, int grid, int address, int& remembered);

  UncToolModel& m_model;
  UncToolHost& m_host;
  bool m_busy = false;
};
