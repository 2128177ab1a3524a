/*
 * Edits one scan record, with its fields above and the area picture with a position mark below.
 * SetRecord loads the fields and the picture, mouse presses and the delete button change the
 * position, and GetRecord hands the result back after OK. A paint box lies over the picture label
 * in one panel. The position is held in picture pixels, with -1 for none, so resizing the window
 * changes only the scale used for drawing and for reading presses.
 */
#include "survey/forms/dlgEditEnergyScanU.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/frmHelperU.h"
#include "editor/map/MapCanvas.h"
#include "survey/EnergyScanRecords.h"
#include "project/forms/frmHelperSiteView.h"

namespace {

constexpr int kLocationLength = 64;

}  // namespace

TdlgEditEnergyScan::TdlgEditEnergyScan(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEditEnergyScan")) {
  setWindowTitle(QStringLiteral("Edit energy scan record"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  auto* fields = new QGridLayout;
  auto field = [this](const char* name, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
  };
  edtArea = field("edtArea", true);
  edtLocation = field("edtLocation", false);
  edtLocation->setMaxLength(kLocationLength);
  edtDate = field("edtDate", true);
  fields->addWidget(new QLabel(QStringLiteral("Area:"), this), 0, 0);
  fields->addWidget(edtArea, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Location:"), this), 1, 0);
  fields->addWidget(edtLocation, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral("Scan date:"), this), 2, 0);
  fields->addWidget(edtDate, 2, 1);
  btnDel = new QPushButton(this);
  btnDel->setObjectName(QStringLiteral("btnDel"));
  FormBuilder::styleGlyphButton(btnDel, QString(), QStringLiteral("Delete position"),
                                style()->standardIcon(QStyle::SP_TrashIcon));
  // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise remove the
  // position.
  btnDel->setAutoDefault(false);
  fields->addWidget(btnDel, 2, 2);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields);

  pnlImage = new QWidget(this);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  pnlImage->setMinimumSize(320, 240);
  pnlImage->installEventFilter(this);
  img = new QLabel(pnlImage);
  img->setObjectName(QStringLiteral("img"));
  img->setScaledContents(true);
  img->installEventFilter(this);
  lblImageState = new QLabel(pnlImage);
  lblImageState->setObjectName(QStringLiteral("lblImageState"));
  lblImageState->setAlignment(Qt::AlignCenter);
  pb = new PaintBox(pnlImage);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setPaint([this](QPainter& p) { pbPaint(p); });
  pb->installEventFilter(this);
  layout->addWidget(pnlImage, 1);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
  resize(820, 700);
  FormCreate();
}

// Here y comes before x, while GetRecord returns x first; swapping two ints would compile without
// complaint.
void TdlgEditEnergyScan::SetRecord(int areaId, const QString& areaName, int y, int x,
                                   const QString& dateText, const QString& location) {
  edtArea->setText(areaName);
  edtLocation->setText(location);
  edtDate->setText(dateText);
  m_x = x;
  m_y = y;
  LoadAreaPicture(areaId, img);
  // LoadAreaPicture leaves its outcome in the label's tag: 1 for a usable picture, 0 for none, any
  // other value for an invalid one.
  const int state = tagOf(img);
  m_pictureSize = state == 1 ? img->pixmap().size() : QSize();
  lblImageState->setText(state == 1    ? QString()
                         : state == 0  ? Translate(QStringLiteral("No area image"))
                                       : Translate(QStringLiteral("Invalid image")));
  lblImageState->setVisible(state != 1);
  img->setVisible(state == 1);
  // The new picture may have other proportions than the last, so the layout and scale are worked
  // out again even though the panel kept its size.
  FormResize();
}

// The location is the text accepted by the last OK, not what stands in the field, whereas x and y
// follow each change at once.
void TdlgEditEnergyScan::GetRecord(QString& location, int& x, int& y) const {
  location = m_location;
  x = m_x;
  y = m_y;
}

bool TdlgEditEnergyScan::hasPicture() const { return tagOf(img) == 1 && !m_pictureSize.isEmpty(); }

void TdlgEditEnergyScan::btnOkClick() {
  const QString location = edtLocation->text().trimmed();
  if (location.isEmpty()) {
    ShowWarning(QStringLiteral("Invalid location name!"));
    edtLocation->setFocus();
    return;
  }
  m_location = location;
  acceptInput();
}

void TdlgEditEnergyScan::btnDelClick() {
  if (!hasPicture()) return;
  // The -1 in x alone is what makes pbPaint leave out the mark.
  m_x = -1;
  m_y = -1;
  pb->update();
}

void TdlgEditEnergyScan::pbMouseDown(const QPoint& at) {
  if (!hasPicture()) return;
  QPoint picture;
  // When the press yields no picture point, the old position stays.
  if (!PictureAtPress(at, img->size(), m_scale, &picture)) return;
  m_x = picture.x();
  m_y = picture.y();
  pb->update();
}

void TdlgEditEnergyScan::pbPaint(QPainter& painter) {
  if (!hasPicture() || m_x == -1) return;
  MapCanvas canvas(painter, MapIcons());
  PaintLocationMark(canvas, m_x, m_y, m_scale, Translate(QStringLiteral("LOCATION")));
}

// The state label and the paint box fill the panel with or without a picture. The picture is
// fitted from the same top-left corner, so both share one origin and m_scale alone relates
// paint-box to picture coordinates.
void TdlgEditEnergyScan::FormResize() {
  const QRect panel = pnlImage->rect();
  lblImageState->setGeometry(panel);
  pb->setGeometry(panel);
  pb->raise();
  if (!hasPicture()) return;
  const QSize drawn = ProportionalSize(m_pictureSize, panel.size());
  img->setGeometry(QRect(QPoint(0, 0), drawn));
  m_scale = PictureScale(m_pictureSize.width(), drawn.width());
  pb->update();
}

bool TdlgEditEnergyScan::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlImage && event->type() == QEvent::Resize) FormResize();
  if ((watched == pb || watched == img) && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    // Either widget's coordinates are mapped to the panel, whose origin is also that of the paint
    // box, as pbMouseDown expects.
    const QPoint at = static_cast<QWidget*>(watched)->mapTo(pnlImage, press->position().toPoint());
    pbMouseDown(at);
    return true;
  }
  return EditorDialog::eventFilter(watched, event);
}
