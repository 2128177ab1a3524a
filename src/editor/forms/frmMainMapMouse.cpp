// The mouse on the map (press point, click, double click, panning by drag),
// the zoom track bar, and the connections of the map editor's controls.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include "app/MainWindowGlobals.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "editor/forms/ToolGroup.h"
#include "editor/map/MapEditRules.h"
#include "editor/map/MapGlobals.h"
#include "platform/ProgramTimer.h"

namespace {

// Turns the paint box's mouse events into the map's handlers: a click is a
// left press and release on the map that is not part of a double click.
class MapMouse final : public QObject {
 public:
  // The window is the parent and deletes the filter; the map is kept for comparison alone.
  MapMouse(TfrmMain* window, QWidget* map) : QObject(window), m_window(window), m_map(map) {}

 protected:
  // Looks at the window only for the mouse events, which never come while
  // the window is being torn down.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != m_map) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
      return false;
    TfrmMain& w = *m_window;
    switch (type) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        w.pbMouseDown(e->button(), point(e).x(), point(e).y(), e->globalPosition().toPoint());
        // A press of another button disarms, so a left release after it is no click.
        m_clickArmed = e->button() == Qt::LeftButton;
        return false;
      }
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Qt sends this event in place of the second press, so the press is recorded here too. The
        // first click has already run pbClick; disarming keeps the second release from running it
        // again.
        w.pbMouseDown(e->button(), point(e).x(), point(e).y(), e->globalPosition().toPoint());
        m_clickArmed = false;
        if (e->button() == Qt::LeftButton) w.pbDblClick();
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        w.pbMouseUp(e->button(), point(e).x(), point(e).y());
        if (e->button() == Qt::LeftButton && m_clickArmed) {
          // Disarmed before the call, because pbClick can open dialogs and let further mouse
          // events in.
          m_clickArmed = false;
          w.pbClick();
        }
        return false;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        w.pbMouseMove(e->buttons(), point(e).x(), point(e).y());
        return false;
      }
      default:
        return false;
    }
  }

 private:
  static QPoint point(const QMouseEvent* e) { return e->position().toPoint(); }
  TfrmMain* m_window;
  QObject* m_map;
  bool m_clickArmed = false;
};

// The Esc key, which the main window sees before the focused control.
class EscapeKey final : public QObject {
 public:
  explicit EscapeKey(TfrmMain* window) : QObject(window), m_window(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // An application filter can see one key press at several objects, as an ignored key travels
    // from the focused widget to its parents. The focus test handles it once, and the window test
    // leaves out dialogs.
    if (!widget || widget->window() != m_window || !widget->hasFocus()) return false;
    // The result is dropped, so the focused control still gets the key.
    m_window->FormKeyPress(static_cast<QKeyEvent*>(event)->key());
    return false;
  }

 private:
  TfrmMain* m_window;
};

// A press on the tool panel itself, beside its buttons, deselects the tool.
class EmptyPanelClick final : public QObject {
 public:
  explicit EmptyPanelClick(TfrmMain* window) : QObject(window), m_window(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      m_window->pnlDesignClick(nullptr);
    return false;
  }

 private:
  TfrmMain* m_window;
};

}  // namespace

void TfrmMain::pbMouseDown(Qt::MouseButton button, int x, int y, const QPoint& globalPos) {
  // Stored in screen coordinates whichever button is pressed, hence before the left-button test.
  gPopupX = globalPos.x();
  gPopupY = globalPos.y();
  if (button != Qt::LeftButton) return;
  gClickX = x;
  gClickY = y;
  // A start of -1 means no drag is under way; a running drag keeps its start.
  if (gDragX == -1) {
    gDragX = x;
    gDragY = y;
  }
}

void TfrmMain::pbMouseUp(Qt::MouseButton button, int, int) {
  if (button == Qt::LeftButton) gDragX = gDragY = -1;
}

