#pragma once
#include <QDialog>
#include <QLabel>
#include <QPixmap>

class QComboBox;
class QFrame;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class ProgramTimer;
class ClientFrame;

// The About box's picture, a brand file or the built-in background, shown
// scaled to the label as a label with scaled contents shows it. Only the
// scaled picture is kept, and only until release(): a later paint makes it
// again, so that the splash, which stays allocated to the end of the run,
// does not hold it once it stands on the screen.
class AboutPicture final : public QLabel {
 public:
  using QLabel::QLabel;
  // False when the file gives no picture; the label then keeps what it shows.
  bool showFile(const QString& path);
  void showBuiltIn();
  bool hasPicture() const { return m_source != Source::None; }
  void release();
  bool holdsPicture() const { return !m_shown.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class Source { None, File, BuiltIn };
  QPixmap full() const;
  QPixmap fit(const QPixmap& picture) const;
  QSize shownSize() const;

  Source m_source = Source::None;
  QString m_path;
  QPixmap m_shown;
};

// The About box, which also serves as the splash while the program starts:
// the brand's background picture and body text, the version, and (About box
// only) the choice of the user-interface language for the next start.
class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  // Fills and shows the box: non-modal as splash, modal as About box.
  void ShowAbout(const QString& version, bool splash);
  // The brand's picture file; empty when the res folder has none.
  static QString BrandPicturePath();
  void btnOkClick();
  void Timer1Timer();
  // Lets go of the picture once the box stands painted (see AboutPicture).
  void ReleasePicture();

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblTitleVDS = nullptr;
  QLabel* lblrow1 = nullptr;
  QLabel* lblAction = nullptr;
  ClientFrame* Shape2 = nullptr;
  QPushButton* btnOk = nullptr;
  QFrame* Panel46 = nullptr;
  QComboBox* cbolang = nullptr;
  QListWidget* lstlang = nullptr;
  QPlainTextEdit* mem = nullptr;
  ProgramTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOut();
  QString builtInNotice() const;
  // The brand's text file of `stem`: the one of the language, else the plain one.
  static QString brandTextPath(const QString& stem);
  static QString readBrandText(const QString& stem);
  static int brandHeight(int current);

  AboutPicture* m_picture = nullptr;
};
