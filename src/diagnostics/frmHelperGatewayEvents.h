#pragma once
#include <QByteArray>
#include <QString>

#include "app/frmHelperTime.h"

class ProgressView;
class QDateTime;

// --- gateway event log (diagnostics/frmHelperGatewayEvents.cpp, frmHelperGatewayLog.cpp, frmHelperGatewayLogReport.cpp) ---
// The text of one event; `data` holds the event data bytes (bytes it does
// not hold read as 0), dataLength how many the record gives.
QString DecodeGatewayEvent(int kind, int value, int dataLength, bool useDesign,
                                  bool detail, const QByteArray& data);
// The design device on a slot, "[Device: #n Address: a]"; "???" for none,
// "" without useDesign.
QString SlotDeviceText(int slot, bool useDesign);
// Reads the gateway's event log into `image` (diagnostics/GatewayLog.h)
// through the dongle. True when read to its end, when empty (`empty`) and
// when the user stopped the walk after the header; `started` then holds
// the local time the read began. False with the reason in errorText.
bool ReadGatewayLog(QByteArray& image, QString& errorText, bool& empty, TimeParts& started,
                    ProgressView* view);
// Writes the image as "gtw_log_<date>.txt" in the user folder, dated
// `when`; false (and an empty path) when the image's pointers are out of
// range or the file cannot be written.
bool GatewayLogReport(const QByteArray& image, QString& path, bool useDesign, bool empty,
                      const TimeParts& started, const QDateTime& when);