void TfrmMain::pbMouseMove(Qt::MouseButtons buttons, int x, int y) {
  // Panning works without a tool and outside a two-click action. gPanning blocks re-entry, since
  // repaintMap runs events, and moves that arrive while tmrslide is active are dropped.
  if (gPanning || !(buttons & Qt::LeftButton) || tmrslide->isActive() ||
      gDesignTool != kToolNone || gToolStep != 0)
    return;
  tmrslide->start();
  QScrollBar* h = sbCfg->horizontalScrollBar();
  QScrollBar* v = sbCfg->verticalScrollBar();
  const int h0 = h->value(), v0 = v->value();
  PanStep step;
  if (!PanMap(gDragX, gDragY, x, y, h0, v0, step)) return;
  gPanning = true;
  h->setValue(step.horizontal);
  v->setValue(step.vertical);
  // Scrolling shifts the map under the pointer, so the start follows what the bars really did,
  // which their limits may cut: x 200 with the bar going from 100 to 130 gives 230. At the edge
  // nothing moves and nothing is repainted.
  if (h->value() != h0 || v->value() != v0) {
    gDragX = x + (h->value() - h0);
    gDragY = y + (v->value() - v0);
    repaintMap();
  }
  gPanning = false;
}

void TfrmMain::tbCfgZoomChange(QObject* sender) {
  // A call with a sender counts only while the left button is down or the tag is set; a null
  // sender passes regardless. Clearing the tag below makes it permit one change.
  if (sender && tagOf(tbCfgZoom) == 0 && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
    return;
  setTag(tbCfgZoom, 0);
  const bool picture = tagOf(imgCfgMap) == 1;
  // The picture size is packed as width times 10000 plus height, so 12800960 gives 1280 and 960;
  // the height must stay below 10000.
  const qint64 size = imgCfgMap->property("hint").toLongLong();
  const QSize range = MapScrollRange(picture, int(size / 10000), int(size % 10000));
  if (picture) imgCfgMap->setFixedSize(range);
  // At least 1 by 1, even for an empty range; the paint box is then sized to cover the whole
  // canvas.
  mapCanvas->setFixedSize(range.expandedTo(QSize(1, 1)));
  pb->setGeometry(0, 0, mapCanvas->width(), mapCanvas->height());
  repaintMap();
}

void TfrmMain::wireMapEditor() {
  pb->installEventFilter(new MapMouse(this, pb));
  // Moves arrive only with a button held, which is all that panning needs.
  pb->setMouseTracking(false);
  qApp->installEventFilter(new EscapeKey(this));
  auto* emptyPanel = new EmptyPanelClick(this);
  for (QWidget* panel : {static_cast<QWidget*>(shaddDevice), static_cast<QWidget*>(shdesignop)})
    panel->installEventFilter(emptyPanel);
  for (ToolGroup* g : designToolGroups())
    connect(g, &ToolGroup::buttonClicked, this,
            [this, g](int index) { bgDesignNodesButtonClicked(g, index); });
  // Unlike toggled, clicked is not sent when code calls setChecked, so code that changes a box
  // must repaint by itself.
  for (QCheckBox* box : {cboShowNodesInfo, cboShowGrid, cboDesignShowLinks, cboDesignShowWalls,
                         cboDesignAlignWalls, cboDesignEnableMeas, cboDesignLocLinksQ,
                         chkCommOnlyDeviceLink})
    connect(box, &QCheckBox::clicked, this, [this] { cboShowNodesInfoClick(); });
  for (QCheckBox* box : {cboShowMap, chkDiagLog})
    connect(box, &QCheckBox::clicked, this, [this] { cboShowMapClick(); });
  connect(cboShowWallsInfo, &QCheckBox::clicked, this, [this] { cboShowWallsInfoClick(); });
  bindAction(btnCfgDelLinks, [this](QObject* sender) { btnCfgDelLinksClick(sender); });
  bindAction(btnCfgDelLinksNoRem, [this](QObject* sender) { btnCfgDelLinksNoRemClick(sender); });
}
