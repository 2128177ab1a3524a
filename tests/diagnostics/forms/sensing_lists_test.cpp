// The sniffer's two lists: the same lines, the same scroll position whatever
// scrolls them, no clicks or keys; and the dialog as a user sees it (with
// QV_SHOT_DIR set, a screenshot after a few hundred frames).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QWheelEvent>

#include "diagnostics/forms/SensingTestSupport.h"
#include "diagnostics/forms/SniffLists.h"
#include "support/UserInput.h"

namespace {

// Drives the two lists of the dialog with the events a user would cause and checks that they stay
// in step. The fixture's shown() fills an open, visible dialog with lines of known width; wheel(),
// the scroll bars, key and mouse events then act on one list, and the other is read for the same
// position. Other tests look at the caption, the layout at the smallest size and the right-click
// menu. The dialog must be shown and its events processed before bars or geometry mean anything.
void wheel(QWidget* target, QPoint delta) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  // The angle delta is what counts, as the pixel delta is left empty: 120 is one notch, a negative
  // y scrolls down and a negative x scrolls right.
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

class SensingLists : public SensingTest {
 protected:
  TdlgSensing& shown(int lines) {
    TdlgSensing& d = open({5});
    d.show();
    // Lets the layout settle first, so that the bars get their ranges from the final list sizes.
    QApplication::processEvents();
    // Each frame has 8 + 44 characters, wide enough to need sideways scrolling. The filler runs
    // from A to F by i % 6, so it stays valid hex and neighbouring lines differ.
    for (int i = 0; i < lines; ++i)
      d.ProcessSniffLine(sim::sniffLine(0x1000 + 25 * i, 5,
                                        "1A5C0001" + QByteArray(2 * 22, 'A' + char(i % 6))));
    d.FlushPending();
    QApplication::processEvents();
    return d;
  }
  QScrollBar* bar(QPlainTextEdit* list, Qt::Orientation o) {
    return o == Qt::Vertical ? list->verticalScrollBar() : list->horizontalScrollBar();
  }
};

TEST_F(SensingLists, BothListsScrollTogether) {
  TdlgSensing& d = shown(300);
  ASSERT_EQ(ListLineCount(d.memSniff), 300);
  ASSERT_EQ(ListLineCount(d.memSniffTranslated), 300);
  QScrollBar* rawBar = bar(d.memSniff, Qt::Vertical);
  QScrollBar* decodedBar = bar(d.memSniffTranslated, Qt::Vertical);
  ASSERT_EQ(rawBar->maximum(), decodedBar->maximum());
  // Room enough that 40, set below, is a real position well above the end.
  ASSERT_GT(rawBar->maximum(), 100);
  // New lines brought both to the end.
  EXPECT_EQ(rawBar->value(), rawBar->maximum());
  EXPECT_EQ(decodedBar->value(), rawBar->maximum());

  rawBar->setValue(40);
  EXPECT_EQ(decodedBar->value(), 40);
  // Now the decoded list leads: the link has to work in both directions, and a page up from 40
  // must land below 40 in both.
  decodedBar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(rawBar->value(), decodedBar->value());
  EXPECT_LT(rawBar->value(), 40);
  wheel(d.memSniffTranslated->viewport(), QPoint(0, -120));
  EXPECT_GT(decodedBar->value(), 0);
  EXPECT_EQ(rawBar->value(), decodedBar->value());
  wheel(d.memSniff->viewport(), QPoint(0, 240));
  EXPECT_EQ(rawBar->value(), decodedBar->value());
  // Neither passed it back: the tags are clear again.
  EXPECT_EQ(tagOf(d.memSniff), 0);
  EXPECT_EQ(tagOf(d.memSniffTranslated), 0);

  QScrollBar* rawSide = bar(d.memSniff, Qt::Horizontal);
  QScrollBar* decodedSide = bar(d.memSniffTranslated, Qt::Horizontal);
  // A smaller range would clamp the 30 set next and leave the wheel no room to go further right.
  ASSERT_GT(rawSide->maximum(), 30);
  decodedSide->setValue(30);
  EXPECT_EQ(rawSide->value(), 30);
  wheel(d.memSniff->viewport(), QPoint(-120, 0));
  EXPECT_EQ(decodedSide->value(), rawSide->value());
  EXPECT_GT(rawSide->value(), 30);
}

TEST_F(SensingLists, TheListsTakeNoClicksOrKeys) {
  TdlgSensing& d = shown(20);
  for (QPlainTextEdit* list : {d.memSniff, d.memSniffTranslated}) {
    const QPoint at(30, 5);
    // Mouse events go to the viewport, which receives them in a scroll area, while keys go to the
    // list itself.
    QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(list, &selectAll);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QApplication::sendEvent(list, &home);
    EXPECT_FALSE(list->textCursor().hasSelection());
    // characterCount() includes the final paragraph mark, so one less is the last cursor position.
    // Ctrl+Home would have moved the cursor to 0 in a document with text.
    EXPECT_EQ(list->textCursor().position(), list->document()->characterCount() - 1);
    EXPECT_FALSE(list->hasFocus());
  }
  EXPECT_EQ(bar(d.memSniff, Qt::Vertical)->value(), bar(d.memSniffTranslated, Qt::Vertical)->value());
}

TEST_F(SensingLists, TheCaptionNamesTheMultiDongleMode) {
  gSensInput = true;
  EXPECT_EQ(open({5}).windowTitle(), "Packets sensing (sensing input)");
  // Cleared first, so that the second dialog opens with the output flag alone.
  gSensInput = false;
  gSensOutput = true;
  EXPECT_EQ(open({5}).windowTitle(), "Packets sensing (sensing output)");
}

TEST_F(SensingLists, AtItsMinimumSizeEverythingFitsAndLinesUp) {
  listen({hearing(300, 5, 1)});
  TdlgSensing& d = open({5});
  d.show();
  d.resize(d.minimumSize());
  QApplication::processEvents();
  d.btnStart->click();
  // One start marker and 300 frames.
  ASSERT_TRUE(waitLines(301, 20000));
  d.FlushPending();
  QApplication::processEvents();

  // Every control of the top panel inside it, none over another.
  QList<QWidget*> top{d.btnStart, d.btnStop,    d.btnSave,    d.btnClear,  d.cboAutosave,
                      d.pbOperation, d.lblLegend1, d.lblLegend2, d.lblLegend3};
  for (QWidget* w : top) {
    // geometry() is relative to the parent, so comparing it with the panel's own rect holds for
    // direct children of pnlTop.
    const QRect r = w->geometry();
    EXPECT_TRUE(d.pnlTop->rect().contains(r)) << qPrintable(w->objectName());
    EXPECT_GE(r.width(), w->minimumSizeHint().width()) << qPrintable(w->objectName());
    for (QWidget* other : top) {
      if (other == w) continue;
      // Rectangles that merely touch do not intersect; one shared pixel is enough to fail.
      EXPECT_FALSE(r.intersects(other->geometry())) << qPrintable(w->objectName());
    }
  }
  // The legends are whole.
  for (QLabel* legend : {d.lblLegend1, d.lblLegend2, d.lblLegend3})
    EXPECT_GE(legend->width(), legend->fontMetrics().horizontalAdvance(legend->text()));
  // The headers stand above their lists, of the same width, in the same font.
  for (auto [header, list] : {std::pair<SniffHeader*, QPlainTextEdit*>{d.memSniffHeader, d.memSniff},
                              {d.memSniffTranslatedHeader, d.memSniffTranslated}}) {
    // Mapped to the dialog, because a header and its list need not have the same parent.
    EXPECT_EQ(header->mapTo(&d, QPoint(0, 0)).x(), list->mapTo(&d, QPoint(0, 0)).x());
    EXPECT_EQ(header->width(), list->width());
    EXPECT_EQ(header->font(), list->font());
  }
  EXPECT_EQ(d.memSniff->width(), 353);
  EXPECT_EQ(bar(d.memSniff, Qt::Vertical)->value(), bar(d.memSniffTranslated, Qt::Vertical)->value());

  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty())
    d.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/sensing_dialog.png"));
  // The dialog refuses to close while sensing, so the run is ended before the fixture takes it
  // down.
  d.btnStop->click();
}

}  // namespace

