/*
 * Holds the decisions behind the configuration editor as functions without a window. Tags and
 * power words are packed integers that are taken apart or put together here. The checks come in
 * two strengths: CfgEditorRefusal gives one reason to stop, while CfgEditorWarnings collects all
 * that applies into one text. Area scans and use by other areas are reached only through the two
 * callbacks, so no project data is read directly.
 */
#include "editor/CfgEditorRules.h"

#include "app/frmHelperU.h"
#include "app/frmHelperRadioValues.h"
#include "app/frmHelperChannelList.h"
#include "platform/TextFile.h"
#include "project/frmHelperChannelLists.h"

namespace {

constexpr int kMaxBackups = 5;

// Starts with a line break, so the lines can be appended directly to a heading.
QString channelLine(int position, int channel) {
  return kCrLf + QStringLiteral(" ") + Translate(QStringLiteral("Channel")) + QStringLiteral(": #") +
         QString::number(position) + QStringLiteral(" [") + QString::number(channel) +
         QStringLiteral("]");
}

// One line per channel that fails the test: the main channel as #1, backup k
// as #k+1.
QString failingLines(int mainChannel, const int backups[], int count,
                     const std::function<bool(int)>& ok) {
  QString lines;
  if (!ok(mainChannel)) lines += channelLine(1, mainChannel);
  for (int k = 0; k < count; ++k)
    if (!ok(backups[k])) lines += channelLine(k + 2, backups[k]);
  return lines;
}

void appendParagraph(QString& text, const QString& paragraph) {
  if (!text.isEmpty()) text += kBlankLine;
  text += paragraph;
}

}  // namespace

// Splits the tag by decimal digits. In the five-channel layout 203040506 gives main 2 and backups
// 3, 4, 5, 6; in the normal layout 1107 gives main 11 and backup 7.
ChannelPair DecodePairTag(int tag, bool vdsLayout) {
  ChannelPair pair;
  if (vdsLayout) {
    pair.main = tag / 100000000;
    pair.backups[0] = (tag % 100000000) / 1000000;
    const int rest = tag % 1000000;
    pair.backups[1] = rest / 10000;
    pair.backups[2] = (rest % 10000) / 100;
    pair.backups[3] = rest % 100;
    pair.backupCount = 4;
  } else {
    pair.main = tag / 100;
    pair.backups[0] = tag % 100;
    pair.backupCount = 1;
  }
  return pair;
}

// A packed list is recognised by its negative number; the channel must also be set for it to
// count.
bool UseVdsLayout(bool vdsSetting, int channel, int backup) {
  return vdsSetting || (backup < 0 && channel > 0);
}

QString SyncItemText(int value) {
  if (value <= 0) return QString();
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int SuperframeOf(int powerWord) { return QualityClass(powerWord); }
int PowerIndexOf(int powerWord) { return powerWord & 0x3F; }
// Superframe 2 with index 32 gives 160. The index is cut to six bits but the superframe is not, so
// it must be 0 to 3 to stay within bits 7-6.
int MakePowerWord(int superframe, int powerIndex) {
  return superframe * 64 + (powerIndex & 0x3F);
}

// Returns at the first failure, so the user sees one reason at a time. A backup text that parses
// to 0 is refused, and the name must hold more than spaces.
QString CfgEditorRefusal(const CfgEditorEntry& entry) {
  for (int position : entry.syncPositions)
    if (position < 0) return QStringLiteral("Invalid Sync word!");
  if (entry.name.trimmed().isEmpty()) return QStringLiteral("Invalid name!");
  if (ParseChannelList(entry.backupText) == 0)
    return QStringLiteral("Invalid channels value!");
  return QString();
}

// With main 5 and backups 7, 9, 7 the five-channel layout reports a repeat, while the normal
// layout compares only the first backup with the main channel and does not.
bool ChannelsRepeat(int mainChannel, const int backups[], int count, bool vdsLayout) {
  if (!vdsLayout) return count > 0 && backups[0] == mainChannel;
  for (int j = 0; j < count; ++j) {
    if (backups[j] == mainChannel) return true;
    for (int i = 0; i < count; ++i)
      if (i != j && backups[i] == backups[j]) return true;
  }
  return false;
}

QString CfgEditorWarnings(int mainChannel, int backupList, bool vdsLayout,
                          const std::function<bool(int)>& scanOk,
                          const std::function<bool(int)>& useOk) {
  int backups[kMaxBackups] = {0, 0, 0, 0, 0};
  int count = 0;
  UnpackChannelList(backupList, count, backups);
  // The normal layout tests at most one backup, even if the list holds more. The qMin also covers
  // an empty list, where only the main channel is tested.
  const int checked = vdsLayout ? count : qMin(count, 1);
  QString text;
  const QString scans = failingLines(mainChannel, backups, checked, scanOk);
  if (!scans.isEmpty())
    text = Translate(QStringLiteral(
               "There are some RF energy scans in which the specified channel")) +
           scans + kCrLf +
           Translate(QStringLiteral("has marginal or unsuitable values."));
  const QString used = failingLines(mainChannel, backups, checked, useOk);
  if (!used.isEmpty())
    appendParagraph(text,
                    Translate(QStringLiteral("The selected channel is already used in another area.")) +
                        used);
  // Gets the full count rather than the reduced one, because ChannelsRepeat applies the layout
  // rule itself.
  if (ChannelsRepeat(mainChannel, backups, count, vdsLayout))
    appendParagraph(text, Translate(QStringLiteral("Channels should be different.")));
  return text;
}
