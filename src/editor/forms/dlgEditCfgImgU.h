#pragma once
#include <QList>
#include <QPixmap>

#include "app/forms/EditorDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Configuration images": the pictures of one configuration, one at a time
// with their date and notes; the user adds JPG files, steps through them,
// writes notes and deletes one or all. Every change is written at once, so
// its only closing button is CLOSE.
class TdlgEditCfgImg : public EditorDialog {
  Q_OBJECT
 public:
  explicit TdlgEditCfgImg(QWidget* owner = nullptr);

  // A non-empty path is added as a new picture at once (a map screenshot).
  void SetConfiguration(int cfgId, const QString& pathToAdd);
  void ReloadList();
  void ShowPicture();
  void UpdateNotesEnabled();

  // Handlers; sender null: called by the setter.
  void btnAddClick(QObject* sender);
  void btnPrevClick();
  void btnNextClick();
  void memNotesExit();
  void btnDeClick(QObject* sender);
  void btnOkClick();

  int count() const { return int(m_ids.size()); }
  int index() const { return m_index; }

  QWidget* pnlImage = nullptr;
  QLabel* lblImageCaption = nullptr;  // the panel's caption ("Invalid image")
  QLabel* img = nullptr;
  QLineEdit* edtDate = nullptr;
  QPlainTextEdit* memNotes = nullptr;
  QLineEdit* edtNum = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnDe = nullptr;
  QPushButton* btndeall = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void clearView();
  void fitPicture();

  int m_cfgId = -1;
  QList<int> m_ids;
  int m_index = 0;
  QString m_pathToAdd;
  QPixmap m_picture;
  bool m_busy = false;
};
