#pragma once

// --- dongle status and channel shift (dongle/frmHelperDongle.cpp, dongle/ChannelOffset.cpp) ---
// Searches and identifies the dongle; sets gComPort, gDongleStatus, gDongleBanner.
bool ConnectDongle();
// Rewrites gDongleBanner as its shown part and the brand line.
void AddOemInfo();
// Disconnects the dongle; true when it was connected.
bool DongleDisconnected();
// Shifts the channel words (values 0..53) of a 128-value bank A image.
void ComputeChannelOffset(const int* in, int* out, bool& alreadyShifted, int shiftHz);
