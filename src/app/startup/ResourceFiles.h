#pragma once
#include <QString>

// The small resource files read at the end of the settings step: wall
// materials, "gtw.txt", address labels, report logo and footer texts and the
// six phase tables. False (with the message in *error) when a phase table is
// missing or wrong; every other file is optional.
bool ReadResourceFiles(QString* error);

// Each step on its own (tests).
void ReadWallMaterials();
void ReadGatewaySyncWords();
void ReadAddressLabels();
void ReadReportTexts();
bool ReadPhaseTables(QString* error);
