#pragma once
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "reports/ReportLayout.h"
#include "reports/forms/ReportPageView.h"
#include "reports/forms/ReportPreview.h"

// What the preview tests share: each page of an open preview looked at as
// a reader sees it.
namespace ReportTest {

// The box around the ink (not white, not the paper's shadow) in a part of
// a picture.
inline QRect inkBox(const QImage& image, const QRect& part) {
  QRect box;
  const QRect inside = part & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(image.pixel(x, y)) < 160) box |= QRect(x, y, 1, 1);
  return box;
}

// Every page of the preview on a paper of its sheet's orientation, its
// footer reading across the foot of the paper (not turned along a side).
inline void expectPagesUpright(ReportPreview& preview, const ReportLayout& layout) {
  ReportPageView* view = preview.view();
  ASSERT_EQ(view->pageCount(), layout.sheets.size());
  preview.resize(1000, 800);
  QCoreApplication::processEvents();
  view->fitPage();
  const qreal margin = Report::kMarginMm / 25.4 * 96.0;
  for (int page = 1; page <= view->pageCount(); ++page) {
    const ReportSheet& sheet = layout.sheets.at(page - 1);
    view->setCurrentPage(page);
    EXPECT_EQ(view->currentPage(), page);
    QCoreApplication::processEvents();
    const QRect paper = view->pageRect(page);
    EXPECT_EQ(paper.width() > paper.height(), sheet.landscape) << "page " << page;
    if (sheet.footer.isEmpty()) continue;
    const QImage shot = view->viewport()->grab().toImage();
    ASSERT_TRUE(shot.rect().contains(paper)) << "page " << page << " is not in sight";
    const qreal zoom = view->zoom();
    const QSizeF printable = Report::printableSize(sheet.landscape);
    const QRectF strip(margin, margin + printable.height() - Report::kFooterHeight,
                       printable.width(), Report::kFooterHeight);
    const QRect footer = QRectF(strip.topLeft() * zoom, strip.size() * zoom)
                             .toAlignedRect()
                             .translated(paper.topLeft());
    const QRect ink = inkBox(shot, footer);
    EXPECT_FALSE(ink.isEmpty()) << "page " << page;
    // The date at the left, the page number at the right: one line across.
    EXPECT_GT(ink.width(), 4 * ink.height()) << "page " << page;
    EXPECT_GT(ink.width(), footer.width() / 2) << "page " << page;
  }
}

}  // namespace ReportTest
