/*
 * Edits one location link quality record: the two names and their marks on the area picture,
 * channel, notes, attenuation and quality. The constructor builds the controls and connects the
 * handlers, then SetRecord fills them and loads the picture, or swaps the picture area for a
 * message when there is none. Marks and quality change in the members as the user works, while
 * names, channel and notes stay in the controls until btnOkClick has checked the input and copied
 * them. GetRecord reads members only, so it gives the edited record once OK has been accepted.
 */
#include "survey/forms/dlgEditLocLinkQU.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/BuiltInPictures.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "platform/ProgramTimer.h"
#include "survey/EnergyScanRecords.h"
#include "survey/LinkSurveyRecords.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperRadioValues.h"
#include "project/forms/frmHelperSiteView.h"

namespace {

constexpr int kNameLength = 64;
constexpr int kNotesLength = 1024;
// The quality classes use consecutive pictures of the grid icon list from here on: class 0 shows
// picture 6 and class 3 shows picture 9.
constexpr int kQualityIconFirst = 6;
constexpr int kSlideMs = 25;
// Packed as 0xRRGGBB. colourLocations writes the same colour as text in its style sheet, so a
// change here needs the same change there.
constexpr int kActiveColour = 0xA7CFF0;
constexpr int kFieldsWidth = 430;

// Unpacks 0xRRGGBB by shifting and masking: 0xA7CFF0 gives red 167, green 207 and blue 240.
QColor rgb(int value) { return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }

// One quality class: grey, light blue while selected (with a black frame one
// pixel inside its edge), pale blue while pressed.
class QualityButton : public QAbstractButton {
 public:
  QualityButton(const QPixmap& icon, const QString& name, QWidget* parent)
      : QAbstractButton(parent), m_icon(icon) {
    setCheckable(true);
    // A click on a quality leaves the keyboard focus where it is, so a location edit that is being
    // filled in does not lose it.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(name);
    setFixedSize(44, 34);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Pressed is tested before checked, so a selected button turns pale blue while it is held down
    // but keeps its frame.
    p.fillRect(rect(), isDown() ? rgb(0xC4DDFF) : isChecked() ? rgb(kActiveColour) : rgb(0xD4D0C8));
    p.drawPixmap((width() - m_icon.width()) / 2, (height() - m_icon.height()) / 2, m_icon);
    if (isChecked()) {
      p.setPen(QPen(Qt::black, 1));
      // A one-pixel pen draws a rectangle one pixel wider and taller than its size. On the 44 by
      // 34 button this 41 by 31 rectangle covers columns 1 to 42 and rows 1 to 32, which leaves
      // one free pixel on each side.
      p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
  }

 private:
  QPixmap m_icon;
};

// The picture label is sized by the dialog (stretched, proportional), not by
// the picture it holds.
class PictureLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override { return size(); }
  QSize minimumSizeHint() const override { return QSize(1, 1); }
};

QLineEdit* lineEdit(const char* name, bool readOnly, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

TdlgEditLocLinkQ::TdlgEditLocLinkQ(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEditLocLinkQ")) {
  setWindowTitle(QStringLiteral("Edit selected location link quality record"));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  // The icons have to be chosen before buildFields runs, because the quality buttons take their
  // pixmaps from m_gridIcons as they are made.
  if (frmMain && frmMain->ilGrids.count() > 0)
    m_gridIcons = frmMain->ilGrids;
  else
    BuiltInPictures::addGridIcons(m_gridIcons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* body = new QHBoxLayout;
  body->addWidget(buildFields());
  body->addWidget(buildPicture(), 1);
  layout->addLayout(body, 1);
  layout->addLayout(buttonRow());
  // Enter in a line edit presses the survey button instead of OK. With auto-default off as well,
  // OK does not become the default button when it gets the focus.
  btnLocLinkQscan->setDefault(true);
  btnOk->setDefault(false);
  btnOk->setAutoDefault(false);

  tmrslide = new ProgramTimer(this);
  tmrslide->setObjectName(QStringLiteral("tmrslide"));
  // Fires once per start, so each further step needs a new start.
  tmrslide->setSingleShot(true);
  tmrslide->setInterval(kSlideMs);

  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
  connect(btnLocLinkQscan, &QPushButton::clicked, this, [this] { btnLocLinkQscanClick(); });
  connect(btnLocLinkQwiz, &QPushButton::clicked, this, [this] { btnLocLinkQwizClick(); });
  connect(chkzoom, &QCheckBox::toggled, this, [this] { FormResize(); });
  // cboDevices is a check box in spite of its prefix. Toggling it needs a repaint only, since no
  // size depends on it.
  connect(cboDevices, &QCheckBox::toggled, this, [this] { pb->update(); });
  // activated comes from a choice by the user, not from setCurrentIndex, so SetRecord can set the
  // channel without reaching this handler. It also comes when the same item is picked again, which
  // is why the handler compares texts.
  connect(cboChannel, &QComboBox::activated, this, [this] { cboChannelChange(); });
  // textChanged is emitted for changes made by the program too, so SetRecord blocks the signals of
  // the memo while it fills it.
  connect(memNotes, &QPlainTextEdit::textChanged, this, [this] { TouchDate(); });
  for (int q = 0; q < qualityButtons.size(); ++q)
    connect(qualityButtons[q], &QAbstractButton::clicked, this, [this, q] { bgQualityClick(q); });
  // Events of these controls pass through eventFilter before the controls see them. The casts only
  // give the braced list a single element type.
  for (QObject* watched : {static_cast<QObject*>(edtFromLocation),
                           static_cast<QObject*>(edtToLocation), static_cast<QObject*>(cboChannel),
                           static_cast<QObject*>(pb), static_cast<QObject*>(sb)})
    watched->installEventFilter(this);
  setMinimumSize(813, 495);
  resize(980, 620);
  FormCreate();
}

TdlgEditLocLinkQ::~TdlgEditLocLinkQ() = default;

QWidget* TdlgEditLocLinkQ::buildFields() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlFields"));
  panel->setFixedWidth(kFieldsWidth);
  m_fields = new QGridLayout(panel);
  m_fields->setContentsMargins(0, 0, 6, 0);
  auto label = [panel](const char* text) { return new QLabel(QLatin1String(text), panel); };
  edtArea = lineEdit("edtArea", true, panel);
  edtFromLocation = lineEdit("edtFromLocation", false, panel);
  edtToLocation = lineEdit("edtToLocation", false, panel);
  for (QLineEdit* e : {edtFromLocation, edtToLocation}) e->setMaxLength(kNameLength);
  QV_MAKE(btnDel, QPushButton, panel);
  FormBuilder::styleGlyphButton(btnDel, QString(), QStringLiteral("Delete positions"),
                                style()->standardIcon(QStyle::SP_TrashIcon));
  btnDel->setAutoDefault(false);
  QV_MAKE(cboChannel, QComboBox, panel);
  // The items run from 1 without gaps, so the item index is the channel minus 1. SetRecord and
  // btnOkClick both convert on that basis.
  for (int c = 1; c <= 17; ++c) cboChannel->addItem(QString::number(c));
  edtDate = lineEdit("edtDate", true, panel);
  edtsimatt = lineEdit("edtsimatt", true, panel);
  edtAtt = lineEdit("edtAtt", false, panel);
  for (QLineEdit* e : {edtsimatt, edtAtt}) e->setAlignment(Qt::AlignRight);

  QV_MAKE(bgQuality, QWidget, panel);
  auto* quality = new QHBoxLayout(bgQuality);
  quality->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"UNKNOWN", "POOR", "MARGINAL", "GOOD"};
  for (int q = 0; q < 4; ++q) {
    auto* button = new QualityButton(m_gridIcons.pixmap(kQualityIconFirst + q),
                                     QLatin1String(names[q]), bgQuality);
    button->setObjectName(QStringLiteral("btnQuality%1").arg(q));
    // The position in this list is the quality value of the record, so the buttons must be
    // appended in class order.
    qualityButtons.append(button);
    quality->addWidget(button);
  }
  quality->addStretch(1);

  QV_MAKE(btnLocLinkQscan, QPushButton, QStringLiteral(" SURVEY "), panel);
  btnLocLinkQscan->setToolTip(QStringLiteral("Open survey tool"));
  btnLocLinkQscan->setMinimumHeight(34);
  QV_MAKE(btnLocLinkQwiz, QPushButton, panel);
  FormBuilder::styleGlyphButton(btnLocLinkQwiz, QString(), QStringLiteral("Open survey wizard"),
                                style()->standardIcon(QStyle::SP_ComputerIcon));
  btnLocLinkQwiz->setAutoDefault(false);
  auto* survey = new QHBoxLayout;
  survey->addWidget(btnLocLinkQscan, 1);
  survey->addWidget(btnLocLinkQwiz);
  QV_MAKE(cboDevices, QCheckBox, QStringLiteral("Show configuration devices"), panel);
  QV_MAKE(chkzoom, QCheckBox, QStringLiteral("Zoom x 2"), panel);
  QV_MAKE(memNotes, QPlainTextEdit, panel);
  inputMemo(memNotes, kNotesLength);

  // The row number advances with the last widget of a row. The two names land in rows 1 and 2, and
  // showNoPicture repeats these numbers, so a row inserted above them must be followed there.
  int row = 0;
  m_fields->addWidget(label("Area:"), row, 0);
  m_fields->addWidget(edtArea, row++, 1, 1, 2);
  m_fields->addWidget(label("From Location:"), row, 0);
  m_fields->addWidget(edtFromLocation, row, 1);
  m_fields->addWidget(btnDel, row++, 2, 2, 1);
  m_fields->addWidget(label("To Location:"), row, 0);
  m_fields->addWidget(edtToLocation, row++, 1);
  m_fields->addWidget(label("Channel:"), row, 0);
  m_fields->addWidget(cboChannel, row++, 1, Qt::AlignLeft);
  m_fields->addWidget(label("Date:"), row, 0);
  m_fields->addWidget(edtDate, row++, 1, 1, 2);
  m_fields->addWidget(label("Sim. attenuation:"), row, 0);
  m_fields->addWidget(edtsimatt, row, 1);
  m_fields->addWidget(label("dB"), row++, 2);
  m_fields->addWidget(label("Attenuation:"), row, 0);
  m_fields->addWidget(edtAtt, row, 1);
  m_fields->addWidget(label("dB"), row++, 2);
  m_fields->addWidget(label("Quality:"), row, 0);
  m_fields->addWidget(bgQuality, row++, 1, 1, 2);
  m_fields->addLayout(survey, row++, 0, 1, 3);
  m_fields->addWidget(cboDevices, row++, 0, 1, 3);
  m_fields->addWidget(chkzoom, row++, 0, 1, 3);
  m_fields->addWidget(label("Notes:"), row++, 0, 1, 3);
  m_fields->addWidget(memNotes, row, 0, 1, 3);
  // The row was not advanced after the memo, so it still names the memo's row, which takes the
  // spare height.
  m_fields->setRowStretch(row, 1);
  m_fields->setColumnStretch(1, 1);
  return panel;
}

// The picture and the paint box are siblings in one content widget. The paint box is created
// second and so lies on top: it draws over the picture without altering it.
QWidget* TdlgEditLocLinkQ::buildPicture() {
  auto* holder = new QWidget(this);
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(sb, QScrollArea, holder);
  sb->setFocusPolicy(Qt::NoFocus);
  // The content keeps the size it is given instead of shrinking to the viewport, so a picture
  // larger than the box can be scrolled.
  sb->setWidgetResizable(false);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("sbContent"));
  img = new PictureLabel(content);
  img->setObjectName(QStringLiteral("img"));
  img->setScaledContents(true);
  pb = new PaintBox(content);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setFocusPolicy(Qt::NoFocus);
  pb->setPaint([this](QPainter& p) { pbPaint(p); });
  sb->setWidget(content);
  QV_MAKE(pnlImage, QLabel, holder);
  pnlImage->setAlignment(Qt::AlignCenter);
  pnlImage->setFrameShape(QFrame::StyledPanel);
  pnlImage->setVisible(false);
  layout->addWidget(sb, 1);
  layout->addWidget(pnlImage, 1);
  return holder;
}

