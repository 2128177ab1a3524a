#pragma once
#include <QByteArray>
#include <QString>

#include "tools/DirectTarget.h"
#include "tools/InfoSegment.h"

class ProgressView;

// The info-segment editor's radio exchanges with the device named on the
// DEVICE DIRECT COMMAND tab (DirectTarget): one segment read in three parts
// (48, 48 and 32 bytes), one segment written in the same three parts, and
// the device's restart. The segment transfers go without wake-up; on channel
// 0 they use the default sync word, while the restart always carries the
// tab's sync bytes. Each runs the dongle queue once and stops the receive
// pump after.

// The restart command line: "NODE-WCFG-RESTART s1 s2 s3 ch k addr 08".
QByteArray InfoSegmentRestartLine(const DirectTarget& target);

// Reads segment 0..3; the 128 values only when all three parts arrived
// whole ("Wrong data" otherwise), nothing of them on any failure.
bool ReadInfoSegment(const DirectTarget& target, int segment, ProgressView* view,
                     int values[InfoSegment::kSegmentBytes], QString& errorText);
bool WriteInfoSegment(const DirectTarget& target, int segment,
                      const int values[InfoSegment::kSegmentBytes], ProgressView* view,
                      QString& errorText);
bool RestartInfoSegmentDevice(const DirectTarget& target, ProgressView* view,
                              QString& errorText);

// True while another radio operation of the program holds the dongle link:
// a queue run waits for an answer, a capture listens, a diagnostic or the
// remote control runs.
bool DongleLinkBusy();
