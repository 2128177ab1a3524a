/*
 * Shows a CAD drawing, lets the user zoom it, move it and switch its layers, and saves the view as
 * a JPG. The open drawing, the view state and the background colour are shared: the input handlers
 * change them and ask for a repaint, the paint box draws from them, and saving passes on the same
 * three. EnableTools switches the controls that need a file, and m_fileChosen records that an open
 * has run to its end. The drawing can still be null then, after a failed open. Saving processes
 * events in mid-run, so it disables the controls first.
 */
#include "editor/forms/dlgcadU.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/forms/ModalRunner.h"
#include "app/frmHelperU.h"
#include "editor/cad/CadRender.h"
#include "app/forms/frmHelperStyle.h"

namespace {

const char* const kOpenFilter =
    "CAD Drawings|*.dwg;*.dxf;*.plt;*.hgl;*.hg;*.hpg;*.plo;*.hp;*.hp1;*.hp2;*.hpgl;*.hpgl2;*.gl2;*.prn;*.spl;"
    "*.rtl;*.cgm;*.svg|All files|*.*";

// The button starts without text; setHint adds it later, translated, to the visible ones.
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

// A button's text and hint from one source text.
void setHint(QToolButton* button, const QString& source) {
  button->setText(Translate(source));
  button->setToolTip(Translate(source));
}

// A pen one pixel wide draws a rectangle one pixel wider and higher than its given size, so 15 x
// 15 puts the frame exactly on the edge of the 16 x 16 picture.
QIcon swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, 15, 15);
  return QIcon(pixmap);
}

}  // namespace

// The paint box: a 4096 x 4096 surface in the scroll box that hands its
// painting and mouse to the form.
class CadPaintBox final : public QWidget {
 public:
  // The surface keeps its size at any zoom: zooming changes the form's view state, not this
  // widget, so the scroll range does not depend on it.
  explicit CadPaintBox(TfmCADDLLdemo* form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(QStringLiteral("pbDrawing"));
    setFixedSize(kCadRenderSize, kCadRenderSize);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    m_form->pbDrawingPaint(painter);
  }
  void mousePressEvent(QMouseEvent* e) override { m_form->pbDrawingMouseDown(e->button(), e->position().toPoint()); }
  void mouseMoveEvent(QMouseEvent* e) override { m_form->pbDrawingMouseMove(e->buttons(), e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* e) override { m_form->pbDrawingMouseUp(e->button()); }

 private:
  TfmCADDLLdemo* m_form;
};

TfmCADDLLdemo::TfmCADDLLdemo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("fmCADDLLdemo"));
  buildControls();
  FormCreate();
}

TfmCADDLLdemo::~TfmCADDLLdemo() = default;

