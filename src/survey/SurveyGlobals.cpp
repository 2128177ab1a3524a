/*
 * Defaults the sample source to Qt's global generator, giving 0 for non-positive bounds.
 */
#include "survey/SurveyGlobals.h"

#include <QRandomGenerator>

namespace {

int systemRandom(int bound) { return bound > 0 ? QRandomGenerator::global()->bounded(bound) : 0; }

}  // namespace

SurveyRandom gSurveyRandom = systemRandom;

void resetSurveyGlobals() { gSurveyRandom = systemRandom; }
