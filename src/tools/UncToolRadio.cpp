// Probe and device actions of the un-commissioning tool. The double-click
// and the runs over the grids: UncToolRun.cpp.
#include "tools/UncToolRadio.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "platform/Numbers.h"
#include "dongle/frmHelperBanks.h"
#include "dongle/frmHelperDongle.h"
#include "dongle/frmHelperNodeInfo.h"
#include "dongle/frmHelperNodeOps.h"

namespace {

constexpr int kDefaultSync[3] = {0x11, 0x22, 0x33};
constexpr int kProbeTimeoutMs = 500;
constexpr int kUncommissionTimeoutMs = 7000;
constexpr int kQuiet = 1000;  // address + 1000: the operation shows no box
constexpr int kVerifyWaitSteps = 6;

// The command time-out is 0 again however the operation ends.
struct TimeoutReset {
  ~TimeoutReset() { gCmdTimeout = 0; }
};

int countedChannels(const UncOptions& o) { return o.vds ? 5 : 2; }

}  // namespace

QString UncToolRadio::AddressCaption(int address) {
  return Translate(QStringLiteral("Address:")) + u' ' + QString::number(address);
}

// The text is parsed only in shift mode; otherwise whatever it holds is accepted.
bool UncToolRadio::CheckShiftValue() {
  const UncOptions o = m_host.options();
  int shift = 0;
  if (!o.shiftMode || StrToIntChecked(o.shiftText, &shift)) return true;
  ShowWarning(QStringLiteral("The channel shift must be a whole number of Hz."));
  return false;
}

// The first matching device in the design wins. For any grid but 0 the search takes modules,
// gateway included, and leaves out sensors and indicators.
int UncToolRadio::configuredTypeAt(int grid, int address) const {
  for (int i = 0; i < gDeviceCount && i < kMaxDevices; ++i) {
    if (gDevAddress[i] != address) continue;
    const int type = gDevType[i];
    if (grid == 0 ? IsSensorType(type) : (!IsSensorType(type) && type != kTypeIndicator))
      return type;
  }
  return -1;
}

// Asks on the default identity first, then on the lists' identity, channel by channel until one
// answers. That makes at most 3 requests, or 6 with VdS. The outputs are reset up front, so they
// hold defined values even after an abort.
int UncToolRadio::ProbeAddress(int familyCode, int address, int& rememberedChannel, bool& tamper,
                               bool& wrongType, int& kindCode, int& configuredType) {
  TimeoutReset reset;
  tamper = false;
  wrongType = false;
  kindCode = -1;
  configuredType = -1;
  const UncOptions o = m_host.options();
  int slots[5];
  // A copy is rotated, so the main and backup order in the options stays as it is.
  for (int i = 0; i < 5; ++i) slots[i] = o.channels[i];
  if (rememberedChannel != -1) RotateChannels(rememberedChannel, o.vds, slots);
  gCmdTimeout = kProbeTimeoutMs;
  // Stays 0 when the default identity answers or no channel is set; otherwise it ends as the last
  // channel asked, even if nobody answered there.
  rememberedChannel = 0;

  const int grid = UncGridOfFamilyCode(familyCode);
  bool compare = false;
  if (wizardMode && grid < 2) {
    configuredType = configuredTypeAt(grid, address);
    // Neither -1 (nothing configured) nor the gateway's type 0 is compared.
    compare = configuredType > 0;
  }

  const int radio = UncRadioAddress(familyCode, address);
  const QString caption = AddressCaption(address);
  QString error;
  bool flag = false;
  int result = 0;
  kindCode = SendRawSequence(familyCode, kDefaultSync[0], kDefaultSync[1],
                                        kDefaultSync[2], 0, radio, caption, m_host.progress(),
                                        error, true, flag);
  if (kindCode >= 0) result = 1;
  // An abort counts as no answer even if a reply came in, and the model's marks keep their values.
  if (gUserAbort) return 0;
  for (int i = 0; result == 0 && i < countedChannels(o); ++i) {
    if (slots[i] == 0) continue;
    rememberedChannel = slots[i];
    kindCode = SendRawSequence(familyCode, o.sync[0], o.sync[1], o.sync[2], slots[i],
                                          radio, caption, m_host.progress(), error, true, flag);
    if (kindCode >= 0) result = 2;
  }
  // The flag counts only together with an answer.
  tamper = result != 0 && flag;
  // Without an answer, or outside wizard mode, the earlier marks of the address stay.
  if (compare && kindCode >= 0) {
    wrongType = kindCode != kTypeKindCode[configuredType];
    m_model.wrongType[grid][address] = wrongType;
    m_model.tamper[grid][address] = tamper;
  }
  return result;
}

int UncToolRadio::ProcessDevice(int familyCode, int address, int channel) {
  TimeoutReset reset;
  return processDevice(familyCode, address, channel);
}