void TfmCADDLLdemo::buildControls() {
  setMinimumSize(800, 600);
  setSizeGripEnabled(true);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  auto* tools = new QHBoxLayout(top);
  tools->setContentsMargins(4, 4, 4, 4);
  sbLoad2 = toolButton(top, "sbLoad2", QStyle::SP_DialogOpenButton);
  btnSave = toolButton(top, "btnSave", QStyle::SP_DialogSaveButton);
  btnColor = toolButton(top, "btnColor", QStyle::SP_DesktopIcon);
  btn1 = toolButton(top, "btn1", QStyle::SP_MediaPlay);   // picture of the pan tool switched on
  btn2 = toolButton(top, "btn2", QStyle::SP_MediaPause);  // and switched off
  btn1->hide();
  btn2->hide();
  btnMove = toolButton(top, "btnMove", QStyle::SP_MediaPause);
  btnMove->setCheckable(true);
  sbHome2 = toolButton(top, "sbHome2", QStyle::SP_DirHomeIcon);
  lblScale = new QLabel(top);
  cbScale = new QComboBox(top);
  cbScale->setObjectName(QStringLiteral("cbScale"));
  cbScale->addItems(cadScaleItems());
  cbScale->setMaxVisibleItems(20);
  lblLayouts = new QLabel(top);
  cbLayouts2 = new QComboBox(top);
  cbLayouts2->setObjectName(QStringLiteral("cbLayouts2"));
  cbLayouts2->setMinimumContentsLength(12);
  chklayer = new QCheckBox(top);
  chklayer->setObjectName(QStringLiteral("chklayer"));
  for (QWidget* w : std::initializer_list<QWidget*>{sbLoad2, btnSave, btnColor, btnMove, sbHome2, lblScale, cbScale,
                                                    lblLayouts, cbLayouts2, chklayer})
    tools->addWidget(w);
  tools->addStretch(1);

  sb = new QScrollArea(this);
  sb->setObjectName(QStringLiteral("sb"));
  sb->setWidgetResizable(false);
  pbDrawing = new CadPaintBox(this, sb);
  sb->setWidget(pbDrawing);
  // Wheel events are caught at the viewport, before the scroll area can scroll with them.
  sb->viewport()->installEventFilter(this);
  // A child of the scroll box and not of its content, so the message keeps its place while the
  // drawing scrolls.
  lbl = new QLabel(sb);
  lbl->setObjectName(QStringLiteral("lbl"));
  lbl->setStyleSheet(QStringLiteral("QLabel { color: grey; font-style: italic; background: white; }"));
  lbl->hide();

  layerPanel = new QWidget(this);
  layerPanel->setObjectName(QStringLiteral("pnlLayers"));
  auto* layerBox = new QVBoxLayout(layerPanel);
  auto* layerButtons = new QHBoxLayout;
  btncheckall = toolButton(layerPanel, "btncheckall", QStyle::SP_DialogYesButton);
  btnuncheckall = toolButton(layerPanel, "btnuncheckall", QStyle::SP_DialogNoButton);
  layerButtons->addWidget(btncheckall);
  layerButtons->addWidget(btnuncheckall);
  layerButtons->addStretch(1);
  clbLayers = new QListWidget(layerPanel);
  clbLayers->setObjectName(QStringLiteral("clbLayers"));
  layerBox->addLayout(layerButtons);
  layerBox->addWidget(clbLayers);
  // The layer list and the drawing share one place in the layout; chklayerClick shows one and
  // hides the other.
  layerPanel->hide();

  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(0, 0, 0, 0);
  main->addWidget(top);
  main->addWidget(sb, 1);
  main->addWidget(layerPanel, 1);

  connect(sbLoad2, &QToolButton::clicked, this, &TfmCADDLLdemo::sbLoad2Click);
  connect(btnSave, &QToolButton::clicked, this, &TfmCADDLLdemo::btnSaveClick);
  connect(btnColor, &QToolButton::clicked, this, &TfmCADDLLdemo::btnColorClick);
  connect(btnMove, &QToolButton::clicked, this, &TfmCADDLLdemo::btnMoveClick);
  connect(sbHome2, &QToolButton::clicked, this, &TfmCADDLLdemo::sbHome2Click);
  // Follows changes made by code as well, which is how a turn of the wheel reaches cbScaleChange.
  connect(cbScale, &QComboBox::currentIndexChanged, this, &TfmCADDLLdemo::cbScaleChange);
  connect(cbLayouts2, &QComboBox::activated, this, &TfmCADDLLdemo::cbLayouts2CloseUp);
  connect(chklayer, &QCheckBox::clicked, this, &TfmCADDLLdemo::chklayerClick);
  // itemChanged also fires when code sets a tick. The flag silences it while the list is filled or
  // ticked as a whole; otherwise ticking 100 layers could bring 100 rounds of repainting.
  connect(clbLayers, &QListWidget::itemChanged, this, [this] {
    if (!m_fillingLayers) clbLayersClickCheck();
  });
  connect(btncheckall, &QToolButton::clicked, this, [this] { btncheckallClick(true); });
  connect(btnuncheckall, &QToolButton::clicked, this, [this] { btncheckallClick(false); });
}

void TfmCADDLLdemo::FormCreate() {
  // Placed on the screen's centre by the window system (no parent position).
  StyleForm(this);
  TranslateComponents();
  // Opening a file, the background colour and the layer switch are not covered by this call and
  // stay usable.
  EnableTools(false);
  // Blocked so that choosing the preset does not run cbScaleChange while the form is still being
  // set up.
  QSignalBlocker block(cbScale);
  cbScale->setCurrentIndex(kCadScaleDefaultIndex);
  m_chooseColour = [this](const QColor& current) {
    return QColorDialog::getColor(current, this, Translate(QStringLiteral("Choose background colour")));
  };
  btnColor->setIcon(swatch(m_background));
}

