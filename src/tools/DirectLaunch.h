#pragma once
#include <QString>

#include "dongle/DongleGlobals.h"
#include "tools/DirectTarget.h"

// What the DEVICE DIRECT COMMAND tab hands the tools it opens: plain values
// worked out from the tab's boxes or the configuration selected on the SITE
// tab, so the rules are tested without a window.

// The radio identity of the selected configuration as its row shows it.
struct CfgRadioIdentity {
  int channel = -1;      // -1 when the channel text is no number 0..17
  int s1 = 0, s2 = 0, s3 = 0;
  bool syncAssigned = false;  // all three bytes 1..255 (a locked configuration)
};
CfgRadioIdentity ReadCfgRadioIdentity(const SiteRadioSelection& selected);

// The link survey tool's fixed set-up: a free measurement (no OK, nothing
// stored) between the two test detectors at addresses 1 and 2 that the
// survey wizard prepares, on the default sync word and the tab's channel.
struct LinkSurveySetup {
  int addressA = -1;  // negative: a free measurement of device 1
  int addressB = 2;
  bool fromConfiguration = false;
  double powerA = -1.0, powerB = -1.0;  // the default transmit level
  int communicationChannel = 0;
  QString title;  // translated "Link quality measurement"
  int s1 = 0x11, s2 = 0x22, s3 = 0x33;
  int surveyChannel = 0;
  bool remainingFlag = false;
  int antenna = 0;
  int typeA = 1, typeB = 1;
};
LinkSurveySetup DirectLinkSurveySetup(int surveyChannel);

// The sensing tool's channels (entry 0 the one listened on, 0xFF = no
// channel), their count and the sync word.
constexpr int kSensingNoChannel = 0xFF;
struct SensingSetup {
  int channels[6] = {kSensingNoChannel, kSensingNoChannel, kSensingNoChannel,
                     kSensingNoChannel, kSensingNoChannel, kSensingNoChannel};
  int count = 0;
  int s1 = 0, s2 = 0, s3 = 0;
  bool valid = true;  // false: the configuration has no sync word (not locked)
};
// The tab's channel and sync word.
SensingSetup TabSensingSetup(const DirectTarget& target);
// The selected configuration's channel, its backup channels unpacked from the
// packed list, and its sync word.
SensingSetup CfgSensingSetup(const SiteRadioSelection& selected);
