// The paint box over a picture: marks drawn on it leave what lies under the
// box visible, and only a paint that covers the whole box hides it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "app/forms/Controls.h"

namespace {

struct Backdrop {
  QWidget parent;
  PaintBox* box = nullptr;
  Backdrop() {
    parent.resize(120, 80);
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, Qt::red);  // the "picture" under the box
    parent.setPalette(palette);
    box = new PaintBox(&parent);
    box->setGeometry(parent.rect());
  }
  QImage shown() { return parent.grab().toImage(); }
};

}  // namespace

TEST(PaintBox, MarksLeaveWhatLiesUnderTheBoxVisible) {
  Backdrop b;
  b.box->setPaint([](QPainter& p) { p.fillRect(QRect(5, 5, 10, 10), Qt::blue); });
  // An opaque box would leave the pixels it does not paint undefined on
  // screen (black on X11), hiding the picture under the marks.
  EXPECT_FALSE(b.box->testAttribute(Qt::WA_OpaquePaintEvent));
  const QImage image = b.shown();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(80, 60), QColor(Qt::red));  // the picture, not black
}

TEST(PaintBox, AnOpaquePaintCoversTheBox) {
  Backdrop b;
  b.box->setPaint([&](QPainter& p) { p.fillRect(b.box->rect(), Qt::green); }, true);
  EXPECT_TRUE(b.box->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_EQ(b.shown().pixelColor(80, 60), QColor(Qt::green));
  b.box->setPaint(nullptr, true);  // no paint: transparent again
  EXPECT_FALSE(b.box->testAttribute(Qt::WA_OpaquePaintEvent));
  EXPECT_EQ(b.shown().pixelColor(80, 60), QColor(Qt::red));
}