void TdlgEditLocLinkQ::SetRecord(int mode, int areaId, int attenuation, int cfgId, int channel,
                                 int yPong, int xPong, int yPing, int xPing, const QString& notes,
                                 int quality, int rssi, const QString& to, const QString& from,
                                 const QString& areaName) {
  setWindowTitle(Translate(mode == kModeNew
                               ? QStringLiteral("Create a new location link quality record")
                               : QStringLiteral("Edit selected location link quality record")));
  cboDevices->setVisible(cfgId != -1);
  edtArea->setText(areaName);
  {
    const QSignalBlocker quiet(memNotes);
    memNotes->setPlainText(notes);
  }
  edtFromLocation->setText(from);
  edtToLocation->setText(to);
  // Channels outside the list are clamped before they become an index: 0 shows channel 1, and 20
  // shows channel 17 at index 16.
  cboChannel->setCurrentIndex(qBound(1, channel, 17) - 1);
  edtAtt->setText(QString::fromLatin1(RssiDbmText(rssi, -1)));
  // The prediction arrives in hundredths of a dB, so 8550 is shown as 85.5. The critical colour is
  // tested on the converted value, and a negative input never gets it.
  const double predicted = attenuation / 100.0;
  edtsimatt->setText(QString::fromLatin1(LevelText(predicted)));
  // At and above the maximum the prediction is critical, as the grid and the
  // export's choice of critical links count it.
  if (attenuation >= 0 && predicted >= cfgMAXATTES)
    edtsimatt->setStyleSheet(QStringLiteral("QLineEdit { background: #FF8000; color: black; }"));
  else
    edtsimatt->setStyleSheet(QString());
  m_rssi = rssi;
  showQuality(quality);
  TouchDate();
  m_marker = Marker::None;
  m_dragStart = QPoint(-1, -1);
  // The parameters list pong before ping and y before x, while the marks take ping first and x
  // first. All are plain ints, so the compiler would not notice a swap.
  m_marks = {xPing, yPing, xPong, yPong};

  LoadAreaPicture(areaId, img);
  // The tag of the label carries the outcome of loading: 1 is a usable picture, 0 means the area
  // has none, and other values are reported as an invalid image.
  const int state = tagOf(img);
  m_pictureSize = state == 1 ? img->pixmap().size() : QSize();
  // Drops the scaled copy so that a picture from an earlier call cannot be drawn for this record.
  m_drawnPicture = QPixmap();
  if (!hasPicture()) {
    showNoPicture(state == 0 ? Translate(QStringLiteral("No area image"))
                             : Translate(QStringLiteral("Invalid image")));
    return;
  }
  FormResize();
}

