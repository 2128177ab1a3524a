/*
 * Holds the rules that link survey records, link export and picture panning need, without drawing
 * anything. Records are string rows read by column number, and unreadable numbers make a row fail
 * to match rather than raise an error. Attenuation limits use the default level, -1, and
 * orientation codes become end points on the screen.
 */
#include "survey/LinkSurveyRecords.h"

#include <QtMath>

#include <cmath>

#include "app/MainWindowGlobals.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "editor/ValueInput.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "project/frmHelperChannelLists.h"

namespace {

constexpr int kPanDeadZone = 8;
constexpr int kOrientationLength = 32;

int cellInt(const QStringList& row, int col, bool* ok) {
  // A missing column reads as an empty string, which sets ok to false, so short rows need no
  // length check.
  return row.value(col).toInt(ok);
}

}  // namespace

QString DeviceLinkText(int deviceIndex) {
  if (deviceIndex < 0 || deviceIndex >= gDeviceCount) return QString();
  const QString text = gDevLocation[deviceIndex] + QStringLiteral(" (") +
                       Translate(QStringLiteral("device")) + QStringLiteral(" #") +
                       AddressLabel(deviceIndex + 1) + u' ' +
                       Translate(QStringLiteral("add:")) + QString::number(gDevAddress[deviceIndex]) +
                       u')';
  // Removes the leading space left when the location is empty.
  return text.trimmed();
}

QString WallsCorrectionNote(int correctionDb) {
  return Translate(QStringLiteral("Walls correction:")) + u' ' + QString::number(correctionDb) +
         QStringLiteral(" dB");
}

int MatchingLinkSurveyRow(const QList<QStringList>& rows, const QPoint& a, const QPoint& b,
                          int channel, int backupList) {
  for (int i = 0; i < rows.size(); ++i) {
    const QStringList& row = rows.at(i);
    if (row.value(6).isEmpty()) continue;
    bool ok[5] = {};
    const QPoint from(cellInt(row, 8, &ok[0]), cellInt(row, 9, &ok[1]));
    const QPoint to(cellInt(row, 10, &ok[2]), cellInt(row, 11, &ok[3]));
    const int recordChannel = cellInt(row, 12, &ok[4]);
    if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4])) continue;
    // A link measured from b to a counts as the same link.
    const bool samePoints = (from == a && to == b) || (from == b && to == a);
    if (!samePoints) continue;
    // The first matching row wins, so row order decides between duplicates.
    if (recordChannel == channel || ChannelListHas(recordChannel, backupList)) return i;
  }
  return -1;
}

// Empty or non-numeric text converts to 0 and counts as not measured.
bool LinkSurveyMeasured(const QStringList& row) { return row.value(4).toInt() >= 1; }

bool LinkSurveyAttenuationRssi(const QString& text, int* rssi) {
  double attenuation = 0;
  if (!ReadRealInput(text, &attenuation)) return false;
  const double low = RssiToDbm(gRssiRangeLow, -1);
  const double high = RssiToDbm(gRssiRangeHigh, -1);
  // Written so that a text read as "not a number" fails too.
  if (!(attenuation >= low && attenuation <= high)) return false;
  *rssi = DbmToRssi(attenuation, -1);
  return true;
}

bool LinkExported(int choice, int linkType, int attenuation, int maxAttenuationDb) {
  if (choice == kExportPrimaryLinks) return linkType == kPrimaryLink;
  if (choice == kExportCriticalLinks)
    return attenuation != -2 && attenuation >= maxAttenuationDb * 100;
  return true;
}

int ExportProgress(int i, int count) {
  if (count <= 0) return 100;
  // Export takes the range from 20 to 100: of 4 items, the first gives 40 and the last 100.
  return 20 + static_cast<int>(std::trunc(double(i + 1) / count * 80));
}

double OrientationAngle(int orientation) {
  // Codes 1 to 7 run clockwise in steps of 45 degrees from upper right, with 2 pointing right; any
  // other code points up. The short value of pi is enough, because OrientationEnd rounds to whole
  // pixels over a length of 32.
  switch (orientation) {
    case 1: return 3.14 / 4;
    case 2: return 0.0;
    case 3: return 7 * 3.14 / 4;
    case 4: return 3 * 3.14 / 2;
    case 5: return 5 * 3.14 / 4;
    case 6: return 3.14;
    case 7: return 3 * 3.14 / 4;
    default: return 1.57;
  }
}

QPoint OrientationEnd(const QPoint& centre, int orientation) {
  // Orientation 1 from (100, 100) ends at (123, 77).
  const double a = OrientationAngle(orientation);
  // y grows downward on the screen.
  return QPoint(centre.x() + qRound(kOrientationLength * std::cos(a)),
                centre.y() - qRound(kOrientationLength * std::sin(a)));
}

QPoint PanScroll(const QPoint& start, const QPoint& mouse, const QPoint& scroll) {
  QPoint next = scroll;
  const int dx = mouse.x() - start.x();
  const int dy = mouse.y() - start.y();
  // Each axis is tested alone, and past the dead zone the full distance applies. From (50, 50) to
  // (60, 55), a scroll of (100, 100) becomes (90, 100).
  if (dy > kPanDeadZone || dy < -kPanDeadZone) next.ry() -= dy;
  if (dx > kPanDeadZone || dx < -kPanDeadZone) next.rx() -= dx;
  return next;
}
