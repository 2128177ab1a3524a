#pragma once
#include <QString>

class ProgressView;

// --- un-commission, restart, raw requests (dongle/frmHelperNodeOps.cpp) ---
// address + 1000 = quiet (no error box); restart: + 10000 = pause 1 s first.
bool UncommissionNode(int type, int s1, int s2, int s3, int channel, int address,
                      const QString& caption, ProgressView* view, QString& errorText);
bool RestartNodeConfig(int type, int s1, int s2, int s3, int channel, int address,
                       const QString& caption, ProgressView* view, QString& errorText);
// True only when the register's value was read ("Value: <n>" in valueText).
bool SendRawFrame(int type, int s1, int s2, int s3, int channel, int address,
                  const QString& caption, ProgressView* view, QString& errorText,
                  QString& valueText, int reg);
bool SendRawFrameReply(int type, int s1, int s2, int s3, int channel, int address,
                       const QString& caption, ProgressView* view, QString& errorText,
                       QString& replyText, const int* payload, int payloadCount);
// Register 20h (0..255), or -1; `flag` = bit 7 of register 01h.
int SendRawSequence(int type, int s1, int s2, int s3, int channel, int address,
                    const QString& caption, ProgressView* view, QString& errorText, bool quiet,
                    bool& flag);
