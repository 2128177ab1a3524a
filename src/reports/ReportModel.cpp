#include "reports/ReportModel.h"

#include <QPainter>

#include <exception>

#include "app/Colours.h"
#include "platform/Jpeg.h"

struct ReportJpeg::Source {
  Reader read;            // a stored picture
  ReportJpeg base;        // or this one with a drawing on it
  Drawing draw;
  QSize fullSize;         // of the base
};

ReportJpeg::ReportJpeg(const QByteArray& bytes) : m_bytes(bytes) {}

ReportJpeg ReportJpeg::stored(Reader read) {
  ReportJpeg jpeg;
  auto source = std::make_shared<Source>();
  source->read = std::move(read);
  jpeg.m_source = std::move(source);
  return jpeg;
}

ReportJpeg ReportJpeg::drawnOver(Drawing draw, const QSize& fullSize) const {
  ReportJpeg jpeg;
  auto source = std::make_shared<Source>();
  source->base = *this;
  source->draw = std::move(draw);
  source->fullSize = fullSize;
  jpeg.m_source = std::move(source);
  return jpeg;
}

ReportJpeg::Kind ReportJpeg::kind() const {
  if (!m_source) return Kind::Bytes;
  return m_source->read ? Kind::Stored : Kind::Drawn;
}

QByteArray ReportJpeg::bytes() const {
  if (!m_source) return m_bytes;
  if (m_source->read) {
    try {
      return m_source->read();
    } catch (const std::exception&) {
      return QByteArray();  // the store could not be read: no picture
    }
  }
  const QImage drawn = image();
  return drawn.isNull() ? QByteArray() : Jpeg::encode(drawn);
}

QImage ReportJpeg::image(const QSize& atLeast) const {
  if (!m_source || m_source->read) return Jpeg::decodeRgb32(bytes(), atLeast);
  QImage picture = m_source->base.image(atLeast);
  const QSize full = m_source->fullSize;
  if (picture.isNull() || full.isEmpty()) return picture;
  try {
    QPainter painter(&picture);
    painter.scale(qreal(picture.width()) / full.width(), qreal(picture.height()) / full.height());
    m_source->draw(painter);
  } catch (const std::exception&) {
    return QImage();  // a drawing that fails leaves no picture
  }
  return picture;
}

bool ReportJpeg::operator==(const ReportJpeg& other) const {
  if (m_source || other.m_source) return m_source == other.m_source;
  return m_bytes == other.m_bytes;
}

namespace Report {

QImage decodedPicture(const QImage& picture, const ReportJpeg& jpeg, const QSize& atLeast) {
  if (!picture.isNull() || jpeg.isEmpty()) return picture;
  return jpeg.image(atLeast);
}

QColor headerFill() { return ColorFromInt(0xC0C0C0); }
QColor cellFill() { return ColorFromInt(0xFFFFFF); }

bool colourCode(const QString& code, QColor* colour) {
  // Values as the reports' colour tables give them: 0x00BBGGRR.
  static const struct {
    const char* code;
    int value;
  } kCodes[] = {{"$g", 0x008000}, {"$r", 0x0000FF}, {"$y", 0x04C8E3},
                {"$b", 0xFF0000}, {"$f", 0xFF00FF}, {"$o", 0x0080FF}};
  for (const auto& entry : kCodes) {
    if (code == QLatin1String(entry.code)) {
      if (colour) *colour = ColorFromInt(entry.value);
      return true;
    }
  }
  return false;
}

HeaderMark headerMark(QChar first) {
  HeaderMark mark;
  mark.recognised = true;
  switch (first.unicode()) {
    case '>': mark.horizontal = Qt::AlignRight; break;
    case '|': mark.horizontal = Qt::AlignHCenter; break;
    case '?':
      mark.horizontal = Qt::AlignHCenter;
      mark.fixedWidth = true;
      break;
    case '^': mark.vertical = Qt::AlignTop; break;
    default: mark.recognised = false;
  }
  return mark;
}

}  // namespace Report

QVector<QVector<ReportCellLook>> ResolveTableCells(const ReportTableData& table) {
  const int cols = table.columns.size();
  QVector<bool> fixed(cols);
  for (int c = 0; c < cols; ++c) fixed[c] = table.columns.at(c).fixedWidth;

  QVector<QVector<ReportCellLook>> looks;
  looks.reserve(table.rows.size());
  for (int r = 0; r < table.rows.size(); ++r) {
    const QStringList& row = table.rows.at(r);
    QVector<ReportCellLook> lookRow(cols);
    for (int c = 0; c < cols; ++c) {
      const ReportColumn& column = table.columns.at(c);
      const QString stored = c < row.size() ? row.at(c) : QString();
      ReportCellLook& look = lookRow[c];
      look.colour = Qt::black;
      look.text = stored;
      // The header row is centred vertically whatever its column asks for.
      look.alignment = column.horizontal | (r == 0 ? Qt::AlignVCenter : column.vertical);
      if (r == 0 || c == 0) {
        look.fill = Report::headerFill();
      } else {
        look.fill = Report::cellFill();
        QColor colour;
        if (stored.size() >= 2 && Report::colourCode(stored.left(2), &colour)) {
          look.colour = colour;
          look.text = stored.mid(2);
        }
        if (stored.startsWith(u'?')) {
          look.text = stored.mid(1);
          fixed[c] = true;  // and for every later row of this column
        }
      }
      look.fixedFont = fixed.at(c);
    }
    looks.append(lookRow);
  }
  return looks;
}