void TfmCADDLLdemo::TranslateComponents() {
  setWindowTitle(Translate(QStringLiteral("CAD to JPG converter")));
  setHint(sbLoad2, QStringLiteral("Open CAD file"));
  setHint(btnSave, QStringLiteral("Save as JPG"));
  setHint(btnColor, QStringLiteral("Choose background colour"));
  setHint(btnMove, btnMove->isChecked() ? QStringLiteral("Move") : QStringLiteral("Pan"));
  setHint(sbHome2, QStringLiteral("Auto-centre"));
  setHint(btncheckall, QStringLiteral("Check all"));
  setHint(btnuncheckall, QStringLiteral("Uncheck all"));
  lblScale->setText(Translate(QStringLiteral("Scale:")));
  lblLayouts->setText(Translate(QStringLiteral("Layouts:")));
  chklayer->setText(Translate(QStringLiteral("Show layers")));
  lbl->setText(Translate(QStringLiteral("  Converting...  ")));
  lbl->adjustSize();
}

void TfmCADDLLdemo::EnableTools(bool on) {
  // Saving needs a drawing: a file that could not be opened leaves nothing to save.
  btnSave->setEnabled(on && m_drawing);
  btnMove->setEnabled(on);
  sbHome2->setEnabled(on);
  cbScale->setEnabled(on);
  cbLayouts2->setEnabled(on);
}

void TfmCADDLLdemo::setScreenWidth(double mm, int pixels) {
  m_screenMm = mm;
  m_screenPixels = pixels;
}

// Without a drawing the ratio is 1. A width given through setScreenWidth wins over the real
// screen; a pixel count of 0 or less means that none was given.
double TfmCADDLLdemo::UnitsPerPixel() const {
  if (!m_drawing) return 1.0;
  double mm = m_screenMm;
  int pixels = m_screenPixels;
  if (pixels <= 0) {
    const QScreen* s = screen();
    mm = s ? s->physicalSize().width() : 0;
    pixels = s ? s->geometry().width() : 0;
  }
  return cadUnitsPerPixel(m_drawing->units(), mm, pixels);
}

// repaint() paints before it returns, where update() only queues a paint.
void TfmCADDLLdemo::repaintDrawing() { pbDrawing->repaint(); }

// The order matters: drop the old drawing, open the new one, fill the lists, reset view and zoom,
// then enable the tools. EnableTools looks at m_drawing, so it has to follow the open. An error is
// shown last, when the form already matches the outcome.
void TfmCADDLLdemo::sbLoad2Click() {
  if (!frmHelper) return;
  const QString path = RunOpenDialog(QLatin1String(kOpenFilter), QStringLiteral("Open CAD file"),
                                                QStringLiteral("DWG"), QString(), QString());
  if (path.isEmpty()) return;

  // The old drawing goes first: a failed open leaves no drawing at all.
  m_drawing.reset();
  m_fillingLayers = true;
  cbLayouts2->clear();
  clbLayers->clear();
  m_fillingLayers = false;
  CadOpenResult opened = openCadDrawing(path);
  m_drawing = std::move(opened.document);
  if (m_drawing) {
    cbLayouts2->addItems(m_drawing->layoutNames());
    const int layout = m_drawing->defaultLayoutIndex();
    cbLayouts2->setCurrentIndex(layout);
    // Selecting a row from code does not emit activated, so cbLayouts2CloseUp does not run and the
    // drawing is told its layout here.
    m_drawing->setCurrentLayout(layout);
    // The items are already in the list when their flags and ticks are set, so each of these calls
    // can emit itemChanged.
    m_fillingLayers = true;
    for (int i = 0; i < m_drawing->layerCount(); ++i) {
      const CadLayer layer = m_drawing->layer(i);
      auto* item = new QListWidgetItem(layer.name, clbLayers);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(layer.visible ? Qt::Checked : Qt::Unchecked);
    }
    m_fillingLayers = false;
    btncheckallClick(true);  // every layer on, whatever the file stores
  }
  sbHome2Click();
  {
    QSignalBlocker block(cbScale);
    cbScale->setCurrentIndex(kCadScaleDefaultIndex);
  }
  // Had the list already stood on the default row, selecting it would emit nothing. Blocking the
  // signal and calling the handler applies the zoom exactly once in both cases.
  cbScaleChange();
  // Set only now: btncheckallClick above already repaints, before view and zoom are reset, and
  // pbDrawingPaint recognises that state on a first open by this flag.
  m_fileChosen = true;
  EnableTools(!chklayer->isChecked());
  cbScale->setFocus();
  if (!m_drawing) ShowError(opened.error);
}

