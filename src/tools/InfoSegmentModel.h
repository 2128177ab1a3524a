#pragma once
#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

// The info-segment editor's grid as a model: the 512 lines "n=value" (row n
// is byte n) and the bytes' descriptions. Column 0 shows the description and
// the byte's offset, column 1 the value in decimal, hexadecimal and bits;
// only the value is edited. The header holds the title row. The lines are
// the editor's whole state: reads, writes, export and import go through
// them.
class InfoSegmentModel final : public QAbstractTableModel {
 public:
  explicit InfoSegmentModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Stores an edited value the cell editor accepts (converted to decimal
  // when typed in hexadecimal); false, and nothing changes, otherwise.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  const QStringList& lines() const { return m_lines; }
  // Replaces every line at once (Clear, import).
  void setLines(const QStringList& lines);
  QString valueText(int byte) const;
  // Sets bytes first .. first + count - 1 to the values as decimal text.
  void setValues(int first, const int* values, int count);

  void setDescriptions(const QVector<QString>& descriptions);
  QString description(int byte) const;

 private:
  QStringList m_lines;
  QVector<QString> m_descriptions;
};
