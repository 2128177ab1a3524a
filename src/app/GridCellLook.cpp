#include "app/GridCellLook.h"

#include "app/Colours.h"
#include "app/Settings.h"
#include "app/frmHelperRadioValues.h"

namespace GridColours {
QColor header() { return ColorFromInt(Look::kHighlight); }
QColor selected() { return ColorFromInt(Look::kSelected); }
QColor frame() { return ColorFromInt(Look::kGridFrame); }
QColor warning() { return ColorFromInt(Look::kWarningOrange); }
QColor excluded() { return ColorFromInt(Look::kToolGrey); }
}  // namespace GridColours

namespace {

enum class Icon { None, Flag, Level, ScanClass };
enum class Format { None, SimAttenuation, Attenuation };

struct ColumnRule {
  int source = -1;  // -1: the column shows nothing
  Qt::Alignment alignment = Qt::AlignLeft;
  Icon icon = Icon::None;
  int iconBase = 0;
  Format format = Format::None;
};

ColumnRule text(int source, Qt::Alignment a = Qt::AlignLeft) { return {source, a}; }
ColumnRule icon(int source, int base, Icon kind) {
  return {source, Qt::AlignLeft, kind, base, Format::None};
}

ColumnRule ruleFor(int tag, int col) {
  switch (tag) {
    case 0:  // areas
      if (col == 0) return text(5, Qt::AlignRight);
      if (col == 1) return icon(4, 4, Icon::Flag);
      if (col == 2) return text(3);
      break;
    case 1:  // configurations
      if (col == 0) return text(12, Qt::AlignRight);
      if (col == 1) return icon(9, 2, Icon::Flag);
      if (col == 2) return icon(3, 12, Icon::Flag);
      if (col == 3) return icon(10, 4, Icon::Flag);
      if (col == 4) return text(6);
      if (col == 5) return text(11);
      break;
    case 2:  // diagnostics
      if (col == 0) return text(7, Qt::AlignRight);
      if (col == 1) return icon(6, 4, Icon::Flag);
      if (col == 2) return text(2);
      break;
    case 3:  // energy scans
      if (col == 0) return text(43, Qt::AlignRight);
      if (col == 1) return text(2);
      if (col == 2) return text(3);
      if (col >= 3 && col <= 20) {
        ColumnRule r = icon(6 + 2 * (col - 3), 6, Icon::ScanClass);
        r.alignment = col == 20 ? Qt::AlignLeft : Qt::AlignHCenter;
        return r;
      }
      break;
    case 5:  // link surveys
      if (col == 0) return text(14, Qt::AlignRight);
      if (col == 1) return text(1);
      if (col == 2) return text(2);
      if (col == 3) return text(5);
      if (col == 4) return text(12, Qt::AlignRight);
      if (col == 5) return {13, Qt::AlignRight, Icon::None, 0, Format::SimAttenuation};
      if (col == 6) return {3, Qt::AlignRight, Icon::None, 0, Format::Attenuation};
      if (col == 7) return icon(4, 6, Icon::Level);
      break;
    case 9:  // links of the pre-commissioning wizard
      if (col == 0) return text(0, Qt::AlignRight);
      if (col == 3) return icon(3, 6, Icon::Level);
      return text(col);
    default:
      break;
  }
  return {};
}

int iconIndex(const ColumnRule& rule, const QString& value) {
  if (value.isEmpty() || value == QLatin1String("0")) return rule.iconBase;
  switch (rule.icon) {
    case Icon::Flag:
      return rule.iconBase + 1;
    case Icon::Level:
      // A class below 0 (a record saved without one) is not measured.
      return rule.iconBase + qMax(0, value.toInt());
    case Icon::ScanClass:
      return rule.iconBase + QualityClassOrZero(value.toInt());
    case Icon::None:
      break;
  }
  return -1;
}

QString formatted(Format format, const QString& value) {
  if (value == QLatin1String("-1")) return QStringLiteral("/");
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok) return value;
  if (format == Format::SimAttenuation)
    return QString::fromUtf8(LevelText(number / 100.0));
  return QString::fromUtf8(RssiDbmText(number, -1));
}

}  // namespace

GridCellLook GridCellPresentation(const GridCellQuery& q) {
  GridCellLook look;
  if (q.col == q.colCount - 1) {
    look.mode = q.hiddenUpTo > 0 ? GridCellLook::Mode::PaintOverHidden : GridCellLook::Mode::Nothing;
    look.spreadLeft = 2 * q.hiddenUpTo;
    look.frame = false;
    return look;
  }
  if (q.row > 0 && q.gridEmpty) {
    look.background = q.col == 0 ? GridColours::header() : QColor(Qt::white);
    look.textColour = look.background;
    look.frame = q.col == 0;
    return look;
  }
  if (q.col == 0 || q.row == 0)
    look.background = GridColours::header();
  else if (q.selected)
    look.background = GridColours::selected();

  const ColumnRule rule = ruleFor(q.tag, q.col);
  if (rule.source < 0) return look;  // a hidden column shows nothing
  look.alignment = rule.alignment;
  if (q.row == 0) {
    look.text = q.rowCells.value(q.col);
    if (q.tag == 3 && q.col >= 3 && q.col <= 20) {
      look.scanChannel = q.col - 3;
      if (!cfgRFCH[look.scanChannel]) look.textColour = GridColours::excluded();
    }
    return look;
  }
  const QString value = q.rowCells.value(rule.source);
  if (rule.icon != Icon::None) {
    look.icon = iconIndex(rule, value);
    return look;
  }
  look.text = value;
  if (rule.format != Format::None && !value.isEmpty()) look.text = formatted(rule.format, value);
  if (rule.format == Format::SimAttenuation) {
    bool ok = false;
    const int hundredths = value.toInt(&ok);
    if (ok && hundredths / 100.0 >= cfgMAXATTES) {
      look.warningIcon = true;
      if (!q.selected) {
        look.background = GridColours::warning();
        look.textColour = Qt::black;
      }
    }
  }
  return look;
}
