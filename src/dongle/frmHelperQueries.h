/*
 * Declares the queries to nodes and gateways, which return true on success and hand their data
 * back through reference or array parameters. MakeSyncWord is pure arithmetic and needs no radio.
 */
#pragma once
#include <QString>

// A forward declaration is enough because only pointers to it are passed here.
class ProgressView;

// --- node and gateway queries (dongle/frmHelperQueries.cpp, dongle/frmHelperNetStatus.cpp) ---
bool ReadNodeSyncWord(const QString& caption, ProgressView* view, int& sync1, int& sync2,
                      int& sync3);
// The caller must supply room for four ints, as the compiler does not enforce the array size of a
// parameter. The array is written only on success.
bool ReadGatewaySerial(const QString& caption, ProgressView* view, int address, int serial[4],
                       QString& errorText);
// Four zeros select the default sync word.
void MakeSyncWord(int s0, int s1, int s2, int s3, int& sync1, int& sync2, int& sync3);
bool ReadDeviceInfo(const QString& caption, ProgressView* view, int address, int& info,
                    QString& errorText);
// The brand code the gateway keeps in its information bank.
bool ReadGatewayBrandCode(const QString& caption, ProgressView* view, int address, int& code,
                          QString& errorText);
// The version is the first data byte of a separate version request, not a register of bank C.
bool ReadGatewayVersion(const QString& caption, ProgressView* view, int address, int& version,
                        QString& errorText);
// On success errorText holds the time that was set.
bool SetGatewayTime(const QString& caption, ProgressView* view, int address, QString& errorText);
bool ReadNetStatus(const int* payload, int payloadCount, const int* expected, int expectedCount,
                   int sync1, int sync2, int sync3, int channel, int address,
                   QString& errorText, int overrideChannel, unsigned char* out, bool keep);
bool ReadNetStatus2(const int* payload, int payloadCount, const int* expected,
                    int expectedCount, int sync1, int sync2, int sync3, int channel,
                    int address, QString& errorText, int overrideChannel);
