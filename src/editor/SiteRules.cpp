/*
 * Works out what the main window shows for a project and the starting values for new items,
 * without touching a window. BuildSiteView turns a SiteViewInput into caption, location text and
 * bar height in one pass. The remaining functions are independent rules for new configurations,
 * automatic names, picture sizes and locks, and they keep no state.
 */
#include "editor/SiteRules.h"

#include <QFileInfo>

#include "app/StartupRules.h"
#include "app/frmHelperU.h"
#include "app/frmHelperRadioValues.h"
#include "project/frmHelperChannelLists.h"

namespace {

constexpr int kDefaultPowerIndex = 32;
constexpr int kNormalSuperframe = 2;
constexpr int kVdsSuperframe = 1;
constexpr int kVdsChannel = 2;
const char* const kVdsBackups = "3;4;5;6";
constexpr int kDefaultSync[3] = {0x11, 0x22, 0x33};

// One missing byte makes the whole sync word unset, so a partial word is never shown.
QString syncText(const QString sync[3]) {
  for (int i = 0; i < 3; ++i)
    if (sync[i].isEmpty()) return QStringLiteral("/ ");
  return QStringLiteral("$") + sync[0] + QStringLiteral(":$") + sync[1] + QStringLiteral(":$") +
         sync[2];
}

QString channelText(const SiteViewInput& in) {
  const QString backup =
      in.backup.isEmpty() ? QStringLiteral("???") : ChannelListText(in.backup.toInt());
  return Translate(QStringLiteral("Channels:")) + u' ' + in.channel + u';' + backup +
         QStringLiteral(" - ") + Translate(QStringLiteral("Sync word:")) + u' ' + syncText(in.sync);
}

}  // namespace

// Text of spaces alone counts as empty and gets the thin bar.
int WhereBarHeight(const QString& where) { return where.trimmed().isEmpty() ? 2 : 23; }

// Without an open project the current location text is kept and only the caption is rebuilt. With
// one, the text is built from scratch and may end up empty if neither area nor configuration is
// chosen.
SiteView BuildSiteView(const SiteViewInput& in, const QString& currentWhere) {
  SiteView view;
  view.caption = QStringLiteral("Quorvel ") + VersionText();
  view.where = currentWhere;
  if (in.projectOpen) {
    const QString project = QFileInfo(in.projectPath).fileName();
    view.saveButtonsVisible = true;
    // The id decides whether an area is selected; a name without an id is ignored.
    const QString area = in.areaId.isEmpty() ? QString() : in.areaName;
    QString cfg;
    if (!in.cfgId.isEmpty()) {
      view.channelText = channelText(in);
      cfg = in.cfgName + QStringLiteral(" (") + view.channelText + u')';
    }
    if (!project.isEmpty()) view.caption += QStringLiteral(" - ") + project;
    view.whereChanged = true;
    view.where.clear();
    if (!area.isEmpty()) view.where = Translate(QStringLiteral("AREA: ")) + area;
    if (!cfg.isEmpty())
      view.where += QStringLiteral("   ") + Translate(QStringLiteral("CONFIGURATION: ")) + cfg;
  }
  // Must follow the last change to the location text, so that bar and text agree.
  view.whereHeight = WhereBarHeight(view.where);
  if (in.admin) view.caption += QStringLiteral(" - ADMIN");
  return view;
}

// Only the VdS case assigns channels here; otherwise they keep the defaults of NewConfiguration.
// User level 0 starts with zero sync bytes, other levels with the default sync word.
NewConfiguration NewConfigurationDefaults(bool vds, int userLevel) {
  NewConfiguration c;
  if (vds) {
    c.channel = kVdsChannel;
    c.backup = ParseChannelList(QLatin1String(kVdsBackups));
  }
  c.powerWord =
      MakeQuality(vds ? kVdsSuperframe : kNormalSuperframe, kDefaultPowerIndex);
  for (int i = 0; i < 3; ++i) c.sync[i] = userLevel != 0 ? kDefaultSync[i] : 0;
  return c;
}

QString AutomaticName(const QString& translatedPrefix, const QString& projectPath) {
  const QString file = QFileInfo(projectPath).fileName();
  // Drops the last four characters, a dot and a three-letter extension. The qMax matters for
  // shorter names, because a negative length would make left() return the whole name.
  return translatedPrefix + u' ' + file.left(qMax(0, file.size() - 4));
}

bool AreaPictureFits(const QSize& size) {
  return size.width() <= kMaxAreaPicture && size.height() <= kMaxAreaPicture;
}

// Shrinks both sides by the same percentage until they fit, so the proportions stay nearly the
// same. The steps build on each other: 10000 becomes 9900 at 99 %, then 9702 at 98 %. Sizes are
// 64-bit so that the multiplication cannot overflow.
QSize ScaledAreaPictureSize(const QSize& size) {
  qint64 w = size.width();
  qint64 h = size.height();
  int factor = 99;
  while (w > kMaxAreaPicture || h > kMaxAreaPicture) {
    if (factor <= 0) return QSize();
    w = w * factor / 100;
    h = h * factor / 100;
    --factor;
  }
  // A very long, thin picture can have its short side rounded down to 0; the invalid QSize tells
  // the caller that no usable size exists.
  if (w <= 0 || h <= 0) return QSize();
  return QSize(int(w), int(h));
}

// Any mark other than exactly "0" counts as locked, including an empty one. The result is a list
// index, or -1 if none is locked or the list is empty.
int FirstLockedConfiguration(const QStringList& lockMarks) {
  for (int i = 0; i < lockMarks.size(); ++i)
    if (lockMarks.at(i) != QLatin1String("0")) return i;
  return -1;
}
