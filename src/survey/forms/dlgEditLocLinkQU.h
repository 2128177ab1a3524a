#pragma once
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QVector>

#include "app/ImageList.h"
#include "app/forms/EditorDialog.h"
#include "survey/LinkSurveyPaint.h"

class PaintBox;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QScrollArea;
class ProgramTimer;

// The link-quality record editor: the FROM and TO names and their places on
// the area picture, channel, notes, the measured attenuation and quality
// class, and the predicted attenuation of a record made from a design link
// (shown, never handed back).
//
// A location edit that has the focus makes its marker active: a press on
// the picture then places it (picture pixels = press x scale). The picture
// is drawn proportionally in the scroll box, twice as large with "Zoom x 2",
// and is panned by dragging with the left button, one step per 25 ms.
// " SURVEY " measures the link with the link-scan dialog; the date shown
// follows every change. The caller writes the record after OK.
class TdlgEditLocLinkQ : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditLocLinkQ(QWidget* owner = nullptr);
  ~TdlgEditLocLinkQ() override;

  static constexpr int kModeEdit = 0;
  static constexpr int kModeNew = 1;
  enum class Marker { None, From, To };

  void SetRecord(int mode, int areaId, int attenuation, int cfgId, int channel, int yPong,
                 int xPong, int yPing, int xPing, const QString& notes, int quality, int rssi,
                 const QString& to, const QString& from, const QString& areaName);
  void GetRecord(QString& from, QString& to, int& channel, int& yPong, int& xPong, int& yPing,
                 int& xPing, QString& notes, int& quality, int& rssi) const;
  void TouchDate();

  // The channel of the configuration selected on the SITE tab (-1 when none
  // is): " SURVEY " asks before it measures on another channel.
  int ConfigurationChannel = -1;

  // Handlers, as the controls call them (tests call them too).
  void btnOkClick();
  void btnDelClick();
  void btnLocLinkQscanClick();
  void btnLocLinkQwizClick();
  void edtLocationEnter(QLineEdit* edit);
  void edtLocationExit(QLineEdit* edit);
  // Mouse on the paint box, in paint-box (drawn picture) coordinates.
  void pbMouseDown(Qt::MouseButton button, const QPoint& at);
  void pbMouseMove(Qt::MouseButtons buttons, const QPoint& at);
  void pbMouseUp(Qt::MouseButton button);
  void pbPaint(QPainter& painter);
  void bgQualityClick(int quality);
  void cboChannelEnter();
  void cboChannelChange();
  void FormResize();

  Marker activeMarker() const { return m_marker; }
  const LinkSurveyMarks& marks() const { return m_marks; }
  double scale() const { return m_scale; }
  bool hasPicture() const;
  int selectedQuality() const { return m_quality; }
  QPoint dragStart() const { return m_dragStart; }
  QSize drawnSize() const;

  QLineEdit* edtArea = nullptr;
  QLineEdit* edtFromLocation = nullptr;
  QLineEdit* edtToLocation = nullptr;
  QPushButton* btnDel = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QLineEdit* edtDate = nullptr;
  QComboBox* cboChannel = nullptr;
  QLineEdit* edtsimatt = nullptr;
  QLineEdit* edtAtt = nullptr;
  QWidget* bgQuality = nullptr;
  QVector<QAbstractButton*> qualityButtons;
  QPushButton* btnLocLinkQscan = nullptr;
  QPushButton* btnLocLinkQwiz = nullptr;
  QCheckBox* cboDevices = nullptr;
  QCheckBox* chkzoom = nullptr;
  QScrollArea* sb = nullptr;
  QLabel* img = nullptr;
  PaintBox* pb = nullptr;
  QLabel* pnlImage = nullptr;
  ProgramTimer* tmrslide = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFields();
  QWidget* buildPicture();
  void showQuality(int quality);
  void showNoPicture(const QString& reason);
  void colourLocations(QLineEdit* active);

  LinkSurveyMarks m_marks;
  Marker m_marker = Marker::None;
  QPoint m_dragStart{-1, -1};
  bool m_inMove = false;
  double m_scale = 1.0;
  QSize m_pictureSize;
  QPixmap m_drawnPicture;  // the picture at its drawn size
  qint64 m_date = 0;
  int m_quality = 0;
  int m_rssi = 0;
  int m_channel = 1;
  QString m_from;
  QString m_to;
  QString m_notes;
  QString m_locationAtFocus;
  QString m_channelAtFocus;
  QGridLayout* m_fields = nullptr;
  ImageList m_gridIcons{24, 24};
};