// Puts the reason where the scroll box was and hides the controls that act on a picture. Adding an
// edit to the grid again moves it, now spanning columns 1 and 2 instead of column 1 alone.
void TdlgEditLocLinkQ::showNoPicture(const QString& reason) {
  pnlImage->setText(reason);
  pnlImage->setVisible(true);
  sb->setVisible(false);
  sb->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(chkzoom), static_cast<QWidget*>(cboDevices),
                     static_cast<QWidget*>(btnDel)})
    w->setVisible(false);
  // The names take the width that the delete button leaves.
  m_fields->addWidget(edtFromLocation, 1, 1, 1, 2);
  m_fields->addWidget(edtToLocation, 2, 1, 1, 2);
}

void TdlgEditLocLinkQ::GetRecord(QString& from, QString& to, int& channel, int& yPong, int& xPong,
                                 int& yPing, int& xPing, QString& notes, int& quality,
                                 int& rssi) const {
  from = m_from;
  to = m_to;
  channel = m_channel;
  yPong = m_marks.yPong;
  xPong = m_marks.xPong;
  yPing = m_marks.yPing;
  xPing = m_marks.xPing;
  notes = m_notes;
  quality = m_quality;
  rssi = m_rssi;
}

// The time is for display: GetRecord has no date among its values.
void TdlgEditLocLinkQ::TouchDate() {
  m_date = UnixNow();
  edtDate->setText(UnixTimeText(m_date));
}

