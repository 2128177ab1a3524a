#pragma once
#include <QByteArray>

// --- diagnostic request frames (dongle/frmHelperDiagFrames.cpp) ---
// "SEND" of 01h, channel twice, the sync word, wait, count + 3, 11h,
// address and the payload.
QByteArray PayloadFrameText(const int* payload, int count, int address, int channel,
                                   int sync1, int sync2, int sync3, int wait);
// The groups of the answer's "0X00" hex line (its count first) into values.
bool ParseHexReplyBytes(const QByteArray& answer, int values[32]);
// The diagnostic request (registers 14h, [45h,] 25h and 40h) and the event
// log request (46h) to the gateway; a cycle count below 1 is sent as 0.
QByteArray DiagnosticRequestText(int gatewayAddress, int channel, int sync1, int sync2,
                                        int sync3, int cycles, bool withoutLogSummary);
QByteArray GatewayLogRequestText(int gatewayAddress, int channel, int sync1, int sync2,
                                        int sync3, int cycles);
