// The record editor's picture (placing, panning, zoom, the drawing over it)
// and its measurement buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "app/Settings.h"
#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/forms/ModalRunner.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "editor/map/MapCanvas.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"
#include "survey/EnergyScanRecords.h"
#include "survey/LinkSurveyRecords.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "survey/forms/dlgLinkScanU.h"
#include "survey/forms/dlgLocLinkQwizardU.h"
#include "app/frmHelperRadioValues.h"

namespace {

QPoint scrollOf(const QScrollArea* area) {
  return QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

}  // namespace

// A left press does two jobs: it remembers where a drag starts, whichever marker is chosen, and it
// places the FROM or TO point when a marker is active. A start of (-1, -1) means that no drag is
// under way. The stored point is in picture pixels, so it holds its place at any zoom.
void TdlgEditLocLinkQ::pbMouseDown(Qt::MouseButton button, const QPoint& at) {
  if (button != Qt::LeftButton || !hasPicture()) return;
  if (m_dragStart == QPoint(-1, -1)) m_dragStart = at;
  if (m_marker == Marker::None) return;
  QPoint picture;
  if (!PictureAtPress(at, drawnSize(), m_scale, &picture)) return;
  if (m_marker == Marker::From) {
    m_marks.xPing = picture.x();
    m_marks.yPing = picture.y();
  } else {
    m_marks.xPong = picture.x();
    m_marks.yPong = picture.y();
  }
  TouchDate();
  pb->update();
}

void TdlgEditLocLinkQ::pbMouseMove(Qt::MouseButtons buttons, const QPoint& at) {
  // Setting the scroll bars can bring further mouse moves, which m_inMove keeps out. Moves are
  // also dropped while tmrslide runs, which limits how often the picture is scrolled.
  if (m_inMove || !buttons.testFlag(Qt::LeftButton) || !hasPicture() || tmrslide->isActive() ||
      m_dragStart == QPoint(-1, -1))
    return;
  m_inMove = true;
  tmrslide->start();
  const QPoint before = scrollOf(sb);
  const QPoint wanted = PanScroll(m_dragStart, at, before);
  sb->horizontalScrollBar()->setValue(wanted.x());
  sb->verticalScrollBar()->setValue(wanted.y());
  // The bars are read back because they clamp the wanted values; only the distance really scrolled
  // counts.
  const QPoint change = scrollOf(sb) - before;
  // When nothing scrolled, the start stays, so short moves add up until they pass the threshold.
  if (!change.isNull()) {
    // Positions are relative to the paint box, which slides with the scrolling, so a mouse at rest
    // now has new coordinates. With the mouse at x 80 and the bar moved by 20, the drag goes on
    // from x 100.
    m_dragStart = at + change;
    pb->update();
  }
  m_inMove = false;
}

void TdlgEditLocLinkQ::pbMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) m_dragStart = QPoint(-1, -1);
}

void TdlgEditLocLinkQ::pbPaint(QPainter& painter) {
  if (!hasPicture()) return;
  // The paint box paints all its pixels: the picture first.
  painter.drawPixmap(0, 0, m_drawnPicture);
  MapCanvas canvas(painter, MapIcons{});
  if (!cboDevices->isHidden() && cboDevices->isChecked())
    PaintLinkSurveyDevices(canvas, m_scale, frmMain ? &frmMain->ilCfgDevices : nullptr);
  // The marks go last so that they lie over the devices.
  PaintLinkSurveyMarks(canvas, m_marks, m_scale);
}

void TdlgEditLocLinkQ::FormResize() {
  if (!hasPicture()) return;
  // The maximum viewport size leaves the scroll bars out of account, so their appearing cannot
  // change the fit and set off another round of sizing. Zoom doubles the box: 600 x 400 becomes
  // 1200 x 800.
  const QSize box = sb->maximumViewportSize() * (chkzoom->isChecked() ? 2 : 1);
  const QSize drawn = ProportionalSize(m_pictureSize, box);
  if (drawn.isEmpty()) return;
  sb->widget()->resize(drawn);
  img->setGeometry(QRect(QPoint(0, 0), drawn));
  pb->setGeometry(QRect(QPoint(0, 0), drawn));
  pb->raise();
  m_scale = PictureScale(m_pictureSize.width(), drawn.width());
  // Smooth scaling is costly, so the scaled copy is kept for painting and made again only when the
  // drawn size changes.
  if (m_drawnPicture.size() != drawn)
    m_drawnPicture = img->pixmap().scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  img->update();
  pb->update();
}

void TdlgEditLocLinkQ::btnLocLinkQscanClick() {
  if (gComPort == -1) {
    ShowError(QStringLiteral("Dongle is not connected"));
    return;
  }
  const int channel = cboChannel->currentIndex() + 1;
  // No question is asked when ConfigurationChannel is negative or cfgVDSVER is set; otherwise, on
  // a differing channel, any answer but yes ends the action before a scan is opened.
  if (ConfigurationChannel >= 0 && !cfgVDSVER && channel != ConfigurationChannel &&
      AskYesNo(
          Translate(QStringLiteral("The selected channel is different from the main configuration channel!")) +
          QStringLiteral(" (") + QString::number(ConfigurationChannel) + QStringLiteral(")") + kBlankLine +
          Translate(QStringLiteral("Do you want to continue ?"))) != mrYes)
    return;
  TdlgLinkScan scan(this);
  scan.Init(1, 2, 1, 1, 0, false, channel, 0x11, 0x22, 0x33,
            Translate(QStringLiteral("Locations link quality measurement")), 0, -1, -1, false);
  // Only an accepted scan reaches the record; otherwise RSSI, quality and date stay as they were.
  if (RunModal(scan) != mrOk) return;
  int rssi = -1;
  int quality = -1;
  scan.GetResult(rssi, quality);
  m_rssi = rssi;
  edtAtt->setText(QString::fromLatin1(RssiDbmText(rssi, -1)));
  showQuality(quality);
  TouchDate();
}

void TdlgEditLocLinkQ::btnLocLinkQwizClick() { OpenLocLinkQwizard(this); }

bool TdlgEditLocLinkQ::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == edtFromLocation || watched == edtToLocation) {
    // Another window taking the keyboard (a message box, the survey) is no
    // leaving of the field.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (type == QEvent::FocusIn)
          edtLocationEnter(edit);
        else
          edtLocationExit(edit);
      }
    }
  } else if (watched == cboChannel && type == QEvent::FocusIn) {
    cboChannelEnter();
  } else if (watched == sb && type == QEvent::Resize) {
    FormResize();
  } else if (watched == pb && (type == QEvent::MouseButtonPress ||
                                type == QEvent::MouseMove ||
                                type == QEvent::MouseButtonRelease)) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
      pbMouseDown(mouse->button(), mouse->position().toPoint());
      return true;
    }
    if (type == QEvent::MouseMove) {
      // During a move button() reports no button, so the held buttons are passed instead.
      pbMouseMove(mouse->buttons(), mouse->position().toPoint());
      return true;
    }
    if (type == QEvent::MouseButtonRelease) {
      pbMouseUp(mouse->button());
      return true;
    }
  }
  return EditorDialog::eventFilter(watched, event);
}
