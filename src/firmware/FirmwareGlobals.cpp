#include "firmware/FirmwareGlobals.h"

#include "firmware/BslBackend.h"

BslBackendFactory gBslBackendFactory = CreateBuiltInBslBackend;

void resetFirmwareGlobals() { gBslBackendFactory = CreateBuiltInBslBackend; }
