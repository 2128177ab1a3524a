#include "reports/ReportControls.h"

#include <QImageReader>

#include "platform/Jpeg.h"
#include "platform/TextFile.h"

QFont ReportPixelFont(const QString& face, int pixels) {
  QFont font(face);
  font.setPixelSize(pixels);
  return font;
}

ReportMemo::ReportMemo() : font(ReportPixelFont(QStringLiteral("Arial"), 16)) {}

QStringList ReportMemo::lines() const {
  QString t = text;
  t.replace(kCrLf, QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  if (t.isEmpty()) return {};
  if (t.endsWith(u'\n')) t.chop(1);
  return t.split(u'\n');
}

ReportGrid::ReportGrid() : font(ReportPixelFont(QStringLiteral("Arial"), 11)) {
  m_cells.resize(m_rows);
  for (QStringList& row : m_cells)
    for (int c = 0; c < m_cols; ++c) row.append(QString());
  m_widths.fill(kDefaultColWidth, m_cols);
}

void ReportGrid::setColCount(int count) {
  count = qMax(0, count);
  for (QStringList& row : m_cells) {
    while (row.size() < count) row.append(QString());
    while (row.size() > count) row.removeLast();
  }
  while (m_widths.size() < count) m_widths.append(kDefaultColWidth);
  m_widths.resize(count);
  m_cols = count;
}

void ReportGrid::setRowCount(int count) {
  count = qMax(0, count);
  while (m_cells.size() < count) {
    QStringList row;
    for (int c = 0; c < m_cols; ++c) row.append(QString());
    m_cells.append(row);
  }
  m_cells.resize(count);
  m_rows = count;
}

QString ReportGrid::cell(int col, int row) const {
  if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) return QString();
  return m_cells.at(row).at(col);
}

void ReportGrid::setCell(int col, int row, const QString& text) {
  if (col < 0 || col >= m_cols || row < 0 || row >= m_rows) return;
  m_cells[row][col] = text;
}

int ReportGrid::colWidth(int col) const {
  return col >= 0 && col < m_cols ? m_widths.at(col) : 0;
}

void ReportGrid::setColWidth(int col, int width) {
  if (col >= 0 && col < m_cols) m_widths[col] = width;
}

void ReportGrid::InitGrid(int n) {
  setColCount(n + 1);
  setRowCount(2);
  for (int c = 0; c < n; ++c) setColWidth(c, 1);
  setColWidth(n, kDefaultColWidth);
  setCell(0, 1, QString());
}

void ReportGrid::SetGridColumn(int col, const QString& header, int width) {
  setCell(col, 0, header);
  setColWidth(col, width);
}

void ReportGrid::ClearGridCells() {
  for (int r = 1; r < m_rows; ++r)
    for (int c = 0; c < m_cols; ++c) m_cells[r][c].clear();
}

bool ReportImage::LoadFromFile(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QImage loaded = reader.read();
  if (loaded.isNull()) return false;
  picture = loaded;
  jpeg.clear();
  jpegSize = QSize();
  return true;
}

bool ReportImage::LoadJpeg(const QByteArray& bytes) { return LoadJpeg(ReportJpeg(bytes)); }

bool ReportImage::LoadJpeg(const ReportJpeg& stored) {
  picture = QImage();
  jpegSize = QSize();
  jpeg.clear();
  QSize size;
  if (!Jpeg::probeHeader(stored.bytes(), &size) || size.isEmpty()) return false;
  jpeg = stored;
  jpegSize = size;
  return true;
}
