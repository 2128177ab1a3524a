#pragma once

// --- packed channel lists (app/ChannelList.cpp) ---
// Channels a configuration uses, its main channel included (1..6).
int ChannelListCount(int list);
// The channel of phase 0..17 (0 = none) from the phase tables.
int PhaseField(int phase, int mainChannel, int list);
void UnpackChannelList(int list, int& count, int channels[5]);
