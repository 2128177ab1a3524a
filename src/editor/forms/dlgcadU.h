#pragma once
#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

#include "editor/cad/CadDocument.h"
#include "editor/cad/CadView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QScrollArea;
class QToolButton;
class QWheelEvent;
class QWidget;
class CadPaintBox;

// The "CAD to JPG converter": opens a CAD drawing (DXF or SVG), shows it at
// a chosen zoom with pan, scrolling, layers and background colour, and saves
// what the view shows as a trimmed JPG picture for an area's floor plan.
// Opening, rendering and saving are done by the core (editor/cad); the form
// copies its controls into the view state and back.
class TfmCADDLLdemo : public QDialog {
 public:
  explicit TfmCADDLLdemo(QWidget* owner = nullptr);
  ~TfmCADDLLdemo() override;

  // Handlers, as the controls call them (tests call them too).
  void sbLoad2Click();
  void btnSaveClick();
  void btnColorClick();
  void btnMoveClick();
  void sbHome2Click();
  void cbScaleChange();
  void cbLayouts2CloseUp();
  void chklayerClick();
  void clbLayersClickCheck();
  void btncheckallClick(bool tick);
  void pbDrawingPaint(QPainter& painter);
  void pbDrawingMouseDown(Qt::MouseButton button, const QPoint& pos);
  void pbDrawingMouseMove(Qt::MouseButtons buttons, const QPoint& pos);
  void pbDrawingMouseUp(Qt::MouseButton button);
  // The wheel anywhere on the form steps the zoom list (up: larger).
  void FormMouseWheel(int delta);

  void EnableTools(bool on);
  void TranslateComponents();
  double UnitsPerPixel() const;

  // What the form holds, for the caller and for tests.
  const CadDocument* drawing() const { return m_drawing.get(); }
  const CadViewState& view() const { return m_view; }
  QColor backgroundColour() const { return m_background; }
  QString lastSavedPath() const { return m_lastSaved; }
  bool canClose() const;

  // Tests fix the screen's size and answer the colour dialog.
  void setScreenWidth(double mm, int pixels);
  void setColourChooser(std::function<QColor(const QColor&)> chooser) { m_chooseColour = std::move(chooser); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void FormCreate();
  void buildControls();
  void setControlsEnabled(bool on);
  void repaintDrawing();

  QToolButton* sbLoad2 = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnColor = nullptr;
  QToolButton* btnMove = nullptr;
  QToolButton* sbHome2 = nullptr;
  QToolButton* btn1 = nullptr;
  QToolButton* btn2 = nullptr;
  QComboBox* cbScale = nullptr;
  QComboBox* cbLayouts2 = nullptr;
  QCheckBox* chklayer = nullptr;
  QLabel* lblScale = nullptr;
  QLabel* lblLayouts = nullptr;
  QScrollArea* sb = nullptr;
  CadPaintBox* pbDrawing = nullptr;
  QLabel* lbl = nullptr;
  QWidget* layerPanel = nullptr;
  QListWidget* clbLayers = nullptr;
  QToolButton* btncheckall = nullptr;
  QToolButton* btnuncheckall = nullptr;

  std::unique_ptr<CadDocument> m_drawing;
  CadViewState m_view;
  bool m_fileChosen = false;
  bool m_fillingLayers = false;
  bool m_inDragMove = false;
  QColor m_background = Qt::white;
  double m_screenMm = 0;
  int m_screenPixels = 0;
  QString m_lastSaved;
  std::function<QColor(const QColor&)> m_chooseColour;
};

// Runs the converter modally over `owner` (the SITE tab's "Open CAD
// converter"); returns the last JPG file saved, "" when none was.
QString RunCadConverter(QWidget* owner);
