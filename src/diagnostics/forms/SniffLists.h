#pragma once
#include <QFrame>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include "diagnostics/SniffLineStore.h"

class QScrollBar;

// One of the sniffer's two lists: a read-only memo of lines in a fixed-pitch
// font that a night of listening fills with millions of lines. The lines lie
// in a SniffLineStore and only those in view are drawn, so a line costs its
// text and not a block of a text document. To its callers it is still the
// memo it was (frame, bars, margins, scrolling by whole lines, the menu's
// "Select All" and "Copy"), but its document stays empty: its lines are read
// with lines() or ListLines, never with toPlainText().
class SniffList : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SniffList(QWidget* parent = nullptr);

  // Adds a line to the store; linesAdded() shows what was added since.
  void appendLine(QByteArrayView line) { m_lines.append(line); }
  // The bars for the lines added, and the view kept at the end when it was
  // there (as a memo's lines do).
  void linesAdded();
  // Empties the list (hides QPlainTextEdit::clear, which knows no store).
  void clear();

  const SniffLineStore& lines() const { return m_lines; }
  int lineCount() const { return m_lines.size(); }
  // "Select All" of the menu selects every line, also those added after.
  bool allSelected() const { return m_allSelected; }
  void selectAllLines();
  // The selected lines to the clipboard, one a line.
  void copySelection() const;
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // The read-only memo's menu: copy what is selected, select everything.
  void showMenu(const QPoint& globalPos);
  void adjustBars();
  qreal lineHeight() const;
  int margin() const;

  SniffLineStore m_lines;
  bool m_allSelected = false;
  int m_widthOfLongest = 0;  // the longest line and the margins, in pixels
  int m_measuredLine = -1;   // the line it was measured on
};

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
  SniffListPair(SniffList* first, SniffList* second, QObject* parent);

  // The second list to the first one's position (after both were filled).
  void align();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void link(SniffList* from, SniffList* to);
  void guard(SniffList* list);

  SniffList* m_first;
  SniffList* m_second;
};

// Lines in a list: 0 for an empty one.
int ListLineCount(const SniffList* list);
// The lines of a list (none for an empty one).
QStringList ListLines(const SniffList* list);
