#pragma once
#include <QString>

class ProgressView;

// --- node information report (dongle/frmHelperNodeInfo.cpp) ---
// address + 1000 = presence check only (no report).
bool ReadNodeInfo(int type, int s1, int s2, int s3, int channel, int address,
                  const QString& caption, ProgressView* view, QString& errorText,
                  QString& report, int& rssi);
QString NodeInfoReport(int type, const int bankB[128], int rssi);
