// Reading the state and the slot data of a running network through its
// gateway. The gateway answers a diagnostic request with its network state
// ("[NETSTAT: <hex>]") and the requested values.
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "dongle/frmHelperDiagFrames.h"
#include "dongle/frmHelperNetwork.h"
#include "dongle/frmHelperQueries.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kReplyValues = 32;
constexpr int kStateMissing = -3;
constexpr int kSettleMs = 1000;

// Channels of the configuration the SITE page shows, main channel included.
int configuredChannels() {
  int list = 0;
  if (gSiteRadioSource) list = gSiteRadioSource().backupChannels.trimmed().toInt();
  return ChannelListCount(list);
}

// How long the gateway may take: the configuration's channels plus one
// periods, or TIMFSJ periods on an override channel, which then replaces the
// channel.
struct Listening {
  int channels;
  int wait;
  int channel;
};
Listening listening(int channel, int overrideChannel) {
  const int n = configuredChannels();
  if (overrideChannel > 0) return {n, cfgTIMFSJ, overrideChannel};
  return {n, n + 1, channel};
}

int networkState(const QByteArray& answer) {
  const qsizetype tag = answer.indexOf("[NETSTAT: ");
  int state = kStateMissing;
  if (tag < 0 || !TryHexToInt(answer.mid(tag + 10, 2), &state)) return kStateMissing;
  return state;
}

// The message of a network state that refuses the request; "" when the state
// lets the answer stand.
QString stateMessage(int state) {
  switch (state) {
    case 0x00:
      return QStringLiteral(
          "The network is not running. Retry operation or proceed with manual un-commissioning.");
    case 0x03:
      return QStringLiteral(
          "The network is in pre-commissioning state. Proceed with manual un-commissioning.");
    case 0x0B:
      return QStringLiteral(
          "The network is in scanning state. Proceed with manual un-commissioning.");
    case 0x0D:
      return QStringLiteral("The network is in IDLE state. Proceed with manual un-commissioning.");
    default:
      return QString();
  }
}

// With USBSC: the network's state decides whether the answer stands.
bool checkState(const QByteArray& answer, bool result, QString& errorText) {
  errorText = Translate(QStringLiteral("Network information not available."));
  const int state = networkState(answer);
  if (state == kStateMissing) return false;
  const QString message = stateMessage(state);
  if (!message.isEmpty()) {
    errorText = Translate(message);
    return false;
  }
  return result;
}

// After the user's Stop: leave the dongle in a defined state.
void settleAfterStop(QString& errorText) {
  errorText = Translate(QStringLiteral("Process stopped by user!"));
  SettleAfterStop(cfgUSBSC);
}

// The answer's values against the expected ones (-1 = any value).
bool compareValues(const QByteArray& answer, const int* expected, int expectedCount,
                   unsigned char* out, QString& errorText) {
  const QString decodeError = Translate(QStringLiteral(
      "Error decoding information. Retry operation or proceed with manual un-commissioning."));
  int values[kReplyValues];
  for (int& v : values) v = -1;
  if (!ParseHexReplyBytes(answer, values)) {
    errorText = decodeError;
    return false;
  }
  for (int i = 0; i < expectedCount && i < kReplyValues; ++i) {
    if (out) out[i] = static_cast<unsigned char>(values[i] & 0xFF);
    if (expected[i] != -1 && (values[i] != expected[i] || values[i] == -1)) {
      errorText = decodeError;
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadNetStatus(const int* payload, int payloadCount, const int* expected,
                               int expectedCount, int sync1, int sync2, int sync3, int channel,
                               int address, QString& errorText, int overrideChannel,
                               unsigned char* out, bool keep) {
  const Listening plan = listening(channel, overrideChannel);
  const int n = plan.channels;
  int wait = plan.wait;
  channel = plan.channel;
  if (gUserAbort) return false;
  bool result = false;
  bool leaveDone = false;
  QByteArray answer;
  for (int attempt = 0; attempt < kAttempts && !result && !gUserAbort; ++attempt) {
    RadioRequest request;
    const int index = request.add(
        PayloadFrameText(payload, payloadCount, address, channel, sync1, sync2, sync3, wait));
    gCmdTimeout = (overrideChannel > 0 && !leaveDone) ? wait * 20000 + 5000 : (n + 1) * 20000 + 500;
    result = request.run(QString(), nullptr, errorText);
    gCmdTimeout = 0;
    answer = request.answer(index);
    if (!result && !gUserAbort && overrideChannel > 0 && errorText.toUpper().contains("TIMEOUT")) {
      // Perhaps the dongle still listens on the other network: leave it and
      // ask on the configured channels.
      if (keep) break;
      leaveDone = true;
      if (!NetLeave(errorText)) break;
      wait = n + 1;
      continue;
    }
    if (gUserAbort) {
      settleAfterStop(errorText);
      result = false;
      break;
    }
    if (cfgUSBSC) {
      result = checkState(answer, result, errorText);
      break;
    }
  }
  if (result && cfgUSBSC) result = compareValues(answer, expected, expectedCount, out, errorText);
  Qmx2COM::Wait(kSettleMs);
  return result;
}

bool ReadNetStatus2(const int* payload, int payloadCount, const int* expected,
                                int expectedCount, int sync1, int sync2, int sync3, int channel,
                                int address, QString& errorText, int overrideChannel) {
  const Listening plan = listening(channel, overrideChannel);
  const int n = plan.channels;
  const int wait = plan.wait;
  channel = plan.channel;
  if (gUserAbort) return false;
  RadioRequest request;
  request.pause(cfgDBCRM);
  const int index = request.add(
      PayloadFrameText(payload, payloadCount, address, channel, sync1, sync2, sync3, wait));
  gCmdTimeout = overrideChannel > 0 ? wait * 20000 + 5000 : (n + 1) * 20000 + 500;
  bool result = request.run(QString(), nullptr, errorText);
  gCmdTimeout = 0;
  const QByteArray answer = request.answer(index);
  if (gUserAbort) {
    settleAfterStop(errorText);
    result = false;
  } else if (cfgUSBSC) {
    result = checkState(answer, result, errorText);
    if (result && expectedCount > 0)
      result = compareValues(answer, expected, expectedCount, nullptr, errorText);
  }
  Qmx2COM::Wait(kSettleMs);
  return result;
}
