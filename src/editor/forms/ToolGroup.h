#pragma once
#include <QWidget>

class QToolButton;

// One tool of the DESIGN page: a group holding a single square button, the
// tool number in the group's Tag, and the group's selected item. The button
// is drawn in the colour of its state: grey normally, blue while it is the
// group's selected item, pale blue while pressed and not selected.
class ToolGroup : public QWidget {
  Q_OBJECT
 public:
  ToolGroup(const QString& name, int tag, const QString& hint, int side, QWidget* parent);

  QToolButton* button() const { return m_button; }
  int tag() const { return m_tag; }
  bool itemSelected() const { return m_selected; }
  void setItemSelected(bool selected);

  // The colour a button is drawn in (red in the low byte, as the forms store it).
  static int ButtonColour(bool selected, bool pressed);

 Q_SIGNALS:
  void buttonClicked(int index);

 private:
  void updateLook();
  QToolButton* m_button;
  int m_tag;
  bool m_selected = false;
};
