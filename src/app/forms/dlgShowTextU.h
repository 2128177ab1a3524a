#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// A modal viewer that shows a longer text (a log or notes memo enlarged) in
// the colour and font of the place it comes from, one size larger.
class TdlgShowText : public QDialog {
  Q_OBJECT
 public:
  explicit TdlgShowText(QWidget* parent = nullptr);

  void FormCreate();
  // The memo's text, background colour and font (shown at 12 points); the
  // font's colour, which Qt keeps apart from the font, comes as textColour.
  void LoadText(const QString& text, const QColor& colour, const QFont& font,
                const QColor& textColour = QColor());
  void btnOkClick();

  QPlainTextEdit* mem = nullptr;
  QPushButton* btnOk = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
};