void TfmCADDLLdemo::pbDrawingPaint(QPainter& painter) {
  if (!m_drawing || m_fileChosen) {
    cadDrawView(painter, pbDrawing->size(), m_drawing.get(), m_view, UnitsPerPixel(), m_background);
    return;
  }
  // A paint while the first open is still setting up: the drawing fitted to the visible box.
  painter.fillRect(painter.clipBoundingRect().isEmpty() ? pbDrawing->rect() : painter.clipBoundingRect().toRect(),
                   m_background);
  const QRect fit = cadFitRect(sb->viewport()->size(), m_drawing->box());
  if (fit.width() > 0) m_drawing->draw(painter, fit, m_background);
}

// An entry that gives no positive zoom leaves the view as it is; the repaint follows either way.
void TfmCADDLLdemo::cbScaleChange() {
  const double zoom = cadZoomFromItem(cbScale->currentText());
  if (zoom > 0) m_view.applyZoom(zoom);
  repaintDrawing();
}

// The position has two parts, the one in m_view and the scroll bars, so both are reset together.
void TfmCADDLLdemo::sbHome2Click() {
  m_view.autoCentre();
  sb->horizontalScrollBar()->setValue(0);
  sb->verticalScrollBar()->setValue(0);
  pbDrawing->update();
}

// The view holds the state. The button is checkable and toggles itself on a click, so it is set to
// match the view afterwards.
void TfmCADDLLdemo::btnMoveClick() {
  m_view.setPanTool(!m_view.panTool());
  btnMove->setChecked(m_view.panTool());
  btnMove->setIcon(m_view.panTool() ? btn1->icon() : btn2->icon());
  setHint(btnMove, m_view.panTool() ? QStringLiteral("Move") : QStringLiteral("Pan"));
}

void TfmCADDLLdemo::pbDrawingMouseDown(Qt::MouseButton button, const QPoint& pos) {
  if (button != Qt::LeftButton) return;
  if (m_view.panTool()) m_view.panPress(pos);
  else m_view.dragPress(pos);
}

// The pan tool moves the drawing through m_view, while a plain drag scrolls the surface. A step of
// (5, -3) takes scroll bars at 100 and 40 to 105 and 37; a bar keeps the value within its own
// range.
void TfmCADDLLdemo::pbDrawingMouseMove(Qt::MouseButtons buttons, const QPoint& pos) {
  if (!(buttons & Qt::LeftButton) || m_inDragMove) return;
  if (m_view.panTool()) {
    m_view.panMove(pos);
    pbDrawing->update();
    return;
  }
  const QPoint step = m_view.dragMove(pos);
  if (step.isNull()) return;
  // Moves that arrive while this step scrolls and repaints are ignored.
  m_inDragMove = true;
  sb->horizontalScrollBar()->setValue(sb->horizontalScrollBar()->value() + step.x());
  sb->verticalScrollBar()->setValue(sb->verticalScrollBar()->value() + step.y());
  repaintDrawing();
  m_inDragMove = false;
}

void TfmCADDLLdemo::pbDrawingMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) m_view.dragRelease();
}

// While the layers are shown, the other tools are off. Since canClose() looks at sbLoad2, the form
// also stays open until the box is unticked.
void TfmCADDLLdemo::chklayerClick() {
  const bool show = chklayer->isChecked();
  layerPanel->setVisible(show);
  sb->setVisible(!show);
  sbLoad2->setEnabled(!show);
  btnColor->setEnabled(!show);
  EnableTools(m_fileChosen && !show);
}

void TfmCADDLLdemo::clbLayersClickCheck() {
  if (!m_drawing) return;
  // Row i of the list is layer i of the drawing; the double limit stops at the shorter of the two.
  for (int i = 0; i < clbLayers->count() && i < m_drawing->layerCount(); ++i)
    m_drawing->setLayerVisible(i, clbLayers->item(i)->checkState() == Qt::Checked);
  repaintDrawing();
  QCoreApplication::processEvents();
}

// The ticks are set under the flag, then one call hands them to the drawing together.
void TfmCADDLLdemo::btncheckallClick(bool tick) {
  if (clbLayers->count() == 0) return;
  m_fillingLayers = true;
  for (int i = 0; i < clbLayers->count(); ++i) clbLayers->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  m_fillingLayers = false;
  clbLayersClickCheck();
}

void TfmCADDLLdemo::cbLayouts2CloseUp() {
  if (!m_drawing || cbLayouts2->currentIndex() < 0) return;
  m_drawing->setCurrentLayout(cbLayouts2->currentIndex());
  repaintDrawing();
}

