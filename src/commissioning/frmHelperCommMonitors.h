#pragma once
#include <QByteArray>
#include <QString>

// --- commissioning line monitors (commissioning/frmHelperCommMonitors.cpp) ---
// A captured frame line into a message (translated) and a progress code;
// false when the line gives no message. Pre-commissioning codes: 0 done,
// s slot s configured, -s the gateway configures slot s, -99 a warning.
// Commissioning codes: 0 done, s the device of slot s sends data, -1 news.
bool PreCommissioningMonitor(const QByteArray& line, QString& text, int& code);
bool CommissioningMonitor(const QByteArray& line, QString& text, int& code);
// The node numbers 0..49 of a run of node records, each + " ", in
// increasing order: "" when a record's flags byte has bit 7 set, "?" for a
// record that is not hexadecimal.
QByteArray NodeListText(const QByteArray& records, int& count);
// The first two design parents (slot and power index) of the device of a slot.
bool ParentsOfSlot(int slot, int& count, int& firstSlot, int& secondSlot,
                          int& firstPower, int& secondPower);
// Records a reported level on the design link from the father slot to the
// child slot (gSlotState, gSlotValue); false when the design has no such link.
bool RecordLinkLevel(int raw, int qualityClass, int power, int childSlot,
                            int fatherSlot);
