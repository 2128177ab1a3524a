#pragma once
#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

#include "reports/ReportLayout.h"

// The pages of a prepared report on the screen, one under the other, each
// sheet on a paper of its own orientation (A4 portrait or landscape). Only
// the sheets in sight are painted, from the report's own sheets; the last
// few painted are kept as pictures so that scrolling back costs nothing,
// and pictures kept as JPEG are decoded for the zoom they are shown at.
//
// The zoom is the paper's size against its real size on a 96-dpi screen;
// "fit width" and "fit page" follow the window as it is resized.
class ReportPageView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ReportPageView(QWidget* parent = nullptr);

  void setSheets(const ReportLayout& layout);
  int pageCount() const { return int(m_sheets.size()); }
  // 1-based: the page in the middle of the view.
  int currentPage() const;
  void setCurrentPage(int page);

  qreal zoom() const { return m_zoom; }
  void setZoom(qreal zoom);
  void zoomIn();
  void zoomOut();
  void fitWidth();
  void fitPage();

  // Where the paper of page `page` (1-based) stands in the viewport.
  QRect pageRect(int page) const;
  // The paper of a sheet in report units (A4 in its orientation).
  static QSizeF paperSize(bool landscape);
  // Pictures a page in sight could not show (their bytes gone, no memory).
  int missingPictures() const { return m_missing; }

 Q_SIGNALS:
  void currentPageChanged(int page);
  void zoomChanged(qreal zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  enum class Fit { None, Width, Page };
  // The paper of sheet i in content pixels (before scrolling).
  QRect paperRect(int index) const;
  void relayout();
  void applyFit();
  void setZoomAndKeepPage(qreal zoom);
  QImage renderedSheet(int index);
  void noteCurrentPage();

  QVector<ReportSheet> m_sheets;
  QVector<QRect> m_papers;  // content pixels
  QSize m_content;
  qreal m_zoom = 1.0;
  Fit m_fit = Fit::Width;
  int m_current = 0;
  int m_missing = 0;
  // The sheets painted last, at the present zoom, newest last.
  QHash<int, QImage> m_rendered;
  QList<int> m_renderOrder;
};
