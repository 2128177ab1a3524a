#pragma once

class ImageList;

// The 24 x 24 status icons of a device's diagnostic information box on the
// floor plan. Entry 0 is "no information" (empty); entry value + 1 shows a
// value: configuration check 0 agrees / 1 differs; alarm (reed) 0 quiet /
// 3 active; battery 0 good / 4 low; status bit 7 0 clear / 1 set. White is
// transparent.
namespace DiagIcons {

void addConfigurationCheck(ImageList& list);
void addAlarm(ImageList& list);
void addBattery(ImageList& list);
void addStatusBit(ImageList& list);

}  // namespace DiagIcons
