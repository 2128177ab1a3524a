#pragma once
// Layout checks of a shown dialog for the widget tests: a control outside the
// form, a caption cut short, two controls over each other.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStyle>

#include "app/forms/ProgramLook.h"

// The program's own look (app/forms/ProgramLook.h) while it lives; the
// test program's look comes back afterwards.
class ProgramLookScope {
 public:
  ProgramLookScope()
      : m_font(QApplication::font()),
        m_palette(QApplication::palette()),
        m_style(QApplication::style()->name()) {
    ApplyProgramLook(*qApp);
  }
  ~ProgramLookScope() {
    QApplication::setFont(m_font);
    QApplication::setPalette(m_palette);
    QApplication::setStyle(m_style);
  }
  ProgramLookScope(const ProgramLookScope&) = delete;
  ProgramLookScope& operator=(const ProgramLookScope&) = delete;

 private:
  QFont m_font;
  QPalette m_palette;
  QString m_style;
};

inline bool isControl(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QPlainTextEdit*>(w);
}

// The controls the user sees, without the inner parts of a control.
inline QList<QWidget*> shownControls(QDialog& dialog) {
  QList<QWidget*> controls;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (!isControl(w) || !w->isVisibleTo(&dialog)) continue;
    bool inner = false;
    for (QWidget* p = w->parentWidget(); p && p != &dialog; p = p->parentWidget())
      inner = inner || isControl(p);
    if (!inner) controls.append(w);
  }
  return controls;
}

inline QRect rectIn(QDialog& dialog, const QWidget* w) {
  return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size());
}

// What a user would see wrong with the shown dialog, one line each.
inline QStringList layoutFaults(QDialog& dialog) {
  QStringList faults;
  const QList<QWidget*> controls = shownControls(dialog);
  for (QWidget* w : controls) {
    const QString name = w->objectName().isEmpty()
                             ? QString::fromLatin1(w->metaObject()->className()) + u' ' +
                                   w->property("text").toString()
                             : w->objectName();
    if (!dialog.rect().contains(rectIn(dialog, w)))
      faults << name + QStringLiteral(" lies outside the form");
    auto* label = qobject_cast<QLabel*>(w);
    auto* button = qobject_cast<QAbstractButton*>(w);
    if ((label && !label->wordWrap()) || button)
      if (w->sizeHint().width() > w->width() + 1) faults << name + QStringLiteral(" is cut");
    for (QWidget* other : controls)
      if (other < w && rectIn(dialog, w).intersects(rectIn(dialog, other)))
        faults << name + QStringLiteral(" overlaps ") + other->objectName();
  }
  return faults;
}
