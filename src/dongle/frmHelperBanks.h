#pragma once
#include <QString>

class ProgressView;

// --- node memory banks and registers (dongle/frmHelperBanks.cpp) ---
// Images hold 128 values, -1 = not read. Verify mode compares with the
// values the image held on entry.
bool ReadNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                   const QString& caption, ProgressView* view, QString& errorText,
                   int bankA[128], int& rssi, bool verify);
bool WriteNodeBankA(int type, int s1, int s2, int s3, int channel, int address,
                    const QString& caption, ProgressView* view, QString& errorText,
                    const int bankA[128]);
bool ReadNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                     const QString& caption, ProgressView* view, QString& errorText,
                     int bankB[128], int bankC[128], int& rssi, bool verify);
bool WriteNodeBanksBC(int type, int s1, int s2, int s3, int channel, int address,
                      const QString& caption, ProgressView* view, QString& errorText,
                      const int bankB[128], const int bankC[128]);
// Register C2 (the device kind code), or -1.
int ReadNodeBankC2(int type, int s1, int s2, int s3, int channel, int address,
                   const QString& caption, ProgressView* view, QString& errorText);
bool ReadNodeBankC(int type, int s1, int s2, int s3, int channel, int address,
                   const QString& caption, ProgressView* view, QString& errorText, int& volume,
                   int& tone);
// Quiet: no error box; the result is the real one either way.
bool WriteNodeRegister(int value, int type, int s1, int s2, int s3, int channel, int address,
                       const QString& caption, ProgressView* view, QString& errorText,
                       bool quiet);
bool WriteNodeConfigRestart(int type, int s1, int s2, int s3, int channel, int address,
                            const QString& caption, ProgressView* view, QString& errorText,
                            bool quiet, int volume, int tone);
// The sounder's test tone on (stop false) or off.
bool WriteSounderSettings(int address, bool stop);
