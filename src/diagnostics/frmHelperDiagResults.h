#pragma once

// --- diagnostic result arrays (diagnostics/frmHelperDiagResults.cpp) ---
// One device's reported registers against the design and the mesh saved
// for configuration cfgId (kNoId: nothing is compared): its per-device
// results (editor/map/MapGlobals.h) and the links it reports. The gateway
// (device 0) reads only the gateway block and sets its child links.
void ApplyDeviceDiagnostic(int cfgId, int device, const int registers1to19[19],
                           const int gatewayBlock[46], const int register64[17],
                           const int register36[4], const int registers30to35[6]);
