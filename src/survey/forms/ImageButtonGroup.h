#pragma once
#include <QWidget>

class ImageList;

// A row of picture buttons that only shows a choice: one button per picture
// of an image list (from `first`, `count` of them), the chosen one on the
// highlight colour with a black frame one pixel inside it, the others on the
// tool grey. The user cannot press them.
class ImageButtonGroup : public QWidget {
 public:
  ImageButtonGroup(const ImageList* icons, int first, int count, QWidget* parent = nullptr);
  int itemIndex() const { return m_index; }
  void setItemIndex(int index);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ImageList* m_icons;
  int m_first;
  int m_count;
  int m_index = 0;
};
