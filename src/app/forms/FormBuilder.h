#pragma once
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QToolButton>

// Helpers of the code that builds forms: every control gets the objectName
// of the member it is stored in, so tests and the style walker find it.
#define QV_MAKE(member, Type, ...)                  \
  do {                                              \
    member = new Type(__VA_ARGS__);                 \
    member->setObjectName(QStringLiteral(#member)); \
  } while (0)

namespace FormBuilder {

// A page title in capitals on the pale band of the program's look.
QLabel* titleLabel(const QString& text, QWidget* parent);
// The look of a section title: bold, a little larger, on the highlight colour.
void styleTitleLabel(QLabel* label);
// A caption label of a field.
QLabel* fieldLabel(const QString& text, QWidget* parent);
// A push button with a glyph; the hint is its tooltip.
void styleGlyphButton(QPushButton* button, const QString& caption, const QString& hint,
                      const QIcon& icon, int height = 34);
// The "Next step" arrow button of a wizard (named btnNext).
QPushButton* nextStepButton(QWidget* parent);
// A wizard's instruction reads as part of the form, not as an input field,
// and its step caption is blue.
void styleWizardText(QWidget* notes, QLabel* step);
// A small square tool button with a glyph only.
void styleToolButton(QToolButton* button, const QString& hint, const QIcon& icon, int size = 34);
// The help button of a page part ("?").
void styleHelpButton(QPushButton* button, const QString& hint);

}  // namespace FormBuilder
