/*
 * Loads brand and user text files into program-wide tables, then the phase tables, whose failure
 * is the only one passed to the caller. Brand files are found through cfgPREBMP and cfgLANG, so
 * both must be final before any step runs. What a missing file means differs by step: the old
 * value stays, the value is emptied, or plain numbers take its place.
 */
#include "app/startup/ResourceFiles.h"

#include "app/AppGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/WallMaterials.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/TextFile.h"

namespace {

QString languageSuffix() { return QStringLiteral("_lang%1").arg(cfgLANG); }

// stem + P + "_lang" + N + ".txt" when it exists, else stem + P + ".txt" (or
// an empty text when neither exists).
QString brandFile(const QString& stem) {
  // With the stem "walls_", the prefix AB and language 3 this looks for "walls_AB_lang3.txt".
  const QString lang = FileNames::find(gResDir, stem + cfgPREBMP + languageSuffix() + ".txt");
  if (!lang.isEmpty()) return lang;
  return FileNames::find(gResDir, stem + cfgPREBMP + ".txt");
}

// Blanks and line ends at both ends go.
QString trimmed(const QString& text) { return text.trimmed(); }

}  // namespace

// Builds the list from the first cfgITYPWN built-in materials followed by the file's lines, and
// raises cfgITYPWN to the total: 5 built-in ones and 3 lines give 8. A "walls.ini" of the user
// takes the place of the brand file; with neither, list and count stay as they are. Run it once
// per reading of the settings, since a raised count would be taken for built-in materials.
void ReadWallMaterials() {
  QString file = FileNames::find(gUserDir, QStringLiteral("walls.ini"));
  if (file.isEmpty()) file = brandFile(QStringLiteral("walls_"));
  if (file.isEmpty()) return;
  cfgITYPDWN = 0;
  const int savedCount = cfgITYPWN;
  lstWalls.clear();
  bool ok = false;
  const QStringList lines = TextFile::readLines(file, &ok);
  if (!ok) {
    lstWalls.clear();
    cfgITYPWN = savedCount;
    return;
  }
  for (int i = 0; i < cfgITYPWN; ++i) {
    int attenuation = 0;
    QString name;
    BuiltInWallMaterial(i, attenuation, name);
    // The attenuation is padded to two digits: 5 gives "05|" and the name.
    lstWalls.append(QStringLiteral("%1|%2").arg(attenuation, 2, 10, QLatin1Char('0')).arg(name));
  }
  cfgITYPWN += lines.size();
  lstWalls.append(lines);
}

void ReadGatewaySyncWords() {
  // Emptied first, so a missing file leaves no words of an earlier read.
  memgw.clear();
  const QString file = FileNames::find(gResDir, QStringLiteral("gtw.txt"));
  if (!file.isEmpty()) memgw = TextFile::read(file);
}

void ReadAddressLabels() {
  QString file = brandFile(QStringLiteral("dindex_"));
  bool ok = false;
  const QStringList lines = file.isEmpty() ? QStringList() : TextFile::readLines(file, &ok);
  if (ok && lines.size() > 49) {
    gAddressLabel[0] = QStringLiteral("0");
    for (int n = 1; n <= 50; ++n) gAddressLabel[n] = lines.at(n - 1);
    return;
  }
  for (int k = 0; k < kAddressLabelCount; ++k) gAddressLabel[k] = QString::number(k);
}

void ReadReportTexts() {
  struct Target {
    const char* stem;
    QString* text;
    bool footer;
  };
  const Target targets[] = {
      {"replogo_", &gReportLogoText, false},
      {"repdiaglogo_", &gDiagReportLogoText, false},
      {"repfoot_", &gReportFooter, true},
      {"repdiagfoot_", &gDiagReportFooter, true},
  };
  for (const Target& t : targets) {
    const QString file = brandFile(QLatin1String(t.stem));
    if (file.isEmpty()) continue;
    bool ok = false;
    const QStringList lines = TextFile::readLines(file, &ok);
    if (!ok) continue;
    QString text = lines.join(kCrLf);
    if (t.footer) text = trimmed(text);
    // A missing, unreadable or empty file leaves the old text, so the caller has to clear the four
    // texts first, as ReadSettings does.
    if (!text.isEmpty()) *t.text = Translate(text);
  }
}

bool ReadPhaseTables(QString* error) {
  for (int r = 1; r <= kPhaseRows; ++r) {
    const QString name = QStringLiteral("phases%1.txt").arg(r);
    const QString file = FileNames::find(gResDir, name);
    bool ok = !file.isEmpty();
    QStringList lines;
    if (ok) lines = TextFile::readLines(file, &ok);
    // The numbers are collected here and copied once all have passed, so a bad file leaves its own
    // row untouched. Rows of earlier files are already replaced by then.
    int row[kPhaseCount] = {};
    if (ok && lines.size() == kPhaseCount) {
      for (int k = 0; k < kPhaseCount && ok; ++k) ok = StrToIntChecked(lines.at(k), &row[k]);
    } else {
      ok = false;
    }
    // A missing file, a wrong number of lines and a line that is no number all give the same
    // message.
    if (!ok) {
      if (error)
        *error = Translate(QStringLiteral("Not possible to find")) + u' ' + name + u' ' +
                 Translate(QStringLiteral("file."));
      return false;
    }
    for (int k = 0; k < kPhaseCount; ++k) PhaseChannelTable[r - 1][k] = row[k];
  }
  return true;
}

bool ReadResourceFiles(QString* error) {
  ReadWallMaterials();
  ReadGatewaySyncWords();
  ReadAddressLabels();
  ReadReportTexts();
  return ReadPhaseTables(error);
}
