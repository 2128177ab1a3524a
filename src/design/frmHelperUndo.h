#pragma once

// --- design undo (design/frmHelperUndo.cpp) ---
// One level: the snapshot lives in the *_undo tables of the project file.
void SaveUndo(int cfgId);
void Undo(int cfgId);
