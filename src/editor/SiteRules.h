#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

// The decisions of the SITE tab that need no window: the caption, the
// location line and the channel summary of the selection, the values a new
// configuration starts with, the names of the automatic area and
// configuration of a new project, and the size a floor plan is scaled to.

// What the site view is built from: the open project and the cells of the
// selected area and configuration rows.
struct SiteViewInput {
  bool projectOpen = false;
  QString projectPath;
  bool admin = false;  // user level 1
  QString areaId;      // sgAreas column 0
  QString areaName;    // sgAreas column 3
  QString cfgId;       // sgCfgs column 8
  QString cfgName;     // sgCfgs column 11
  QString channel;     // edtCfgChannel
  QString backup;      // edtCfgBkChannel (the stored value)
  QString sync[3];     // edtCfgSync1..3
};

struct SiteView {
  QString caption;
  QString channelText;  // edtcfgch
  bool saveButtonsVisible = false;
  bool whereChanged = false;  // without a project the location line stays as it was
  QString where;
  int whereHeight = 2;  // of the bar, from the location line shown
};

SiteView BuildSiteView(const SiteViewInput& in, const QString& currentWhere);

// The bar's height for a location line: 23 when it holds more than blanks.
int WhereBarHeight(const QString& where);

// Values of a new configuration: the channel and backup channels are used by
// the automatic configuration of a new project only; the editor chooses its
// own pair.
struct NewConfiguration {
  int channel = 16;
  int backup = 9;
  int powerWord = 0;
  int sync[3] = {0, 0, 0};
};
NewConfiguration NewConfigurationDefaults(bool vds, int userLevel);

// "<prefix> <file name without folder and its last four characters>", as in
// "Area of site" for ".../site.qmx".
QString AutomaticName(const QString& translatedPrefix, const QString& projectPath);

// Floor plans are kept within 4096 x 4096 pixels.
constexpr int kMaxAreaPicture = 4096;
bool AreaPictureFits(const QSize& size);
// The size a larger picture is scaled to: each step multiplies both sides by
// a factor that starts at 99 % and falls by one point a step (8000 x 6000
// becomes 4022 x 3017). An empty size when the factor runs out first.
QSize ScaledAreaPictureSize(const QSize& size);

// The first configuration of the grid's lock marks (sgCfgs column 9 of rows
// 1 ..) that is locked, or -1.
int FirstLockedConfiguration(const QStringList& lockMarks);