// A loaded tag alone is not enough; a picture without width or height also counts as none.
bool TdlgEditLocLinkQ::hasPicture() const { return tagOf(img) == 1 && !m_pictureSize.isEmpty(); }

QSize TdlgEditLocLinkQ::drawnSize() const { return img->size(); }

// The buttons form no exclusive group, so each one is set here. A click on the selected class
// first unchecks it and this call checks it again, so clicking cannot clear the choice. A value
// outside the classes, such as 7, is kept as -1 and leaves them all unchecked.
void TdlgEditLocLinkQ::showQuality(int quality) {
  m_quality = quality >= 0 && quality < qualityButtons.size() ? quality : -1;
  for (int q = 0; q < qualityButtons.size(); ++q) qualityButtons[q]->setChecked(q == m_quality);
}

void TdlgEditLocLinkQ::bgQualityClick(int quality) {
  showQuality(quality);
  TouchDate();
}

// Keeps the text at focus time as the reference for cboChannelChange: picking 11 again after
// entering with 11 leaves the date alone.
void TdlgEditLocLinkQ::cboChannelEnter() { m_channelAtFocus = cboChannel->currentText(); }

void TdlgEditLocLinkQ::cboChannelChange() {
  if (cboChannel->currentText() != m_channelAtFocus) TouchDate();
}

