#pragma once
#include <QString>

// --- wall materials and environments (design/frmHelperWalls.cpp) ---
// Default attenuation (dB) and translated name of a wall type: 1000 + k is
// built-in row k; below 1000 a line of lstWalls (built-in row when empty).
void FillWallMaterials(int type, int& attenuation, QString& name);
// Coefficient and translated name of an environment; an unknown index leaves
// the coefficient and gives an empty name.
void FillEnvironments(int index, int& coefficient, QString& name);
