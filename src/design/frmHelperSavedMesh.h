#pragma once

// --- configuration lock and saved mesh (design/frmHelperSavedMesh.cpp) ---
// Marks the configuration locked and saves the validation model of its
// design (validated just before) as its saved mesh, all in one write; a
// configuration already locked is left as it is.
void LockConfiguration(int cfgId);
// The readers write only the entries named (1..32 and 1..8; 1..2, 1..4 and
// 1..8); without a saved row every output keeps the caller's value.
void LoadGatewaySaved(int deviceId, int cfgId, int& nrChild, int& nodesOnNet,
                      int slotChildren[33], int degrees[9]);
void LoadNodeSaved(int deviceId, int cfgId, int& slot, int& nrParent, int parentSlots[3],
                   int parentDegrees[3], int& nrChild, int childSlots[5], int descendants[9],
                   int& childDegree);
