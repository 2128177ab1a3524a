#pragma once
#include <QString>

// Built-in wall materials (rows 0..13) and radio environments. The lookups that
// combine them with the materials list are FillWallMaterials and
// FillEnvironments.
struct WallMaterial {
  const char* name;
  int attenuationDb;
};
constexpr int kBuiltInWallMaterials = 14;
extern const WallMaterial kWallMaterials[kBuiltInWallMaterials];

struct Environment {
  int index;
  const char* name;
  int coefficient;
};
constexpr int kEnvironmentCount = 11;
extern const Environment kEnvironments[kEnvironmentCount];

// Built-in row k: its attenuation and translated name ("Custom", 0 dB outside 0..13).
void BuiltInWallMaterial(int k, int& attenuation, QString& name);
