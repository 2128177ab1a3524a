/*
 * Backs a two-column table view with two lists indexed by byte number, one of "n=value" lines and
 * one of descriptions. The view pulls everything through data(), which passes a row's value and
 * description to the InfoSegment helpers for text and colours. Typed edits, blocks of numbers and
 * whole replacements all end in m_lines. Edits and blocks announce the changed rows, while
 * replacements reset the model.
 */
#include "tools/InfoSegmentModel.h"

#include <QBrush>

#include "tools/InfoSegment.h"

using namespace InfoSegment;

InfoSegmentModel::InfoSegmentModel(QObject* parent)
    : QAbstractTableModel(parent), m_lines(ClearedLines()), m_descriptions(kBytes) {}

int InfoSegmentModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int InfoSegmentModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant InfoSegmentModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_lines.size()) return QVariant();
  const int byte = index.row();
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.column(), byte, valueText(byte), description(byte));
    case Qt::EditRole:
      // The editor opens with the bare value, not the formatted text that DisplayRole shows.
      return valueText(byte);
    case Qt::BackgroundRole:
      return QBrush(ColoursOf(byte, false).background);
    case Qt::ForegroundRole:
      return QBrush(ColoursOf(byte, false).text);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
      return QVariant();
  }
}

QVariant InfoSegmentModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::DisplayRole) return TitleText(section);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return QVariant();
}

Qt::ItemFlags InfoSegmentModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == 1) f |= Qt::ItemIsEditable;
  return f;
}

bool InfoSegmentModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= m_lines.size()) return false;
  const EditCheck check = CheckEditedValue(value.toString());
  if (!check.accepted) return false;
  const int byte = index.row();
  // The line is rebuilt with its key: an accepted "255" in row 5 is stored as "5=255".
  m_lines[byte] = QString::number(byte) + u'=' + check.text;
  Q_EMIT dataChanged(this->index(byte, 0), this->index(byte, 1));
  return true;
}

void InfoSegmentModel::setLines(const QStringList& lines) {
  // rowCount() follows the new list, so views must drop their old indexes.
  beginResetModel();
  m_lines = lines;
  endResetModel();
}

QString InfoSegmentModel::valueText(int byte) const { return ValueText(m_lines, byte); }

void InfoSegmentModel::setValues(int first, const int* values, int count) {
  for (int i = 0; i < count; ++i) {
    const int byte = first + i;
    // Rows outside the list are skipped, and the rest of the block is still stored.
    if (byte < 0 || byte >= m_lines.size()) continue;
    m_lines[byte] = QString::number(byte) + u'=' + QString::number(values[i]);
  }
  // An empty block announces nothing, as its last row would lie before its first.
  if (count > 0) Q_EMIT dataChanged(index(first, 0), index(first + count - 1, 1));
}

void InfoSegmentModel::setDescriptions(const QVector<QString>& descriptions) {
  beginResetModel();
  m_descriptions = descriptions;
  // A shorter list is padded with empty texts and a longer one cut, leaving one entry per byte.
  m_descriptions.resize(kBytes);
  endResetModel();
}

QString InfoSegmentModel::description(int byte) const {
  return byte >= 0 && byte < m_descriptions.size() ? m_descriptions.at(byte) : QString();
}