void TfmCADDLLdemo::btnColorClick() {
  if (!m_chooseColour) return;
  const QColor chosen = m_chooseColour(m_background);
  // An invalid colour is how QColorDialog reports a cancel.
  if (!chosen.isValid()) return;
  m_background = chosen.toRgb();
  // Transparency is dropped: a half-transparent red becomes solid red.
  m_background.setAlpha(255);
  btnColor->setIcon(swatch(m_background));
  pbDrawing->update();
}

// Switching on takes two steps: all the controls go on, then EnableTools takes back those that
// need a file or, for saving, a drawing.
void TfmCADDLLdemo::setControlsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{sbLoad2, btnSave, btnColor, btnMove, sbHome2, cbScale,
                                                    cbLayouts2, chklayer})
    w->setEnabled(on);
  if (on) EnableTools(m_fileChosen);
}

void TfmCADDLLdemo::btnSaveClick() {
  if (!frmHelper) return;
  if (!m_drawing) {
    ShowError(QStringLiteral("No CAD drawing is open: nothing to save."));
    return;
  }
  const QString path = RunSaveDialog(QStringLiteral("JPG files (*.JPG)|*.JPG"),
                                                QStringLiteral("Save JPG file"), QStringLiteral("JPG"),
                                                cadDefaultJpgName(QDateTime::currentDateTime()), QString());
  if (path.isEmpty()) return;

  // Disabled before events are processed, because those may include clicks; with sbLoad2 off,
  // canClose() refuses to close the form as well. The processing that follows gets the message
  // painted before the save occupies this thread.
  setControlsEnabled(false);
  lbl->adjustSize();
  lbl->move((sb->width() - lbl->width()) / 2, (sb->height() - lbl->height()) / 2);
  lbl->show();
  lbl->raise();
  QCoreApplication::processEvents();

  const CadSaveResult result = SaveDrawingAsJpeg(m_drawing.get(), m_view, UnitsPerPixel(), m_background, path);

  lbl->hide();
  pbDrawing->show();
  repaintDrawing();
  // Clicks queued during the save are handled while the controls are still disabled, so they do
  // not start anything afterwards.
  QCoreApplication::processEvents();
  setControlsEnabled(true);
  if (result.saved) {
    // Set by a successful save only; a later one replaces the path.
    m_lastSaved = path;
    ShowInfo(QStringLiteral("File saved!"));
  } else {
    ShowError(result.error);
  }
}

bool TfmCADDLLdemo::canClose() const { return sbLoad2->isEnabled(); }

void TfmCADDLLdemo::closeEvent(QCloseEvent* event) {
  if (canClose()) event->accept();
  else event->ignore();
}

// Escape reaches a QDialog through reject() and not through closeEvent(), so both make the same
// test.
void TfmCADDLLdemo::reject() {
  if (canClose()) QDialog::reject();
}

// A new size changes the visible area, so the position is reset each time and an earlier pan or
// scroll is given up.
void TfmCADDLLdemo::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  sbHome2Click();
}

// A disabled zoom list means that no file has been opened, the layers are shown or a save is
// running. From row 4, a positive delta selects row 5 and a negative one row 3; a step past either
// end is ignored.
void TfmCADDLLdemo::FormMouseWheel(int delta) {
  if (!cbScale->isEnabled()) return;
  cbScale->setFocus();
  const int next = cbScale->currentIndex() + (delta > 0 ? 1 : (delta < 0 ? -1 : 0));
  if (next >= 0 && next < cbScale->count()) cbScale->setCurrentIndex(next);
  repaintDrawing();
}

bool TfmCADDLLdemo::eventFilter(QObject* watched, QEvent* event) {
  // The wheel over the drawing steps the zoom list instead of scrolling.
  if (watched == sb->viewport() && event->type() == QEvent::Wheel) {
    FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // Returning true ends the handling here; passing the event on would scroll the box as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Serves wheel turns that reach the form from outside the drawing, so they step the zoom too.
void TfmCADDLLdemo::wheelEvent(QWheelEvent* event) {
  FormMouseWheel(event->angleDelta().y());
  event->accept();
}

// The path is read after RunModal returns, while the form still lives on this stack frame.
QString RunCadConverter(QWidget* owner) {
  TfmCADDLLdemo form(owner);
  RunModal(form);
  return form.lastSavedPath();
}
