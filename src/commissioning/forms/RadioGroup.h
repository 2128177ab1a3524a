#pragma once
#include <QGroupBox>
#include <QList>

class QComboBox;
class QRadioButton;

// A titled group of radio buttons, one of which is chosen, addressed by item
// index as the forms' rules speak of them. `clicked` fires when the user
// chooses an item (not when the program sets one).
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent);

  int itemIndex() const;
  void setItemIndex(int index);
  QString itemText(int index) const;
  void setItemText(int index, const QString& text);
  QRadioButton* item(int index) const { return m_items.value(index); }
  int count() const { return int(m_items.size()); }

 Q_SIGNALS:
  void clicked();

 private:
  QList<QRadioButton*> m_items;
};

// The lists of the communication settings: channels "1".."17" (item i =
// channel i + 1) and sync bytes "01".."FF" (item i = byte i + 1).
void fillChannelList(QComboBox* list);
void fillSyncList(QComboBox* list);
// Selects an item by index; an index outside the list leaves none selected.
void selectItem(QComboBox* list, int index);
