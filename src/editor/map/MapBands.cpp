#include "editor/map/MapBands.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "app/ImageList.h"
#include "editor/map/MapCanvas.h"
#include "editor/map/MapScene.h"

namespace {

// Below these a band's own set-up (its painter, its pass over every call)
// costs more than drawing it with the others saves.
constexpr qint64 kMinPixels = qint64(1) << 20;
constexpr int kMinRowsPerBand = 64;
constexpr int kMaxThreads = 16;
// Bands per thread: the map's items are not spread evenly, so a thread that
// ends its band early takes the next one left.
constexpr int kBandsPerThread = 3;

// Threads that stay, so that each keeps its glyph caches from one drawing to
// the next.
QThreadPool& bandThreads() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setExpiryTimeout(-1);
    p->setMaxThreadCount(kMaxThreads);
    return p;
  }();
  return *pool;
}

// How many threads draw, and in how many bands.
QPair<int, int> threadsAndBands(const MapCanvas& canvas, const QRect& bounds) {
  if (canvas.bands() > 0) {
    const int bands = std::min(canvas.bands(), bounds.height());
    return {std::min(bands, kMaxThreads), bands};
  }
  if (qint64(bounds.width()) * bounds.height() < kMinPixels) return {1, 1};
  const int bands =
      std::min(QThread::idealThreadCount() * kBandsPerThread, bounds.height() / kMinRowsPerBand);
  return {std::clamp(bands / kBandsPerThread, 1, kMaxThreads), bands};
}

// The map's calls as the recording pass makes them, read by the bands while
// it goes on. The calls are kept in blocks that never move once written; a
// reader may take every call below the published count.
class CallStream {
 public:
  struct Block {
    static constexpr int kSize = 256;
    CanvasOp calls[kSize];
    std::atomic<Block*> next{nullptr};
  };

  CallStream() : m_first(new Block) { m_blocks.emplace_back(m_first); }

  // The recording thread only.
  void append(CanvasOp&& call) {
    if (m_filled == Block::kSize) {
      m_blocks.push_back(std::make_unique<Block>());
      m_blocks[m_blocks.size() - 2]->next.store(m_blocks.back().get(), std::memory_order_release);
      m_filled = 0;
    }
    m_blocks.back()->calls[m_filled++] = std::move(call);
    const int count = m_count.load(std::memory_order_relaxed) + 1;
    m_count.store(count, std::memory_order_release);
  }
  void finish() { m_finished.store(true, std::memory_order_release); }

  // Reads the calls in order, waiting for the ones not made yet.
  class Reader {
   public:
    explicit Reader(const CallStream& stream) : m_stream(stream), m_block(stream.first()) {}
    // The next call, or null once the recording has ended.
    const CanvasOp* next() {
      while (m_index >= m_stream.m_count.load(std::memory_order_acquire)) {
        if (m_stream.m_finished.load(std::memory_order_acquire) &&
            m_index >= m_stream.m_count.load(std::memory_order_acquire))
          return nullptr;
        // The recording makes a call in well under a microsecond, and lasts
        // a few milliseconds: a reader that caught up gives way and looks
        // again rather than sleep.
        QThread::yieldCurrentThread();
      }
      if (m_at == Block::kSize) {
        m_block = m_block->next.load(std::memory_order_acquire);
        m_at = 0;
      }
      ++m_index;
      return &m_block->calls[m_at++];
    }

   private:
    const CallStream& m_stream;
    const Block* m_block;
    int m_at = 0;
    int m_index = 0;
  };

 private:
  const Block* first() const { return m_first; }

  Block* const m_first;  // the readers' start: m_blocks grows while they read
  std::vector<std::unique_ptr<Block>> m_blocks;  // the recording thread's
  int m_filled = 0;
  std::atomic<int> m_count{0};
  std::atomic<bool> m_finished{false};
};

using IconKey = QPair<const ImageList*, int>;

}  // namespace

bool PaintDesignMapInBands(MapCanvas& canvas, const MapScene& scene) {
  QImage* image = canvas.directImage();
  if (!image || !canvas.directPixels() || canvas.recording() || !canvas.drawsDirect()) return false;
  QRegion region;
  region.setRects(canvas.directArea().constData(), int(canvas.directArea().size()));
  const QRect bounds = region.boundingRect();
  const auto [threads, bands] = threadsAndBands(canvas, bounds);
  if (threads < 2) return false;

  uchar* bits = image->bits();  // once, here: bits() may detach
  const QSize size = image->size();
  const qsizetype stride = image->bytesPerLine();
  const QImage::Format format = image->format();
  CallStream stream;
  std::atomic<int> nextBand{0};
  QSemaphore done;

  const auto drawBand = [&](int band) {
    const int top = bounds.top() + int(qint64(bounds.height()) * band / bands);
    const int bottom = bounds.top() + int(qint64(bounds.height()) * (band + 1) / bands);
    const QRegion part = region & QRect(bounds.left(), top, bounds.width(), bottom - top);
    if (part.isEmpty()) return;
    CallStream::Reader calls(stream);
    // The whole image, not the band's rows: lines are clipped against the
    // image's edges before they are stepped, so the edges must be the same.
    QImage view(bits, size.width(), size.height(), stride, format);
    QPainter painter(&view);
    painter.setClipRegion(part);
    MapCanvas canvasOfBand(painter, canvas.icons());
    const QRect reach = part.boundingRect();
    while (const CanvasOp* call = calls.next()) {
      if (!MapCanvas::touchedRect(*call).intersects(reach)) continue;
      // An icon comes as an image: pixmaps belong to the recording thread.
      canvasOfBand.replay(*call, call->list ? &call->image : nullptr);
    }
  };
  const auto drawBands = [&] {
    for (int band = nextBand++; band < bands; band = nextBand++) drawBand(band);
    done.release();
  };
  for (int t = 1; t < threads; ++t) bandThreads().start(drawBands);

  // The bands draw the calls while they are recorded here. Whatever happens
  // to the recording, the bands are let finish before this returns: they
  // draw with what lies on this stack.
  const auto join = qScopeGuard([&] {
    stream.finish();
    drawBands();
    done.acquire(threads);
  });

  QHash<IconKey, QImage> icons;
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter measuring(&scratch);
  MapCanvas recorder(measuring, canvas.icons());
  recorder.setMeasureOnly(true);
  recorder.setSink([&stream, &icons](CanvasOp&& call) {
    if (call.kind == CanvasOp::Image && call.list) {
      const IconKey key(call.list, call.index);
      auto icon = icons.find(key);
      if (icon == icons.end()) icon = icons.insert(key, call.list->pixmap(call.index).toImage());
      call.image = *icon;
    }
    stream.append(std::move(call));
  });
  PaintDesignMap(recorder, scene);
  return true;
}
