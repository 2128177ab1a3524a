#include "app/forms/DeferredIcon.h"

#include <QApplication>
#include <QIconEngine>

namespace {

class DeferredStandardEngine final : public QIconEngine {
 public:
  explicit DeferredStandardEngine(QStyle::StandardPixmap which) : m_which(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("DeferredStandardEngine"); }
  QIconEngine* clone() const override {
    auto* copy = new DeferredStandardEngine(m_which);
    copy->m_icon = m_icon;
    return copy;
  }

 private:
  const QIcon& icon() {
    if (m_icon.isNull()) m_icon = QApplication::style()->standardIcon(m_which);
    return m_icon;
  }

  QStyle::StandardPixmap m_which;
  QIcon m_icon;
};

}  // namespace

QIcon DeferredStandardIcon(QStyle::StandardPixmap which) {
  return QIcon(new DeferredStandardEngine(which));
}
