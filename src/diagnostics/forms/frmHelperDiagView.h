#pragma once

// --- the DIAGNOSTIC page's records (diagnostics/forms/frmHelperDiagView.cpp, forms library) ---
// A new record (type 0) of the configuration selected in sgCfgs; diagId
// gets its id, -1 on failure ("Database error."), and stays as it was when
// no configuration is selected.
void CreateDiagnosticRecord(int& diagId);
// The records of a configuration into sgDiagnostic, then the selected one shown.
void LoadDiagnostics(int cfgId);
// The notes, log and stored results of a grid row (nothing while a query
// result is open or while it runs already).
void LoadStoredDiagnostic(int row);
