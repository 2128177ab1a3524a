/*
 * Wraps one square tool button and colours it through a style sheet rebuilt whenever the selection
 * changes. A click only emits buttonClicked(0); the button looks selected once the owner calls
 * setItemSelected(), which does nothing when the state stays the same.
 */
#include "editor/forms/ToolGroup.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "app/Colours.h"
#include "app/forms/Controls.h"

ToolGroup::ToolGroup(const QString& name, int tag, const QString& hint, int side, QWidget* parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_tag(tag) {
  setObjectName(name);
  setTag(this, tag);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_button);
  m_button->setObjectName(name + QStringLiteral("_0"));
  m_button->setToolTip(hint);
  m_button->setFixedSize(side, side);
  m_button->setIconSize(QSize(side - 14, side - 14));
  connect(m_button, &QToolButton::clicked, this, [this] { Q_EMIT buttonClicked(0); });
  updateLook();
}

void ToolGroup::setItemSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  updateLook();
}

// Selection wins over pressing, so a selected button keeps its colour while held down. With red in
// the low byte, 0xF0CDA7 is red A7, green CD, blue F0: a light blue.
int ToolGroup::ButtonColour(bool selected, bool pressed) {
  if (selected) return 0xF0CDA7;
  return pressed ? 0xFFDDC4 : 0xC8D0D4;
}

void ToolGroup::updateLook() {
  const auto css = [](int colour) { return ColorFromInt(colour).name(); };
  m_button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }"
                     "QToolButton:pressed { background: %2; }"
                     "QToolButton:disabled { color: #909090; }")
          .arg(css(ButtonColour(m_selected, false)), css(ButtonColour(m_selected, true))));
}
