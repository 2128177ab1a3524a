#pragma once
#include <QStringList>

// What a sounder or sounder-strobe accepts: volume 1..3 and one of the tones
// of its table (2..38 without 12, 34 and 35), and the factory setting.
constexpr int kSounderFactoryVolume = 3;
constexpr int kSounderFactoryTone = 8;

// True when the sounder accepts the volume and the tone.
bool SounderSettingValid(int volume, int tone);
// The tone table, one line per tone offered: the number left-aligned in three
// characters, then the description (frequencies in hertz).
QStringList SounderToneLines();