// All checks come before the first member is written, so a refused OK leaves the members as they
// were and the dialog open.
void TdlgEditLocLinkQ::btnOkClick() {
  const QString from = edtFromLocation->text().trimmed();
  const QString to = edtToLocation->text().trimmed();
  for (QLineEdit* edit : {edtFromLocation, edtToLocation}) {
    if (!edit->text().trimmed().isEmpty()) continue;
    ShowWarning(QStringLiteral("Invalid location name!"));
    edit->setFocus();
    return;
  }
  // Parsed into a local first, so a text that is no valid attenuation does not disturb m_rssi.
  int rssi = 0;
  if (!LinkSurveyAttenuationRssi(edtAtt->text(), &rssi)) {
    ShowWarning(QStringLiteral("Invalid attenuation!"));
    edtAtt->setFocus();
    return;
  }
  m_notes = memNotes->toPlainText();
  // Turns the item index back into a channel: index 10 is channel 11.
  m_channel = cboChannel->currentIndex() + 1;
  m_rssi = rssi;
  m_from = from;
  m_to = to;
  acceptInput();
}

void TdlgEditLocLinkQ::btnDelClick() {
  if (!hasPicture()) return;
  // Resets the marks of both ends at once; the names stay.
  m_marks = LinkSurveyMarks{};
  pb->update();
}

// A null argument matches neither edit, so both turn white. edtLocationExit uses this to clear the
// highlight.
void TdlgEditLocLinkQ::colourLocations(QLineEdit* active) {
  for (QLineEdit* edit : {edtFromLocation, edtToLocation})
    edit->setStyleSheet(edit == active ? QStringLiteral("QLineEdit { background: #A7CFF0; }")
                                       : QStringLiteral("QLineEdit { background: white; }"));
}

// Remembers the text for the comparison on exit and decides which end a press on the picture will
// place.
void TdlgEditLocLinkQ::edtLocationEnter(QLineEdit* edit) {
  m_locationAtFocus = edit->text();
  colourLocations(edit);
  m_marker = edit == edtFromLocation ? Marker::From : Marker::To;
}

void TdlgEditLocLinkQ::edtLocationExit(QLineEdit* edit) {
  colourLocations(nullptr);
  m_marker = Marker::None;
  // The raw texts are compared, so an added space also renews the date although btnOkClick trims
  // it later.
  if (edit->text() != m_locationAtFocus) TouchDate();
}
