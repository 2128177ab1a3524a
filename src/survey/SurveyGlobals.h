#pragma once
#include <functional>

// Program-wide state of the area survey. resetSurveyGlobals() restores what a
// fresh process has (ResetAllGlobals calls it in tests).

// The source of the simulated samples of an energy scan at the "***test"
// location: an integer from 0 to bound - 1. Tests replace it to get known
// samples.
using SurveyRandom = std::function<int(int bound)>;
extern SurveyRandom gSurveyRandom;

void resetSurveyGlobals();
