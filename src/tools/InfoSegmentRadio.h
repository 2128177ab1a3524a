#pragma once
#include <QByteArray>
#include <QString>

#include "tools/InfoSegment.h"

class ProgressView;

// The info-segment editor's radio exchanges with the device named on the
// DEVICE DIRECT COMMAND tab: one segment read in three parts (48, 48 and 32
// bytes), one segment written in the same three parts, and the device's
// restart. The segment transfers go without wake-up; on channel 0 they use
// the default sync word, while the restart always carries the tab's sync
// bytes. Each runs the dongle queue once and stops the receive pump after.
struct InfoSegmentTarget {
  int sync[3] = {0x11, 0x22, 0x33};
  int channel = 0;
  int loopAddress = 0;
  int type = 0;  // device type: 0 module, 1 sensor, 8 remote indicator
};

// The tab's boxes as texts: the sync bytes in hexadecimal, channel and loop
// address in decimal, the device-type item index (0 Module, 1 Sensor, 2 the
// remote indicator). False when a value is no number or does not fit a byte.
bool InfoSegmentTargetFromTab(const QString& sync1, const QString& sync2, const QString& sync3,
                              const QString& channel, const QString& loopAddress, int typeIndex,
                              InfoSegmentTarget* target);

// The restart command line: "NODE-WCFG-RESTART s1 s2 s3 ch k addr 08".
QByteArray InfoSegmentRestartLine(const InfoSegmentTarget& target);

// Reads segment 0..3; the 128 values only when all three parts arrived
// whole ("Wrong data" otherwise), nothing of them on any failure.
bool ReadInfoSegment(const InfoSegmentTarget& target, int segment, ProgressView* view,
                     int values[InfoSegment::kSegmentBytes], QString& errorText);
bool WriteInfoSegment(const InfoSegmentTarget& target, int segment,
                      const int values[InfoSegment::kSegmentBytes], ProgressView* view,
                      QString& errorText);
bool RestartInfoSegmentDevice(const InfoSegmentTarget& target, ProgressView* view,
                              QString& errorText);

// True while another radio operation of the program holds the dongle link:
// a queue run waits for an answer, a capture listens, a diagnostic or the
// remote control runs.
bool DongleLinkBusy();
