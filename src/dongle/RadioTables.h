#pragma once
#include <QByteArray>
#include <QString>

// The radio's shared tables: 18 channels in the 868 MHz band with their
// nominal frequencies and the frequency words a device stores for them, the
// three-byte sync word that identifies a network, and the 36 transmit power
// levels.

constexpr int kRadioChannels = 18;
// Nominal channel frequencies in MHz, channels 0..17.
extern const double kChannelMHz[kRadioChannels];
// The frequency words (f = word x 32 MHz / 2^19) of channels 0..17.
extern const int kNominalChannelWords[kRadioChannels];
// Bytes of one channel register image: three per channel, most significant first.
constexpr int kChannelImageBytes = 3 * kRadioChannels;

// The channel's frequency in the shortest decimal form, with the decimal
// separator of the user's number format ("865.125").
QString ChannelFrequencyText(int channel);

// The sync word of devices that are not commissioned (on channel 0).
constexpr int kDefaultSync1 = 0x11;
constexpr int kDefaultSync2 = 0x22;
constexpr int kDefaultSync3 = 0x33;
// "$11:$22:$33".
QByteArray SyncWordText(int sync1, int sync2, int sync3);
// The three bytes from characters 2-3, 6-7 and 10-11 of a sync-word text;
// false (and the default sync word) when a pair holds no hexadecimal number.
bool ParseSyncWordText(const QByteArray& text, int* sync1, int* sync2, int* sync3);

// Transmit power levels 0..35; -1 stands for the default level 32.
constexpr int kPowerLevels = 36;
constexpr int kDefaultPowerLevel = 32;
// The label ("14.60") of a power index, and its dBm value in *dbm. An index
// above 35, or below -1, gives an empty label and leaves *dbm alone.
QString getPowerLevel(int index, double* dbm);
