#pragma once
#include "app/forms/EditorDialog.h"

class PaintBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPoint;

// "Edit energy scan record": the location name of a scan and its position
// on the area picture. The picture is drawn proportionally from the panel's
// top-left corner; a press on it places the location (in picture pixels),
// "Delete position" removes it. Without a readable picture the panel says
// why and the position stays as it was.
class TdlgEditEnergyScan : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditEnergyScan(QWidget* owner = nullptr);

  void SetRecord(int areaId, const QString& areaName, int y, int x, const QString& dateText,
                 const QString& location);
  void GetRecord(QString& location, int& x, int& y) const;

  void btnOkClick();
  void btnDelClick();
  // A press on the picture or the paint box (paint-box coordinates).
  void pbMouseDown(const QPoint& at);
  void pbPaint(QPainter& painter);
  void FormResize();

  int positionX() const { return m_x; }
  int positionY() const { return m_y; }
  double scale() const { return m_scale; }
  bool hasPicture() const;

  QLineEdit* edtArea = nullptr;
  QLineEdit* edtLocation = nullptr;
  QLineEdit* edtDate = nullptr;
  QWidget* pnlImage = nullptr;
  QLabel* img = nullptr;
  PaintBox* pb = nullptr;
  QLabel* lblImageState = nullptr;
  QPushButton* btnDel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString m_location;
  int m_x = -1;
  int m_y = -1;
  double m_scale = 1.0;
  QSize m_pictureSize;
};
