// The double-click on a cell and the runs over the grids of the
// un-commissioning tool.
#include <QCoreApplication>

#include <exception>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "tools/ToolsGlobals.h"
#include "tools/UncToolRadio.h"
#include "dongle/frmHelperBanks.h"

namespace {

// The dialog's controls come back, and the command time-out is 0 again,
// however an operation ends.
class OperationScope {
 public:
  explicit OperationScope(UncToolHost& host) : m_host(host) { m_host.EnableControls(false); }
  ~OperationScope() {
    gCmdTimeout = 0;
    m_host.EnableControls(true);
  }
  OperationScope(const OperationScope&) = delete;
  OperationScope& operator=(const OperationScope&) = delete;

 private:
  UncToolHost& m_host;
};

// Only these three results are written to the model. With another result a run leaves the cell's
// old state in place, so the address can be taken again on the next pass.
bool isStoredResult(int r) {
  return r == kAddrUncommissioned || r == kAddrConfigured || r == kAddrChannelsShifted;
}

void processEvents() { QCoreApplication::processEvents(); }

}  // namespace

// The reference to remembered goes straight through to ProbeAddress, so one variable of the caller
// serves the probe and the ProcessDevice call that may follow it.
UncToolRadio::Probe UncToolRadio::probe(int familyCode, int address, int& remembered) {
  Probe p;
  p.result = ProbeAddress(familyCode, address, remembered, p.tamper, p.wrongType, p.kindCode,
                          p.configuredType);
  return p;
}

