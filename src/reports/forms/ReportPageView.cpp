#include "reports/forms/ReportPageView.h"

#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <exception>
#include <utility>

#include "reports/ReportPainter.h"

namespace {

// Pixels between the pages and around them.
constexpr int kGap = 16;
constexpr qreal kMinZoom = 0.1;
constexpr qreal kMaxZoom = 5.0;
constexpr qreal kZoomStep = 1.25;
// The painted pages kept for scrolling back, at most this many bytes.
constexpr qint64 kRenderedBytes = 96LL * 1024 * 1024;

qreal unitsPerMm() { return 96.0 / 25.4; }

}  // namespace

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("pageView"));
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

QSizeF ReportPageView::paperSize(bool landscape) {
  const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter) * unitsPerMm();
  return landscape ? mm.transposed() : mm;
}

void ReportPageView::setSheets(const ReportLayout& layout) {
  m_sheets = layout.sheets;
  m_rendered.clear();
  m_renderOrder.clear();
  m_missing = 0;
  m_current = 0;
  relayout();
  applyFit();
  setCurrentPage(1);
}

QRect ReportPageView::paperRect(int index) const {
  if (index < 0 || index >= m_papers.size()) return QRect();
  QRect rect = m_papers.at(index);
  // Pages narrower than the view stand in its middle.
  const int width = qMax(m_content.width(), viewport()->width());
  rect.moveLeft((width - rect.width()) / 2);
  return rect;
}

QRect ReportPageView::pageRect(int page) const {
  return paperRect(page - 1).translated(-horizontalScrollBar()->value(),
                                        -verticalScrollBar()->value());
}

void ReportPageView::relayout() {
  m_papers.clear();
  int y = kGap;
  int widest = 0;
  for (const ReportSheet& sheet : m_sheets) {
    const QSize size = (paperSize(sheet.landscape) * m_zoom).toSize();
    m_papers.append(QRect(QPoint(0, y), size));
    y += size.height() + kGap;
    widest = qMax(widest, size.width());
  }
  m_content = QSize(widest + 2 * kGap, y);
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, qMax(0, m_content.width() - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  horizontalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, qMax(0, m_content.height() - view.height()));
  verticalScrollBar()->setPageStep(view.height());
  verticalScrollBar()->setSingleStep(20);
  viewport()->update();
}

void ReportPageView::applyFit() {
  if (m_fit == Fit::None || m_sheets.isEmpty()) return;
  const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * kGap, 2 * kGap);
  if (room.width() <= 0 || room.height() <= 0) return;
  qreal zoom = m_zoom;
  if (m_fit == Fit::Width) {
    // Every page fits across: the widest paper fills the view's width.
    qreal widest = 0;
    for (const ReportSheet& sheet : m_sheets) widest = qMax(widest, paperSize(sheet.landscape).width());
    zoom = room.width() / widest;
  } else {
    const int index = qBound(0, currentPage() - 1, int(m_sheets.size()) - 1);
    const QSizeF paper = paperSize(m_sheets.at(index).landscape);
    zoom = qMin(room.width() / paper.width(), room.height() / paper.height());
  }
  zoom = qBound(kMinZoom, zoom, kMaxZoom);
  if (!qFuzzyCompare(zoom, m_zoom)) setZoomAndKeepPage(zoom);
}

void ReportPageView::setZoomAndKeepPage(qreal zoom) {
  const int page = currentPage();
  m_zoom = zoom;
  m_rendered.clear();
  m_renderOrder.clear();
  relayout();
  setCurrentPage(page);
  Q_EMIT zoomChanged(m_zoom);
}

void ReportPageView::setZoom(qreal zoom) {
  m_fit = Fit::None;
  setZoomAndKeepPage(qBound(kMinZoom, zoom, kMaxZoom));
}

void ReportPageView::zoomIn() { setZoom(m_zoom * kZoomStep); }
void ReportPageView::zoomOut() { setZoom(m_zoom / kZoomStep); }

void ReportPageView::fitWidth() {
  m_fit = Fit::Width;
  applyFit();
}

void ReportPageView::fitPage() {
  m_fit = Fit::Page;
  applyFit();
}

int ReportPageView::currentPage() const { return m_sheets.isEmpty() ? 0 : m_current + 1; }

void ReportPageView::setCurrentPage(int page) {
  if (m_sheets.isEmpty()) return;
  const int index = qBound(0, page - 1, int(m_sheets.size()) - 1);
  verticalScrollBar()->setValue(paperRect(index).top() - kGap);
  // The last pages cannot reach the top of the view; they are current all
  // the same.
  if (m_current != index) {
    m_current = index;
    Q_EMIT currentPageChanged(index + 1);
  }
}

void ReportPageView::noteCurrentPage() {
  if (m_sheets.isEmpty()) return;
  // The page a third of the way down the view.
  const int y = verticalScrollBar()->value() + viewport()->height() / 3;
  int index = 0;
  for (int i = 0; i < m_papers.size(); ++i)
    if (m_papers.at(i).top() - kGap <= y) index = i;
  if (index != m_current) {
    m_current = index;
    Q_EMIT currentPageChanged(index + 1);
  }
}

void ReportPageView::scrollContentsBy(int, int) {
  viewport()->update();
  noteCurrentPage();
}

void ReportPageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
  applyFit();
}

void ReportPageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  if (event->angleDelta().y() > 0) zoomIn();
  if (event->angleDelta().y() < 0) zoomOut();
  event->accept();
}

QImage ReportPageView::renderedSheet(int index) {
  if (m_rendered.contains(index)) {
    m_renderOrder.removeOne(index);
    m_renderOrder.append(index);
    return m_rendered.value(index);
  }
  const ReportSheet& sheet = m_sheets.at(index);
  const qreal ratio = devicePixelRatioF();
  const QRect paper = paperRect(index);
  QImage image(paper.size() * ratio, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  // A screen of 96 dots per inch: fonts given in points take their size in
  // report units, and the painter's scale is the zoom.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(m_zoom * ratio, m_zoom * ratio);
    const qreal margin = Report::kMarginMm * unitsPerMm();
    painter.translate(margin, margin);
    try {
      PaintSheet(painter, sheet, 1.0, &m_missing);
    } catch (const std::exception&) {
      ++m_missing;  // no memory for a picture: the page shows without it
    }
  }
  image.setDevicePixelRatio(ratio);
  qint64 bytes = image.sizeInBytes();
  for (const int kept : std::as_const(m_renderOrder)) bytes += m_rendered.value(kept).sizeInBytes();
  while (!m_renderOrder.isEmpty() && bytes > kRenderedBytes) {
    bytes -= m_rendered.take(m_renderOrder.takeFirst()).sizeInBytes();
  }
  m_rendered.insert(index, image);
  m_renderOrder.append(index);
  return image;
}

void ReportPageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QRect visible = event->rect();
  for (int i = 0; i < m_sheets.size(); ++i) {
    const QRect paper = pageRect(i + 1);
    if (!paper.intersects(visible)) continue;
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));  // its shadow
    const QImage image = renderedSheet(i);
    if (image.isNull())
      painter.fillRect(paper, Qt::white);
    else
      painter.drawImage(paper.topLeft(), image);
  }
}
