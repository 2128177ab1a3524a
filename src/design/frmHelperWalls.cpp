/*
 * Looks up the attenuation of a wall type and the coefficient of an environment, each with a
 * translated name. Wall types come from the built-in table or from the lines of lstWalls;
 * FillWallMaterials picks the source and hands built-in rows to BuiltInWallMaterial. Results go
 * out through reference parameters.
 */
#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "design/WallMaterials.h"
#include "platform/Numbers.h"
#include "design/frmHelperWalls.h"

// Rows are found by position, so inserting or moving one changes which material a type 1000 + k
// means.
const WallMaterial kWallMaterials[kBuiltInWallMaterials] = {
    {"Glass 0.25'' / 6 mm", 1},
    {"Glass 0.5'' / 13 mm", 2},
    {"Wood 3'' / 76 mm", 3},
    {"Brick 3.5'' / 89 mm", 4},
    {"Brick 7'' / 178 mm", 5},
    {"Brick 10.5'' / 267 mm", 7},
    {"Concrete 4'' / 102 mm", 12},
    {"Masonry Block 8'' / 203 mm", 12},
    {"Brick face concrete 7.5'' / 192 mm", 14},
    {"Masonry Block 16'' / 406 mm", 17},
    {"Concrete 8'' / 203 mm", 23},
    {"Reinforced Concrete 3.5'' / 203 mm", 27},
    {"Masonry Block 24'' / 610 mm", 28},
    {"Concrete 12'' / 305 mm", 35},
};

// Rows are found by their index field, not by position: "Custom" has index 99 but is the eleventh
// row.
const Environment kEnvironments[kEnvironmentCount] = {
    {0, "Free space", 20},
    {1, "Rooms with long, linear aisles (corridors)", 18},
    {2, "Large open rooms/Commercial", 20},
    {3, "Large retails stores", 20},
    {4, "Sport arenas", 20},
    {5, "Open-plan factories", 20},
    {6, "Open-plan offices", 20},
    {7, "Rooms in closed-plan office buildings", 40},
    {8, "Rooms/Long unobstructed paths", 30},
    {9, "Residential/Office", 33},
    {99, "Custom", 20},
};

void BuiltInWallMaterial(int k, int& attenuation, QString& name) {
  if (k >= 0 && k < kBuiltInWallMaterials) {
    attenuation = kWallMaterials[k].attenuationDb;
    name = Translate(QString::fromUtf8(kWallMaterials[k].name));
  } else {
    attenuation = 0;
    name = Translate(QStringLiteral("Custom"));
  }
}

// Type 1004 gives built-in row 4 (5 dB) whatever lstWalls holds. Type -1 gives "Custom" while
// lstWalls is empty and "Unknown" once it has lines.
void FillWallMaterials(int type, int& attenuation, QString& name) {
  if (lstWalls.isEmpty() || type >= 1000) {
    BuiltInWallMaterial(type >= 1000 ? type - 1000 : type, attenuation, name);
    return;
  }
  int value = 0;
  // A line holds two characters of attenuation, one separator and the name: "12 Brick" gives 12
  // and "Brick".
  if (type < 0 || type >= lstWalls.size() || !StrToIntChecked(lstWalls.at(type).left(2), &value)) {
    attenuation = 0;
    name = Translate(QStringLiteral("Unknown"));
    return;
  }
  attenuation = value;
  name = Translate(lstWalls.at(type).mid(3));
}

void FillEnvironments(int index, int& coefficient, QString& name) {
  name.clear();
  for (const Environment& env : kEnvironments) {
    if (env.index == index) {
      coefficient = env.coefficient;
      name = QString::fromUtf8(env.name);
      break;
    }
  }
  name = Translate(name);
}
