#pragma once
#include <QStringList>

#include "design/DesignGlobals.h"

class TfrmReportHelper;

// The two live tables of the continuous diagnostic, LINKS and DEVICES, as
// report tables built from the design model and the diagnostic result
// arrays of the last pass (cells of DiagStatusCells.h, each colour code
// followed by a blank). The main window renders each builder into its tab.

// The registers 1..19 of every slot as the pass received them (-1 none).
using SlotRegisters = int[kMaxDevices][19];

// The LINKS row of the link at display position `position` (from 0).
QStringList RtLinksRow(int position, int link);
// The DEVICES row of design device d (1 .. gDeviceCount - 1).
QStringList RtDevicesRow(int d, const SlotRegisters& registers);

// Each starts the report (InitReport, one page without footer) and adds
// its table.
void BuildRtLinksTable(TfrmReportHelper& rep);
void BuildRtDevicesTable(TfrmReportHelper& rep, const SlotRegisters& registers);
