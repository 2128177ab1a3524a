#pragma once
#include <QString>

struct DeviceRegisterSet;  // diagnostics/NetworkTable.h

// --- stored diagnostics (diagnostics/frmHelperDiagStatements.cpp) ---
// The writes warn "No project database open!" without a project; the two
// deletes ask first and return whether they deleted. A failing statement
// rolls back and raises.
void AddDiagnosticDeviceReg(int diagId, int slot, const DeviceRegisterSet& set);
void UpdateDiagnosticNotes(int diagId, const QString& notes);
void SetDiagnosticType(int diagId, int type);
void SetDiagnosticLog(int diagId, const QString& log);
bool DeleteDiagnostic(int diagId);
bool DeleteAllDiagnostics(int cfgId);
// A slot's stored registers (the last row wins); slot 0 fills the 46-value
// gateway run and leaves `set` at -1. False when no row was read.
bool LoadDiagnosticDeviceReg(int diagId, int slot, int gatewayRun[46], DeviceRegisterSet& set);
// Whether the gateway of this sync word (hex texts) may receive the
// diagnostic mark: not the default word, no zero byte, listed in "gtw.txt"
// (memgw) when that lists any, and no earlier type-1 record of the word
// (then `found` is set; it is never cleared here).
bool FindTypeOneDiagnostic(const QString& sync1, const QString& sync2, const QString& sync3,
                           bool& found);
// A stored diagnostic back into the result arrays (reset first), as if
// just measured against configuration cfgId's saved mesh.
void ReplayStoredDiagnostic(int cfgId, int diagId);