void UncToolRadio::DoubleClick() {
  // The operation pumps the event loop, so a second double-click can arrive while the first still
  // works; it is dropped here.
  if (m_busy) return;
  const int grid = m_model.selGrid;
  if (grid < 0 || grid >= kUncGrids || m_model.selCol < 0 || m_model.selRow < 0) return;
  // Cells are numbered row by row: with 20 columns, column 3 of row 2 is address 43. The grid is a
  // full rectangle, so the next check refuses cells past the last address.
  const int address = m_model.selCol + kUncColumns * m_model.selRow;
  if (address >= UncGridAddressCount(grid)) return;
  // This stands before m_busy is set, because its early return would otherwise leave the tool busy
  // for good.
  if (!CheckShiftValue()) return;
  m_busy = true;
  OperationScope scope(m_host);
  try {
    doubleClick();
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
  m_busy = false;
}

void UncToolRadio::doubleClick() {
  const int grid = m_model.selGrid;
  const int address = m_model.selCol + kUncColumns * m_model.selRow;
  const int familyCode = UncFamilyCode(grid);
  gUserAbort = false;
  int remembered = -1;
  const Probe p = probe(familyCode, address, remembered);
  int r = p.result;
  // Returning before the state is stored keeps what the cell showed before the failed probe.
  if (r != kAddrUncommissioned && r != kAddrConfigured) {
    ShowWarning(QStringLiteral("Not possible to retrieve device state!"));
    return;
  }
  // The fresh state is stored and painted before the question below, so the user sees it while
  // deciding.
  m_model.addrState[grid][address] = r;
  m_host.repaintGrid(grid);
  processEvents();
  const UncOptions o = m_host.options();
  if (o.shiftMode && r != kAddrUncommissioned) return;
  // Two cases come in here: a configured device outside shift mode and an un-commissioned one in
  // shift mode. An un-commissioned device outside shift mode goes straight to the variant check.
  if (r == kAddrConfigured || (r == kAddrUncommissioned && o.shiftMode)) {
    if (r == kAddrConfigured &&
        AskYesNo(Translate(QStringLiteral("The device at address:")) + u' ' +
                            QString::number(address) + u' ' +
                            Translate(QStringLiteral(
                                "is configured. Do you want to un-commission it?"))) != mrYes)
      return;
    const int d = ProcessDevice(familyCode, address, remembered);
    // A result of 0 is stored only with quickScan on. Otherwise the state found by the probe stays
    // in the cell.
    if (isStoredResult(d) || (d == 0 && m_host.options().quickScan))
      m_model.addrState[grid][address] = d;
    m_host.repaintGrid(grid);
    if (!o.shiftMode && d != kAddrUncommissioned) {
      ShowWarning(QStringLiteral("Not possible to make device un-commissioned!"));
      return;
    }
    if (o.shiftMode && d != kAddrChannelsShifted) {
      ShowWarning(QStringLiteral("Not possible to shift device channels!"));
      return;
    }
    // After a successful un-commissioning r is kAddrUncommissioned, so the variant check below can
    // follow within the same double-click, using the type data of the first probe.
    r = d;
  }
  // Wizard mode: an I/O module of the other variant than the configuration's.
  if (p.wrongType && r == kAddrUncommissioned && IsIoModuleType(p.configuredType) &&
      p.kindCode != kTypeKindCode[p.configuredType] &&
      (p.kindCode == kTypeKindCode[kTypeIoUnsupervised] ||
       p.kindCode == kTypeKindCode[kTypeIoSupervised]))
    setModuleVariant(address, p.configuredType);
}

void UncToolRadio::setModuleVariant(int address, int configuredType) {
  if (AskYesNo(Translate(QStringLiteral("The module at address:")) + u' ' +
                          QString::number(address) + u' ' +
                          Translate(QStringLiteral("is not set as required by configuration. Do "
                                                   "you want to set it?"))) != mrYes)
    return;
  const int code = kTypeKindCode[configuredType];
  const QString caption = AddressCaption(address);
  QString error;
  // A write that reports success is not taken as proof: the register is read back, and the cell's
  // state changes only when the value equals the code written.
  if (!WriteNodeRegister(code, configuredType, 0x11, 0x22, 0x33, 0, address, caption,
                                    m_host.progress(), error, true)) {
    ShowWarning(QStringLiteral("Not possible to set module!"));
    return;
  }
  const int read = ReadNodeBankC2(configuredType, 0x11, 0x22, 0x33, 0, address, caption,
                                             m_host.progress(), error);
  if (read == -1) {
    ShowWarning(QStringLiteral("Not possible to retrieve device state!"));
    return;
  }
  if (read != code) {
    ShowWarning(QStringLiteral("Not possible to set module!"));
    return;
  }
  // The grid index is fixed at 1 here rather than taken from the selection, and the repaint below
  // uses the same index.
  m_model.addrState[1][address] = kAddrUncommissioned;
  m_model.wrongType[1][address] = false;
  m_host.repaintGrid(1);
}

void UncToolRadio::Uncommission() {
  if (m_busy) return;
  const UncOptions o = m_host.options();
  // Shift mode skips the check altogether, and a sync word other than the default passes without a
  // look at the channels.
  bool allowed = o.shiftMode || !IsDefaultSync(o.sync);
  if (!allowed) {
    allowed = true;
    // With the default sync word each channel in use must be non-zero, five with vds and two
    // without. Channels 3 and 0 without vds are refused.
    for (int i = 0; i < (o.vds ? 5 : 2); ++i) allowed = allowed && o.channels[i] != 0;
  }
  if (!allowed) {
    ShowWarning(
        QStringLiteral("Sync word and channel must be different from the default ones!"));
    return;
  }
  Run(false);
}

void UncToolRadio::Run(bool scan) {
  if (m_busy || !CheckShiftValue()) return;
  m_busy = true;
  // Painting stays off during the run except inside markAddress(), so the grids change only at
  // chosen moments.
  gGridPaintEnabled = false;
  // An exception that leaves run() skips the assignment below, so such a run counts as one that
  // did nothing.
  bool nothingDone = true;
  {
    // The inner block ends this scope before the final repaint. The wait at its end still happens
    // with the controls disabled.
    OperationScope scope(m_host);
    gUserAbort = false;
    try {
      nothingDone = run(scan);
    } catch (const std::exception&) {
      // Whatever ended the run, the window comes back below.
    }
    // The flag must be on again before the repaint below, or the grids would keep their old
    // picture.
    gGridPaintEnabled = true;
    if (nothingDone) Qmx2COM::Wait(500);
  }
  m_model.ClearSelection();
  m_host.repaintGrid(-1);
  processEvents();
  // Cleared last, so that clicks delivered by processEvents() just above are still ignored
  // although the controls are enabled again.
  m_busy = false;
}

bool UncToolRadio::run(bool scan) {
  bool nothingDone = true;
  int remembered = -1;
  bool probed = true;
  // Passes repeat until one takes no address. In a scan, an address whose result was not stored is
  // still kAddrUnknown and is tried again on the next pass.
  while (probed && !gUserAbort) {
    probed = false;
    for (int grid = 0; grid < kUncGrids; ++grid) {
      // When stopEnabled() turns false without an abort, the run ends without a message: the next
      // pass breaks here with probed still false.
      if (gUserAbort || !m_host.stopEnabled()) break;
      m_model.selGrid = grid;
      for (int address = 0; address < UncGridAddressCount(grid); ++address) {
        processEvents();
        if (gUserAbort || !m_host.stopEnabled()) break;
        try {
          if (!takeAddress(scan, grid, address)) continue;
          markAddress(grid, address);
          // Both flags are set before the radio work, so an address that throws still counts as
          // done and still leads to another pass.
          nothingDone = false;
          probed = true;
          processAddress(scan, grid, address, remembered);
        } catch (const std::exception&) {
          // One address that fails does not end the run.
          gGridPaintEnabled = false;
        }
      }
      if (gUserAbort) {
        ShowError(QStringLiteral("Scan stopped by user!"));
        return nothingDone;
      }
    }
    // Shift mode makes a single pass, so an address whose shift failed is not tried again in this
    // run.
    if (m_host.options().shiftMode) break;
  }
  return nothingDone;
}

bool UncToolRadio::takeAddress(bool scan, int grid, int address) const {
  const UncOptions o = m_host.options();
  if (o.filter && !m_model.inConfiguration[grid][address]) return false;
  const int state = m_model.addrState[grid][address];
  if (scan) return state == kAddrUnknown;
  // A run takes only addresses already known to be in the state it changes; unknown ones need a
  // scan first.
  return state == (o.shiftMode ? kAddrUncommissioned : kAddrConfigured);
}

void UncToolRadio::markAddress(int grid, int address) {
  // Painting is on just for two repaints: the first removes the old selection frame, the second
  // shows the new one. With 20 columns, address 47 becomes row 2, column 7.
  gGridPaintEnabled = true;
  m_model.selCol = -1;
  m_model.selRow = -1;
  m_host.repaintGrid(-1);
  m_model.selGrid = grid;
  m_model.selRow = address / kUncColumns;
  m_model.selCol = address % kUncColumns;
  m_host.repaintGrid(grid);
  gGridPaintEnabled = false;
}

void UncToolRadio::processAddress(bool scan, int grid, int address, int& remembered) {
  const int familyCode = UncFamilyCode(grid);
  // The device is probed again even when its state is known, since the stored state may be out of
  // date by now.
  int r = probe(familyCode, address, remembered).result;
  if (!scan) {
    // The shift is for un-commissioned devices only: a device still on the
    // network's identity keeps its frequencies.
    const bool shift = m_host.options().shiftMode;
    if ((!shift && r == kAddrConfigured) || (shift && r == kAddrUncommissioned))
      r = ProcessDevice(familyCode, address, remembered);
  }
  if (isStoredResult(r)) m_model.addrState[grid][address] = r;
}
