#pragma once
#include <QString>

#include <functional>

// The decisions of the configuration editor that need no window: the typical
// channel pairs, the layout, the sync-word items, the power word, and the
// checks and warnings of its OK button.

// The typical channel sets of the pair buttons, encoded in the buttons' Tag:
// main x 100 + backup in the normal layout, main x 10^8 + four backups of
// two digits each in the five-channel (VdS) layout.
struct ChannelPair {
  int main = 0;
  int backups[4] = {0, 0, 0, 0};
  int backupCount = 1;
};
ChannelPair DecodePairTag(int tag, bool vdsLayout);

// The five-channel layout: the VdS setting, or a configuration stored with a
// packed list of backup channels.
bool UseVdsLayout(bool vdsSetting, int channel, int backup);

// Item i of a sync-byte list: "" for 0 (not assigned), else two upper-case
// hexadecimal digits.
QString SyncItemText(int value);

// Superframe type in bits 7-6 and the default power index in bits 5-0.
int SuperframeOf(int powerWord);
int PowerIndexOf(int powerWord);
int MakePowerWord(int superframe, int powerIndex);

// Why OK is refused ("" when it is not), checked in this order.
struct CfgEditorEntry {
  int syncPositions[3] = {-1, -1, -1};  // -1: the list has no selection
  QString name;                         // as typed
  QString backupText;
  int mainChannel = 0;
  bool vdsLayout = false;
};
QString CfgEditorRefusal(const CfgEditorEntry& entry);

// The warnings about the chosen channels, asked about before they are
// accepted: RF energy scans of the area rate a channel poor or marginal
// (scanOk false), a locked configuration of another area uses it (useOk
// false), a channel is repeated. "" when there is nothing to warn about.
// Only the first backup channel counts in the normal layout.
QString CfgEditorWarnings(int mainChannel, int backupList, bool vdsLayout,
                          const std::function<bool(int channel)>& scanOk,
                          const std::function<bool(int channel)>& useOk);

// A channel repeats: in the normal layout the backup equals the main
// channel; in the five-channel layout a backup equals the main channel or
// another backup.
bool ChannelsRepeat(int mainChannel, const int backups[], int count, bool vdsLayout);
