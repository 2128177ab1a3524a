#include "meshgen/MeshOptions.h"

#include <algorithm>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"
#include "design/frmHelperWalls.h"

namespace {

constexpr int kCorrectionRange = 40;

QString yesNo(bool value) {
  return Translate(value ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QString blockTitle() { return QStringLiteral("[") + Translate(QStringLiteral("MESH GENERATION OPTIONS:")); }

}  // namespace

MeshOptions MeshOptionsFromSettings(bool maintainPrimary) {
  MeshOptions o;
  o.optimisation = cfgMOPTIM;
  o.allowChain = cfgMBADATT;
  o.maxPrimaryLength = cfgMAXDISTP;
  o.maxSecondaryLength = cfgMAXDISTP_2;
  o.maintainPrimary = maintainPrimary;
  o.environment = cfgENVTYPE;
  o.coefficient = cfgENVATT;
  o.priorityWithoutRepeaters = cfgTRYWREP;
  o.wallsCorrection = gWallsCorrection;
  o.quickSearch = cfgBFASLPER;
  o.locations = cfgMESHR;
  o.advanced = cfgADVMH;
  o.autoWalls = gWallsCorrectionAuto;
  return o;
}

void StoreMeshOptions(const MeshOptions& o) {
  cfgMOPTIM = o.optimisation;
  cfgMAXDISTP = o.maxPrimaryLength;
  cfgMAXDISTP_2 = o.maxSecondaryLength;
  cfgENVTYPE = o.environment;
  cfgENVATT = o.coefficient;
  cfgTRYWREP = o.priorityWithoutRepeaters;
  cfgMBADATT = o.allowChain;
  gWallsCorrection = o.wallsCorrection;
  cfgBFASLPER = o.quickSearch;
  cfgMESHR = o.locations;
  cfgADVMH = o.advanced;
  gWallsCorrectionAuto = o.autoWalls;
}

bool MeshOptionNumber(const QString& text, int low, int high, int* value) {
  int v = 0;
  if (!StrToIntChecked(text.trimmed(), &v) || v < low || v > high) return false;
  if (value) *value = v;
  return true;
}

QStringList WallsCorrectionItems() {
  QStringList items;
  for (int c = -kCorrectionRange; c <= kCorrectionRange; ++c)
    items << (c > 0 ? QStringLiteral("+") : QString()) + QString::number(c);
  return items;
}

int WallsCorrectionItem(int correction) {
  return std::clamp(correction, -kCorrectionRange, kCorrectionRange) + kCorrectionRange;
}

int WallsCorrectionOfText(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(u'+')) t.remove(0, 1);
  return StrToIntDef(t, 0);
}

QStringList EnvironmentItems() {
  QStringList items;
  for (int index = 0; index < 100; ++index) {
    int coefficient = 0;
    QString name;
    FillEnvironments(index, coefficient, name);
    if (name.isEmpty()) continue;
    items << (index == kCustomEnvironment
                  ? name
                  : name + QStringLiteral(" [") + QString::number(coefficient) + u']');
  }
  return items;
}

int EnvironmentItem(int environment, int itemCount) {
  if (itemCount < 1) return -1;
  if (environment == kCustomEnvironment) return itemCount - 1;
  return std::clamp(environment, 0, itemCount - 1);
}

int EnvironmentCoefficient(int item, int itemCount) {
  int coefficient = cfgENVATT;
  QString name;
  FillEnvironments(item == itemCount - 1 ? kCustomEnvironment : item, coefficient, name);
  return coefficient;
}

int ExtendMeshSearch() {
  cfgSATTFM = 45;
  cfgMAX2SLP = std::min(cfgMAX2SLP * 2, kMaxSearchScale);
  return cfgMAX2SLP;
}

QString MeshOptionsBlock(const MeshOptionsSummary& s) {
  return blockTitle() + u' ' + s.time + kCrLf + s.optimisationCaption.trimmed() + u' ' +
         s.optimisationItem + kCrLf + s.repeaterCaption + QStringLiteral(": ") +
         yesNo(s.repeater) + kCrLf + s.chainCaption + QStringLiteral(": ") + yesNo(s.chain) +
         kCrLf + s.correctionLabel + u' ' + s.correctionText + QStringLiteral(" ]") + kCrLf +
         kCrLf;
}

QString ReplaceMeshOptionsBlock(const QString& notes, const QString& block) {
  const int start = notes.indexOf(blockTitle());
  const int end = start < 0 ? -1 : notes.indexOf(u']', start);
  // A block without its end is not ours to cut: the notes stay whole.
  if (end < 0) return block + notes;
  const QString before = notes.left(start).trimmed();
  const QString after = notes.mid(end + 1).trimmed();
  return block + (before.isEmpty() || after.isEmpty() ? before + after : before + kCrLf + after);
}
