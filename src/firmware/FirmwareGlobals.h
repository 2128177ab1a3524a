#pragma once
#include <functional>
#include <memory>

class BslBackend;

// Program-wide state of the dongle firmware upgrade.

// Makes the loader backend that each new FUDO drives; the program's is
// CreateBuiltInBslBackend, tests install a scripted one. A factory that
// gives nullptr leaves the engine not ready (error 1).
using BslBackendFactory = std::function<std::unique_ptr<BslBackend>()>;
extern BslBackendFactory gBslBackendFactory;

void resetFirmwareGlobals();
