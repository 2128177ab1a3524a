#pragma once
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class ClientFrame;

// The About box, which also serves as the splash while the program starts:
// the brand's background picture and body text, the version, and (About box
// only) the choice of the user-interface language for the next start.
class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAbout(QWidget* parent = nullptr);

  // Fills and shows the box: non-modal as splash, modal as About box.
  void ShowAbout(const QString& version, bool splash);
  void btnOkClick();
  void Timer1Timer();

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
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOut();
  void fitPicture();
  QString builtInNotice() const;
  QString readBrandText(const QString& stem) const;
};
