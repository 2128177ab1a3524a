#pragma once
// A user's mouse: clicks that reach a widget the way the window system's
// clicks do, through its top-level window (which picks the widget under the
// pointer, honours modal dialogs and grabs, and turns a right click into a
// context-menu request), not straight into the widget's handlers.
#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace UserInput {

// Where `pos` of `widget` lies in its top-level window (the widget's
// centre when `pos` is null).
inline QPoint windowPoint(const QWidget* widget, QPoint pos = QPoint()) {
  if (pos.isNull()) pos = widget->rect().center();
  return widget->mapTo(widget->window(), pos);
}

inline QWindow* windowOf(const QWidget* widget) {
  const QWidget* top = widget->window();
  return top->windowHandle();
}

inline void press(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                  QPoint pos = QPoint()) {
  QTest::mousePress(windowOf(widget), button, Qt::NoModifier, windowPoint(widget, pos));
}

inline void release(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                    QPoint pos = QPoint()) {
  QTest::mouseRelease(windowOf(widget), button, Qt::NoModifier, windowPoint(widget, pos));
}

inline void click(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                  QPoint pos = QPoint()) {
  QTest::mouseClick(windowOf(widget), button, Qt::NoModifier, windowPoint(widget, pos));
}

inline void doubleClick(const QWidget* widget, QPoint pos = QPoint()) {
  QTest::mouseDClick(windowOf(widget), Qt::LeftButton, Qt::NoModifier, windowPoint(widget, pos));
}

// Right-clicks `pos` of `widget` and, when `menu` opened, clicks its entry
// named `entry`; false when the menu or the entry is not there.
inline bool chooseFromContextMenu(const QWidget* widget, QPoint pos, QMenu* menu,
                                  const QString& entry) {
  click(widget, Qt::RightButton, pos);
  if (!menu->isVisible()) return false;
  for (QAction* action : menu->actions())
    if (action->objectName() == entry) {
      click(menu, Qt::LeftButton, menu->actionGeometry(action).center());
      return true;
    }
  menu->close();
  return false;
}

}  // namespace UserInput
