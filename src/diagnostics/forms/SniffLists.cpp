#include "diagnostics/forms/SniffLists.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "app/forms/Controls.h"

namespace {

constexpr int kNavy = 0x800000;  // text colour of the headers (R + 256 G + 65536 B)

// What the lists never take: the left button's presses, moves and releases
// (no click or drag selects or moves anything) and the keys. The right button
// goes on, so the menu of the read-only memo (select all, copy) is there.
bool isDropped(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<const QMouseEvent*>(event);
      return mouse->button() == Qt::LeftButton;
    }
    case QEvent::MouseMove:
      return static_cast<const QMouseEvent*>(event)->buttons() & Qt::LeftButton;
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

SniffList::SniffList(QWidget* parent) : QPlainTextEdit(parent) {
  // A page step of the memo's own would move its cursor through the empty
  // document and the bar with it; the bar's own step is the one wanted.
  disconnect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, nullptr);
  // A menu of its own (the form's styling keeps the edit menu away only from
  // text fields without one).
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showMenu(viewport()->mapToGlobal(pos)); });
}

qreal SniffList::lineHeight() const {
  // As a memo's text line is high: its leading included, whole pixels.
  const QFontMetricsF metrics(font());
  return std::ceil(metrics.ascent() + metrics.descent() + qMax<qreal>(0, metrics.leading()));
}

int SniffList::margin() const { return static_cast<int>(document()->documentMargin()); }

void SniffList::linesAdded() {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() >= bar->maximum();
  adjustBars();
  if (atEnd && bar->isVisible()) bar->setValue(bar->maximum());
  viewport()->update();
}

void SniffList::clear() {
  m_lines.clear();
  m_allSelected = false;
  m_widthOfLongest = 0;
  m_measuredLine = -1;
  adjustBars();
  viewport()->update();
}

void SniffList::selectAllLines() {
  m_allSelected = !m_lines.isEmpty();
  viewport()->update();
}

QString SniffList::text() const {
  QByteArray text;
  for (int i = 0; i < m_lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += m_lines.line(i);
  }
  return QString::fromLatin1(text);
}

void SniffList::copySelection() const {
  if (m_allSelected) QApplication::clipboard()->setText(text());
}

void SniffList::adjustBars() {
  // As a memo without line wrap sets them: the vertical bar counts lines and
  // stops where the last line is the last one wholly in view above the
  // bottom margin, the horizontal one counts pixels. A memo always has a
  // line, empty or not.
  const qreal height = lineHeight();
  const int lines = qMax(1, m_lines.size());
  QScrollBar* bar = verticalScrollBar();
  if (isVisible()) {
    const qreal room = viewport()->height() - 2 * margin() - 1;
    const int inView = height > 0 ? qBound(0, static_cast<int>(room / height), lines) : lines;
    bar->setRange(0, qMax(0, lines - inView));
    bar->setPageStep(inView);
  } else {
    bar->setRange(0, qMax(0, lines - 1));
    const int spacing = QFontMetrics(font()).lineSpacing();
    bar->setPageStep(spacing > 0 ? viewport()->height() / spacing : 0);
  }

  if (m_lines.longestLine() != m_measuredLine) {
    m_measuredLine = m_lines.longestLine();
    const qreal width =
        m_measuredLine < 0 ? 0
                           : QFontMetricsF(font()).horizontalAdvance(
                                 QString::fromLatin1(m_lines.line(m_measuredLine)));
    m_widthOfLongest = static_cast<int>(width + 2 * margin());
  }
  QScrollBar* side = horizontalScrollBar();
  side->setRange(0, qMax(0, m_widthOfLongest - viewport()->width()));
  side->setPageStep(viewport()->width());
}

void SniffList::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QFontMetricsF metrics(font());
  const qreal height = lineHeight();
  const int first = verticalScrollBar()->value();
  // The first line keeps the top margin only while the view starts with it.
  qreal y = first == 0 ? margin() : 0;
  const qreal x = margin() - horizontalScrollBar()->value();
  const QRect area = event->rect();
  const QPalette::ColorGroup group = QPalette::Inactive;  // the lists never take the focus
  for (int i = first; i < m_lines.size() && y < area.bottom() + 1; ++i, y += height) {
    if (y + height < area.top()) continue;
    const QString line = QString::fromLatin1(m_lines.line(i));
    if (m_allSelected) {
      painter.fillRect(QRectF(x, y, metrics.horizontalAdvance(line), height),
                       palette().brush(group, QPalette::Highlight));
      painter.setPen(palette().color(group, QPalette::HighlightedText));
    } else {
      painter.setPen(palette().color(QPalette::Text));
    }
    painter.drawText(QPointF(x, y + metrics.ascent()), line);
  }
}

void SniffList::resizeEvent(QResizeEvent* event) {
  // The memo's own handler would lay out its (empty) document and set the
  // bars from it.
  QAbstractScrollArea::resizeEvent(event);
  adjustBars();
}

void SniffList::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  adjustBars();
}

void SniffList::changeEvent(QEvent* event) {
  // A new font lays out the empty document again, which sets the bars from
  // it: they are set back from the lines.
  const int top = verticalScrollBar()->value();
  const int left = horizontalScrollBar()->value();
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
    m_measuredLine = -1;
    adjustBars();
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
  }
}

void SniffList::scrollContentsBy(int, int) { viewport()->update(); }

void SniffList::showMenu(const QPoint& globalPos) {
  QMenu menu(this);
  const auto label = [](const char* text, QKeySequence::StandardKey key) {
    return QCoreApplication::translate("QWidgetTextControl", text) + u'\t' +
           QKeySequence(key).toString(QKeySequence::NativeText);
  };
  QAction* copy = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                                 label("&Copy", QKeySequence::Copy));
  copy->setEnabled(m_allSelected);
  connect(copy, &QAction::triggered, this, &SniffList::copySelection);
  menu.addSeparator();
  QAction* all = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")),
                                label("Select All", QKeySequence::SelectAll));
  all->setEnabled(!m_lines.isEmpty());
  connect(all, &QAction::triggered, this, &SniffList::selectAllLines);
  menu.exec(globalPos);
}

SniffListPair::SniffListPair(SniffList* first, SniffList* second, QObject* parent)
    : QObject(parent), m_first(first), m_second(second) {
  link(first, second);
  link(second, first);
  guard(first);
  guard(second);
}

void SniffListPair::link(SniffList* from, SniffList* to) {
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
}

void SniffListPair::guard(SniffList* list) {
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
  if (isDropped(event)) return true;
  return QObject::eventFilter(watched, event);
}

int ListLineCount(const SniffList* list) { return list->lineCount(); }

QStringList ListLines(const SniffList* list) {
  QStringList lines;
  lines.reserve(list->lineCount());
  for (int i = 0; i < list->lineCount(); ++i) lines << QString::fromLatin1(list->lines().line(i));
  return lines;
}
