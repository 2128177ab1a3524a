#pragma once
#include <QFrame>
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class QScrollBar;

// The column header above one of the sniffer's lists: one line of text in
// the list's font that moves sideways with the list, so the columns and their
// names stay one above the other however far the list is scrolled.
class SniffHeader : public QFrame {
  Q_OBJECT
 public:
  explicit SniffHeader(QWidget* parent = nullptr);

  void setPlainText(const QString& text);
  QString toPlainText() const { return m_text; }
  void clear() { setPlainText(QString()); }
  // The list whose horizontal scrolling and text origin the header follows.
  void follow(QPlainTextEdit* list);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString m_text;
  QPointer<QPlainTextEdit> m_list;
};

// The sniffer's two lists as one: whatever scrolls one of them (its scroll
// bars, the wheel, new lines) scrolls the other to the same position, and
// neither takes clicks or keys (they only show what is heard). A list whose
// Tag is 1 is passing its position on; the other does not pass it back.
class SniffListPair : public QObject {
 public:
  SniffListPair(QPlainTextEdit* first, QPlainTextEdit* second, QObject* parent);

  // The second list to the first one's position (after both were filled).
  void align();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void link(QPlainTextEdit* from, QPlainTextEdit* to);
  void guard(QPlainTextEdit* list);

  QPlainTextEdit* m_first;
  QPlainTextEdit* m_second;
};

// Lines in a list: 0 for an empty one.
int ListLineCount(const QPlainTextEdit* list);
// The lines of a list (none for an empty one).
QStringList ListLines(const QPlainTextEdit* list);
