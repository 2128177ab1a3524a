/*
 * Builds a group box of radio buttons addressed by position, plus helpers that fill and select
 * combo box lists. The order of m_items is the order of the titles given, and every index access
 * is range-checked.
 */
#include "commissioning/forms/RadioGroup.h"

#include <QComboBox>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 4, 6, 4);
  for (const QString& text : items) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(objectName() + QString::number(m_items.size()));
    layout->addWidget(button);
    // Qt emits clicked for user action but not for setChecked, so setItemIndex does not set off
    // the group's signal.
    connect(button, &QRadioButton::clicked, this, &RadioGroup::clicked);
    m_items.append(button);
  }
  layout->addStretch(1);
}

int RadioGroup::itemIndex() const {
  for (int i = 0; i < m_items.size(); ++i)
    if (m_items.at(i)->isChecked()) return i;
  return -1;
}

void RadioGroup::setItemIndex(int index) {
  // An index outside the group, -1 included, leaves the present choice standing.
  if (index >= 0 && index < m_items.size()) m_items.at(index)->setChecked(true);
}

QString RadioGroup::itemText(int index) const {
  return index >= 0 && index < m_items.size() ? m_items.at(index)->text() : QString();
}

void RadioGroup::setItemText(int index, const QString& text) {
  if (index >= 0 && index < m_items.size()) m_items.at(index)->setText(text);
}

void fillChannelList(QComboBox* list) {
  for (int c = 1; c <= 17; ++c) list->addItem(QString::number(c));
}

void fillSyncList(QComboBox* list) {
  // Two hex digits, zero-padded and then upper-cased: byte 10 becomes "0A".
  for (int b = 1; b <= 255; ++b)
    list->addItem(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper());
}

void selectItem(QComboBox* list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
