/*
 * Joins the dongle to a radio network and takes it off again, using its NET-JOIN and NET-LEAVE
 * commands. NetJoin() gathers channels and sync word from its arguments or through
 * siteSelection(), runs one command and reads the joined channel from the answer. Both functions
 * work on the shared queue of gDongle and clear it first, so commands queued earlier are dropped.
 * JoinRunState puts the global time-out and progress memo back once the join has run.
 */
#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/DongleText.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioRequest.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "dongle/frmHelperNetwork.h"

namespace {

constexpr int kLeaveAttempts = 3;
constexpr int kJoinChannelPlaces = 6;
constexpr int kNoChannel = 0xFF;
constexpr int kJoinLogTag = 1240;  // a progress line every 240 polls (6 s)

// Channels and sync word of the configuration selected on the SITE page.
bool siteSelection(int places[kJoinChannelPlaces], int sync[3]) {
  // On false the arrays may be partly filled, so the caller must not use them.
  if (!gSiteRadioSource) return false;
  const SiteRadioSelection selected = gSiteRadioSource();
  bool ok = false;
  places[0] = selected.channel.trimmed().toInt(&ok);
  if (!ok) return false;
  const QString* texts[3] = {&selected.sync1, &selected.sync2, &selected.sync3};
  for (int i = 0; i < 3; ++i) {
    sync[i] = texts[i]->trimmed().toInt(&ok);
    if (!ok) return false;
  }
  const int list = selected.backupChannels.trimmed().toInt(&ok);
  if (!ok) return false;
  int count = 0;
  int channels[5];
  UnpackChannelList(list, count, channels);
  for (int i = 0; i < count && i < 5; ++i) places[i + 1] = channels[i];
  return true;
}

// Restores the command time-out and the progress memo of the queue.
class JoinRunState {
 public:
  // Must be created before gCmdTimeout is changed, since it saves the value found here.
  JoinRunState() : m_timeout(gCmdTimeout) {}
  ~JoinRunState() {
    gCmdTimeout = m_timeout;
    // Reset only if this object set it, so a memo installed by someone else stays.
    if (m_memoSet) gCommandLogMemo = nullptr;
  }
  JoinRunState(const JoinRunState&) = delete;
  JoinRunState& operator=(const JoinRunState&) = delete;
  void useMemo(CommandLogMemo* memo) {
    memo->tag = kJoinLogTag;
    memo->hint = Translate(QStringLiteral("Checking network..."));
    gCommandLogMemo = memo;
    m_memoSet = true;
  }

 private:
  int m_timeout;
  bool m_memoSet = false;
};

}  // namespace

bool NetJoin(int& joinedChannel, QString& errorText, bool quiet, bool diagLog,
                         bool commLog, int ch0, int ch1, int ch2, int ch3, int ch4, int sync1,
                         int sync2, int sync3) {
  const int mode = cfgVDSVER ? 1 : 2;
  const int p1 = cfgVDSVER ? cfgTNJCV : cfgTNJC;
  const int p2 = cfgVDSVER ? cfgTTNJCV : cfgTTNJC;
  int places[kJoinChannelPlaces];
  // The command has six channel places; those not filled below go out as 0xFF.
  for (int& place : places) place = kNoChannel;
  int sync[3] = {sync1, sync2, sync3};
  if (ch0 < 1) {
    if (!siteSelection(places, sync)) {
      errorText = Translate(QStringLiteral("No configuration selected!"));
      return false;
    }
  } else {
    places[0] = ch0;
    places[1] = ch1;
    // Without cfgVDSVER, ch2 to ch4 are ignored and their places stay unused.
    if (cfgVDSVER) {
      places[2] = ch2;
      places[3] = ch3;
      places[4] = ch4;
    }
  }
  if (!gDongle) {
    errorText = Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }

  QByteArray command = "NET-JOIN " + Hex2(mode);
  for (const int byte : sync) command += ' ' + Hex2(byte);
  for (const int place : places) command += ' ' + Hex2(place);
  command += ' ' + Hex2(p1) + ' ' + Hex2(p2);

  Qmx2COM& link = *gDongle;
  link.ClearCommands();
  const int index = link.commands.count;
  link.AddCommand(command, true);
  bool ok = false;
  {
    JoinRunState state;
    // One period of a second more than p1 * p2, plus a second of reserve: 10 and 3 give 32000 ms.
    // The block ends right after the run, which restores the old time-out before the answer is
    // examined.
    gCmdTimeout = (p1 * p2 + 1) * 1000 + 1000;
    CommandLogMemo* memo = diagLog ? gDiagLogMemo : (commLog ? gCommLogMemo : nullptr);
    if (memo) state.useMemo(memo);
    ok = quiet ? link.RunCommands(QString(), nullptr, &errorText)
               : link.RunCommands(QStringLiteral("Checking network..."), gMainProgress, &errorText);
  }
  if (!ok) return false;
  // Set ahead for the two failures below. It remains after success too, so the text means
  // something only when false is returned.
  errorText = Translate(QStringLiteral("Network information not available."));
  const QByteArray answer = link.GetAnswer(index);
  const qsizetype tag = answer.indexOf("Joined on channel: ");
  if (tag < 0) return false;
  int channel = 0;
  // 19 is the length of the tag; two hex digits follow, so 0B is channel 11.
  if (!TryHexToInt(answer.mid(tag + 19, 2), &channel)) return false;
  joinedChannel = channel;
  return true;
}

bool NetLeave(QString& errorText) {
  if (!gDongle) {
    errorText = Translate(QStringLiteral("Dongle is not connected"));
    return false;
  }
  Qmx2COM& link = *gDongle;
  for (int attempt = 0; attempt < kLeaveAttempts; ++attempt) {
    link.ClearCommands();
    QueueDot(link);
    link.AddCommand("NET-LEAVE", true);
    // Clears an earlier Stop before each attempt, so a caller testing gUserAbort afterwards no
    // longer sees it.
    gUserAbort = false;
    const bool ok = link.RunCommands(QString(), nullptr, &errorText);
    link.SetReceivePump(false);
    if (ok) return true;
    if (DonglePortLost()) break;  // nothing reaches a dongle that is gone
  }
  return false;
}
