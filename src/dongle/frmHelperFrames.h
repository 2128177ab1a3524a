#pragma once
#include <QByteArray>
#include <QList>

struct GatewayConfigRecord;  // dongle/RadioFrames.h
struct NodeConfigRecord;  // dongle/RadioFrames.h

// --- radio request frames and replies (dongle/frmHelperFrames.cpp) ---
// Texts are "SEND" and the bytes in hex; FrameCommandText adds "$3" (three
// attempts) while no command time-out is set. A sync text reads "$11:$22:$33".
QByteArray FrameCommandText(int count, const int* frame);
QByteArray SendFrameText(int count, const int* frame);
QByteArray BuildClockReadRequest(int address, int channel1, int channel2,
                                        const QByteArray& sync);
QByteArray BuildClockSetRequest(int year, int month, int day, int hour, int minute,
                                       int second, const int further[6], int address,
                                       int channel1, int channel2, const QByteArray& sync);
QByteArray BuildVersionRequest(int address, int channel1, int channel2,
                                      const QByteArray& sync);
QByteArray BuildStartRequest(int address, int startParameter, int newChannel,
                                    const QByteArray& newSync, int channel1, int channel2,
                                    const QByteArray& sync);
QByteArray BuildAbortRequest(int address);
QByteArray BuildMemoryReadRequest(int memoryAddress, int count, int target, int channel1,
                                         int channel2, const QByteArray& sync);
// "" for more than 239 data bytes (no frame holds them).
QByteArray BuildMemoryWriteRequest(int memoryAddress, int count, int target,
                                          int channel1, int channel2, const QByteArray& sync,
                                          const int* data);
QByteArray BuildSlotEntryRead(int slot, int target, int channel1, int channel2,
                                     const QByteArray& sync);
QByteArray BuildSlotEntryWrite(int slot, const int* data, int target, int channel1,
                                      int channel2, const QByteArray& sync);
// Registers 0-47, 48-95 and 96-127.
QList<QByteArray> BuildBankReadRequests(char bank, int target, int k, int channel1,
                                               int channel2, const QByteArray& sync);
// "" for a count outside 1..53.
QByteArray BuildBankWriteRequest(char bank, int firstRegister, int target, int k,
                                        int channel1, int channel2, const QByteArray& sync,
                                        int count, const int* data);
// A node's record (bank B 0-43), its 44 register values copied to `registers`.
QByteArray BuildConfigRequest(const NodeConfigRecord& record, int address, int k,
                                     int channel1, int channel2, const QByteArray& sync,
                                     int registers[44]);
// The gateway's tables (bank B 0-24 and 25-65), 66 register values.
QList<QByteArray> BuildConfigRequests(const GatewayConfigRecord& record, int address,
                                             int channel1, int channel2,
                                             const QByteArray& sync, int registers[66]);
// A "SEND" answer: false unless it holds "[OK]", the RSSI, the frame length
// (expectedLength -1 = any) and every hex line; `bytes` from `skip` on.
bool ParseFrameReply(int expectedLength, const QByteArray& answer, int skip, int& length,
                            int& rssi, QList<int>& bytes);
QByteArray ReplyField(const QByteArray& text, const QByteArray& key, int count);
QByteArray ReplyLine(const QByteArray& text, int n);
