#include "diagnostics/forms/SniffLists.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "app/forms/Controls.h"

namespace {

constexpr int kNavy = 0x800000;  // text colour of the headers (R + 256 G + 65536 B)

bool isInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return true;
    default:
      return false;
  }
}

}  // namespace

SniffHeader::SniffHeader(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
}

void SniffHeader::setPlainText(const QString& text) {
  m_text = text;
  update();
}

void SniffHeader::follow(QPlainTextEdit* list) {
  m_list = list;
  connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { update(); });
  update();
}

void SniffHeader::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(QColor(kNavy & 0xFF, (kNavy >> 8) & 0xFF, (kNavy >> 16) & 0xFF));
  // The text starts where the list's lines start, moved by its scrolling.
  int x = 0;
  if (m_list) {
    x = m_list->viewport()->geometry().left() +
        static_cast<int>(m_list->document()->documentMargin()) -
        m_list->horizontalScrollBar()->value();
  }
  const QFontMetrics metrics(font());
  const int y = (height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(x, y, m_text);
}

SniffListPair::SniffListPair(QPlainTextEdit* first, QPlainTextEdit* second, QObject* parent)
    : QObject(parent), m_first(first), m_second(second) {
  link(first, second);
  link(second, first);
  guard(first);
  guard(second);
}

void SniffListPair::link(QPlainTextEdit* from, QPlainTextEdit* to) {
  const auto pass = [from, to](QScrollBar* source, QScrollBar* target) {
    QObject::connect(source, &QScrollBar::valueChanged, to, [from, to, target](int value) {
      if (tagOf(to) != 0) return;  // `to` started it: nothing goes back
      setTag(from, 1);
      target->setValue(value);
      setTag(from, 0);
    });
  };
  pass(from->verticalScrollBar(), to->verticalScrollBar());
  pass(from->horizontalScrollBar(), to->horizontalScrollBar());
  // A page step of the list's own (a click beside the slider, Page keys)
  // moves the bar with its signals blocked; the viewport's scrolling tells.
  QObject::connect(from, &QPlainTextEdit::updateRequest, to, [from, to](const QRect&, int) {
    if (tagOf(to) != 0) return;
    setTag(from, 1);
    to->verticalScrollBar()->setValue(from->verticalScrollBar()->value());
    to->horizontalScrollBar()->setValue(from->horizontalScrollBar()->value());
    setTag(from, 0);
  });
}

void SniffListPair::guard(QPlainTextEdit* list) {
  list->setFocusPolicy(Qt::NoFocus);
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
}

void SniffListPair::align() {
  setTag(m_first, 1);
  m_second->verticalScrollBar()->setValue(m_first->verticalScrollBar()->value());
  m_second->horizontalScrollBar()->setValue(m_first->horizontalScrollBar()->value());
  setTag(m_first, 0);
}

bool SniffListPair::eventFilter(QObject* watched, QEvent* event) {
  if (isInput(event->type())) return true;
  return QObject::eventFilter(watched, event);
}

int ListLineCount(const QPlainTextEdit* list) {
  return list->document()->isEmpty() ? 0 : list->document()->blockCount();
}

QStringList ListLines(const QPlainTextEdit* list) {
  QStringList lines;
  if (list->document()->isEmpty()) return lines;
  for (QTextBlock b = list->document()->begin(); b.isValid(); b = b.next()) lines << b.text();
  return lines;
}
