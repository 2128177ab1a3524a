#pragma once

// --- design model: load and lookups (design/frmHelperDesign.cpp) ---
// The design edits below work on configuration cfgId, the one selected in
// sgCfgs (column 8) whose design is loaded; kNoId or no open project: they
// do nothing. Each writes the database in one transaction that touches the
// configuration, marks the project modified and reloads the model; a
// refused edit shows its warning and writes nothing.
void LoadDesign(int cfgId);
int DeviceIndexById(int id);    // -1 none
int DeviceSlotById(int id);     // -9999 none
int DeviceIndexBySlot(int slot);  // -1 none
// kind 0: sensors (types 1, 2, 3, 7), 1: the rest; address 160 and above
// names an R. Indicator at address - 160.
int DeviceSlotByLoopAddress(int address, int kind);
