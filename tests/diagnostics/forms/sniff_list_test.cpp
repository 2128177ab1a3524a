// One of the sniffer's lists beside the plain memo it stands in for: the same
// lines give the same bars, the same picture and the same copied text; its
// menu selects and copies; new lines keep the view at the end only when it
// was there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "diagnostics/forms/SniffLists.h"
#include "support/TestEnv.h"

namespace {

// Puts a SniffList next to a plain QPlainTextEdit and gives both the same lines, sizes and scroll
// positions, so that the memo supplies the expected result. add() feeds both, and expectSameView()
// compares bar ranges, page steps, positions and the drawn pixels. The menu test likewise takes
// the memo's copied text as the measure. Events are processed after each change, because the
// ranges and the picture settle only then.
QByteArray lineOf(int i) {
  // For i = 3 this is "104B|0025|05|065C00DDD|3". The filler is 0 to 39 characters long, so the
  // widest line, which sets the sideways range, is not simply the last one.
  return QByteArray::number(0x1000 + 25 * i, 16).toUpper() + "|0025|05|065C00" +
         QByteArray(i % 40, 'A' + char(i % 26)) + '|' + QByteArray::number(i);
}

class SniffListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(700, 400);
    // Anything that affects the viewport's size or text metrics has to be equal, or the pictures
    // could not match. The bars stay on so that their appearance does not change the viewport.
    for (QPlainTextEdit* list :
         {static_cast<QPlainTextEdit*>(&memo), static_cast<QPlainTextEdit*>(&sniff)}) {
      list->setParent(&window);
      list->setReadOnly(true);
      list->setLineWrapMode(QPlainTextEdit::NoWrap);
      list->setFont(QFont(QStringLiteral("Courier New"), 9));
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    memo.setGeometry(0, 0, 340, 400);
    sniff.setGeometry(350, 0, 340, 400);
    window.show();
    QApplication::processEvents();
  }
  void add(int from, int to) {
    for (int i = from; i < to; ++i) {
      memo.appendPlainText(QString::fromLatin1(lineOf(i)));
      sniff.appendLine(lineOf(i));
    }
    // Called once after the whole batch: appendLine takes the lines, and this brings the view up
    // to date.
    sniff.linesAdded();
    QApplication::processEvents();
  }
  static QImage picture(QPlainTextEdit& list) {
    // Just the viewport, without bars or frame, and in one pixel format so that the images can be
    // compared directly.
    return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  void expectSameView(const char* what) {
    SCOPED_TRACE(what);
    for (const Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
      QScrollBar* m = o == Qt::Vertical ? memo.verticalScrollBar() : memo.horizontalScrollBar();
      QScrollBar* s = o == Qt::Vertical ? sniff.verticalScrollBar() : sniff.horizontalScrollBar();
      EXPECT_EQ(s->maximum(), m->maximum()) << o;
      EXPECT_EQ(s->pageStep(), m->pageStep()) << o;
      EXPECT_EQ(s->value(), m->value()) << o;
    }
    EXPECT_TRUE(picture(sniff) == picture(memo));
  }

  TestEnv env;
  // Declared before its two children, so it is destroyed after them. The other way round, the
  // window would delete members that it did not allocate.
  QWidget window;
  QPlainTextEdit memo;
  SniffList sniff;
};

TEST_F(SniffListTest, ShowsAndScrollsAsThePlainMemo) {
  expectSameView("empty");
  add(0, 5);
  expectSameView("a few lines");
  add(5, 300);
  ASSERT_GT(sniff.verticalScrollBar()->maximum(), 200);
  expectSameView("at the end");
  // Ends on 57, the position the next step expects to find unchanged.
  for (const int top : {0, 1, 57}) {
    memo.verticalScrollBar()->setValue(top);
    sniff.verticalScrollBar()->setValue(top);
    memo.horizontalScrollBar()->setValue(24);
    sniff.horizontalScrollBar()->setValue(24);
    QApplication::processEvents();
    expectSameView("scrolled");
  }
  // Scrolled up, new lines leave the view where it is.
  add(300, 320);
  EXPECT_EQ(sniff.verticalScrollBar()->value(), 57);
  expectSameView("more lines while scrolled up");
  window.resize(500, 250);
  memo.setGeometry(0, 0, 240, 250);
  sniff.setGeometry(250, 0, 240, 250);
  QApplication::processEvents();
  expectSameView("smaller");

  EXPECT_EQ(ListLines(&sniff), memo.toPlainText().split(u'\n'));
  EXPECT_EQ(ListLineCount(&sniff), 320);
  sniff.clear();
  EXPECT_EQ(ListLineCount(&sniff), 0);
  // A range left over from the old lines would allow scrolling through nothing.
  EXPECT_EQ(sniff.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(sniff.horizontalScrollBar()->maximum(), 0);
}

TEST_F(SniffListTest, ItsMenuSelectsAllAndCopies) {
  add(0, 30);
  // The menu as a right click brings it: one action chosen, as a user does.
  const auto choose = [this](const QString& action) {
    bool shown = false;
    // Set before the event is sent, so that it fires while the menu is open. The result says
    // whether a menu appeared, not whether the entry was enabled; the first Copy below relies on
    // that.
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = true;
      for (QAction* a : menu->actions())
        if (a->text().remove(u'&').startsWith(action) && a->isEnabled()) a->trigger();
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            sniff.viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(sniff.viewport(), &event);
    return shown;
  };
  QApplication::clipboard()->setText(QStringLiteral("before"));
  ASSERT_TRUE(choose(QStringLiteral("Copy")));
  EXPECT_EQ(QApplication::clipboard()->text(), "before");  // nothing selected: nothing copied

  ASSERT_TRUE(choose(QStringLiteral("Select All")));
  EXPECT_TRUE(sniff.allSelected());
  add(30, 32);  // lines added later are selected too, as in the memo
  memo.selectAll();
  memo.copy();
  const QString memoCopy = QApplication::clipboard()->text();
  ASSERT_TRUE(choose(QStringLiteral("Copy")));
  EXPECT_EQ(QApplication::clipboard()->text(), memoCopy);
  // 32 lines have 31 breaks between them and none at the end.
  EXPECT_EQ(QApplication::clipboard()->text().count(u'\n'), 31);

  sniff.clear();
  // Clearing drops the selection too, so lines added afterwards do not start out selected.
  EXPECT_FALSE(sniff.allSelected());
}

}  // namespace