// Un-commissions on the lists' identity, restarts the device, then looks for it on the default
// identity. Only that last answer gives 1. Shift mode branches off to shiftChannels before any of
// this.
int UncToolRadio::processDevice(int familyCode, int address, int channel) {
  const UncOptions o = m_host.options();
  // With -1 the main channel is tried first and the backups follow below; a given channel is the
  // only one tried.
  int working = channel != -1 ? channel : o.channels[0];
  // Default sync word and channel 0 together are the identity of a device already un-commissioned,
  // so this is refused before anything is sent.
  if (!o.shiftMode && IsDefaultSync(o.sync) && working == 0) {
    ShowWarning(QStringLiteral("Invalid sync word and channel!"));
    return -1;
  }
  if (o.shiftMode) return shiftChannels(familyCode, address, o, working);

  const QString caption = AddressCaption(address);
  ProgressView* view = m_host.progress();
  QString error;
  gCmdTimeout = kUncommissionTimeoutMs;
  bool done = false;
  if (working != 0)
    done = UncommissionNode(familyCode, o.sync[0], o.sync[1], o.sync[2], working,
                                       address + kQuiet, caption, view, error);
  if (channel == -1) {
    // Starts at 1 because the main channel has had its turn. Once a request succeeds the loop
    // stops, leaving in working the channel that the restart needs.
    for (int b = 1; b < countedChannels(o) && b < 5 && !done; ++b) {
      if (o.channels[b] == 0) continue;
      working = o.channels[b];
      done = UncommissionNode(familyCode, o.sync[0], o.sync[1], o.sync[2], working,
                                         address + kQuiet, caption, view, error);
    }
  }
  if (!done || gUserAbort) return 0;
  gCmdTimeout = 0;
  // The restart still goes to the lists' identity; the default one is used only for the check
  // after the wait.
  if (!RestartNodeConfig(familyCode, o.sync[0], o.sync[1], o.sync[2], working,
                                    address + kQuiet, caption, view, error) ||
      gUserAbort)
    return 0;
  // Quick scan: no wait and no check; the next pass finds the device.
  if (m_host.options().quickScan) return 0;

  ProgressStart(QStringLiteral("Waiting..."), view);
  // Both ends count, so there are seven waits, with progress at 0, 16, 33, 50, 66, 83 and 100. An
  // abort is noticed between waits, not during one.
  for (int step = 0; step <= kVerifyWaitSteps; ++step) {
    if (gUserAbort) {
      ProgressEnd(view);
      return 0;
    }
    ProgressSet(step * 100 / kVerifyWaitSteps, view);
    Qmx2COM::Wait(1000);
  }
  ProgressEnd(view);
  gCmdTimeout = kProbeTimeoutMs;
  QString report;
  int rssi = 0;
  return ReadNodeInfo(familyCode, kDefaultSync[0], kDefaultSync[1], kDefaultSync[2], 0,
                                 address + kQuiet, caption, view, error, report, rssi)
             ? 1
             : 0;
}

// Reads the device's bank, computes the shifted copy, writes it and reads the bank again. Success
// needs every step, so 0 can also mean that the write went through but the final read failed.
int UncToolRadio::shiftChannels(int familyCode, int address, const UncOptions& o, int channel) {
  if (gUserAbort) return 0;
  gCmdTimeout = 0;
  int shift = 0;
  // Text that is no whole number ends here, before any radio traffic.
  if (!StrToIntChecked(o.shiftText, &shift)) return 0;
  const QString caption = AddressCaption(address);
  ProgressView* view = m_host.progress();
  QString error;
  int image[128];
  int rssi = 0;
  if (!ReadNodeBankA(familyCode, o.sync[0], o.sync[1], o.sync[2], channel, address,
                                caption, view, error, image, rssi, false))
    return 0;
  int shifted[128];
  bool already = false;
  ComputeChannelOffset(image, shifted, already, shift);
  // Declining leaves the device unwritten but still reports it as shifted, which it is. With the
  // warning off, the shift is written again without asking.
  if (already && o.warnShifted &&
      AskYesNo(
          QStringLiteral("The device channels freq are already shifted. Apply shift ?")) != mrYes)
    return kAddrChannelsShifted;
  if (!WriteNodeBankA(familyCode, o.sync[0], o.sync[1], o.sync[2], channel, address,
                                 caption, view, error, shifted))
    return 0;
  // The pause must stay between the write and the read that confirms it.
  Qmx2COM::Wait(cfgDELBWRE);
  // The final read, unlike the first, passes true and starts with the values just written in
  // image.
  for (int i = 0; i < 128; ++i) image[i] = shifted[i];
  return ReadNodeBankA(familyCode, o.sync[0], o.sync[1], o.sync[2], channel, address,
                                  caption, view, error, image, rssi, true)
             ? kAddrChannelsShifted
             : 0;
}
