#pragma once
#include <QString>
#include <QStringList>

// The options of a mesh generation as the options dialog shows and returns
// them. They live in the program-wide settings (cfgMOPTIM ... and
// gWallsCorrection, gWallsCorrectionAuto) from start-up to the end of the
// program; the dialog and the tool change them in memory only.
struct MeshOptions {
  int optimisation = 0;  // 0 battery consumption, 1 links reliability
  int maxPrimaryLength = 130;    // metres
  int maxSecondaryLength = 130;  // metres
  bool maintainPrimary = false;
  int environment = 0;
  int coefficient = 20;  // distance power-loss coefficient, tenths of the exponent
  bool priorityWithoutRepeaters = true;
  bool allowChain = false;  // with critical or longer links
  bool tryLowerCoefficients = false;
  int wallsCorrection = 0;  // dB
  bool quickSearch = false;
  QString locations;  // "Only devices locations:" filter
  bool advanced = false;  // the advanced panel shown
  bool autoWalls = false;
};

// The settings as options; the maintain flag as the tool computed it.
MeshOptions MeshOptionsFromSettings(bool maintainPrimary);
// The options into the settings (the two flags stay with the caller).
void StoreMeshOptions(const MeshOptions& options);

// The lengths the dialog accepts (metres) and its coefficient range.
constexpr int kMinMeshLength = 10;
constexpr int kMaxMeshLength = 400;
constexpr int kMinCoefficient = 18;
constexpr int kMaxCoefficient = 99;
// Whether a text is a whole number within the range (blanks around allowed).
bool MeshOptionNumber(const QString& text, int low, int high, int* value = nullptr);

// "Auto" walls correction stays chosen only with a negative correction.
inline bool AutoWallsAllowed(int correction) { return correction < 0; }
// The walls correction list: "-40" ... "0" ... "+40"; the item of a correction.
QStringList WallsCorrectionItems();
int WallsCorrectionItem(int correction);
// The list text read as a number ("+5" gives 5; 0 when it is none).
int WallsCorrectionOfText(const QString& text);

// The environment list: "<name> [<coefficient>]" for every environment with a
// name, "Custom" bare (the last item); the item an environment selects and
// the coefficient an item loads.
QStringList EnvironmentItems();
constexpr int kCustomEnvironment = 99;
int EnvironmentItem(int environment, int itemCount);
int EnvironmentCoefficient(int item, int itemCount);

// The search extension of the quick-search key: SATTFM 45 and MAX2SLP
// doubled, at most 2048; the new MAX2SLP.
constexpr int kMaxSearchScale = 2048;
int ExtendMeshSearch();

// The options block written at the start of a configuration's notes, from
// the texts on screen, and the notes with it in place of an earlier block.
struct MeshOptionsSummary {
  QString time;  // local time, translated format
  QString optimisationCaption;
  QString optimisationItem;
  QString repeaterCaption;
  bool repeater = false;
  QString chainCaption;
  bool chain = false;
  QString correctionLabel;
  QString correctionText;
};
QString MeshOptionsBlock(const MeshOptionsSummary& summary);
// Removes only an earlier block (from its "[" + title to the first "]"
// after it); the user's text before and after it stays.
QString ReplaceMeshOptionsBlock(const QString& notes, const QString& block);