namespace {

// The lists take no left clicks or keys, but a right click brings the
// read-only memo's menu: "Select All", then "Copy", puts the frames heard on
// the clipboard.
TEST_F(SensingLists, ARightClickOnAListOffersSelectAllAndCopy) {
  TdlgSensing& d = shown(12);
  for (SniffList* list : {d.memSniff, d.memSniffTranslated}) {
    SCOPED_TRACE(list->objectName().toStdString());
    // Opens the menu by a right click and picks an entry from inside it. The timer is set before
    // the click because the menu is handled while that click is still running; the callback writes
    // to a local by reference, so it has to run before choose returns. False means that no menu
    // came up or no enabled entry matched.
    const auto choose = [list](const QString& entry) {
      bool chosen = false;
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // The ampersand marks the shortcut letter and is taken out of the text. Matching the start
        // lets a key hint follow the name.
        for (QAction* a : menu->actions())
          if (a->isEnabled() && a->text().remove(u'&').startsWith(entry)) {
            chosen = true;
            UserInput::click(menu, Qt::LeftButton, menu->actionGeometry(a).center());
            return;
          }
        // Without a match the menu is closed here, or it would stay open and hold up the test.
        menu->close();
      });
      UserInput::click(list->viewport(), Qt::RightButton, QPoint(30, 10));
      return chosen;
    };
    // A known text, so that a Copy that does nothing cannot pass on what an earlier turn left.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(choose(QStringLiteral("Select All")));
    ASSERT_TRUE(choose(QStringLiteral("Copy")));
    // A line break after the last line would give a thirteenth, empty entry and fail the
    // comparison.
    const QStringList copied = QApplication::clipboard()->text().split(u'\n');
    EXPECT_EQ(copied, ListLines(list));
    EXPECT_EQ(copied.size(), 12);
  }
}

}  // namespace
