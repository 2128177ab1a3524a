#include "app/forms/FormBuilder.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "app/Colours.h"
#include "app/forms/Controls.h"

namespace FormBuilder {

QLabel* titleLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  styleTitleLabel(label);
  return label;
}

void styleTitleLabel(QLabel* label) {
  QFont f = label->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 1);
  label->setFont(f);
  label->setMinimumHeight(28);
  label->setContentsMargins(8, 0, 8, 0);
  label->setAutoFillBackground(true);
  setDesignColour(label, Look::kHighlightMarker);
}

QLabel* fieldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  return label;
}

void styleGlyphButton(QPushButton* button, const QString& caption, const QString& hint,
                      const QIcon& icon, int height) {
  button->setText(caption);
  button->setToolTip(hint);
  if (!icon.isNull()) {
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
  }
  button->setMinimumHeight(height);
}

QPushButton* nextStepButton(QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QStringLiteral("btnNext"));
  styleGlyphButton(button, QString(), QStringLiteral("Next step"),
                   parent->style()->standardIcon(QStyle::SP_ArrowForward));
  button->setMinimumSize(64, 34);
  return button;
}

void styleWizardText(QWidget* notes, QLabel* step) {
  QPalette palette = notes->palette();
  palette.setColor(QPalette::Base, notes->window()->palette().color(QPalette::Window));
  notes->setPalette(palette);
  QPalette caption = step->palette();
  caption.setColor(QPalette::WindowText, QColor(0, 0, 255));
  step->setPalette(caption);
}

void styleToolButton(QToolButton* button, const QString& hint, const QIcon& icon, int size) {
  button->setToolTip(hint);
  button->setIcon(icon);
  button->setIconSize(QSize(size - 8, size - 8));
  button->setFixedSize(size, size);
  button->setAutoRaise(false);
}

void styleHelpButton(QPushButton* button, const QString& hint) {
  button->setText(QStringLiteral("?"));
  button->setToolTip(hint);
  button->setFixedSize(28, 28);
  QFont f = button->font();
  f.setBold(true);
  button->setFont(f);
}

}  // namespace FormBuilder
