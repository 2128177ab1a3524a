#pragma once
#include <QString>

// --- mesh validation (design/frmHelperMeshValidation.cpp) ---
// The whole check of the loaded design: true = a valid mesh, its slots
// numbered and the validation model complete. Lock mode (generator false)
// explains a refusal in a warning; generator mode is silent and, on
// success, writes the new slots into gDevSlot.
bool CheckMasters(bool generatorMode);
bool ValidateMesh(QString& reason, bool generatorMode);
