#pragma once
#include <QString>

// --- packed channel lists: texts and tests (project/frmHelperChannelLists.cpp) ---
// Backup channel k-1 of the list for k in 2..6; fallback for any other k.
int ChannelListItem(int fallback, int list, int k);
bool ChannelListHas(int channel, int list);
// "3;4;5;6" -> -201859, "5" -> 5; 0 for an empty or invalid text.
int ParseChannelList(const QString& text);
QString ChannelListText(int list);
QString JoinNumbers(const int values[], int count);
