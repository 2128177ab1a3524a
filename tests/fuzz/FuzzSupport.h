#pragma once
// What every fuzz target of the file and reply readers shares: one
// application for fonts and pictures, offscreen, made once.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

// The application lives until the process ends (a fuzzer never returns
// from its loop; destroying it among the static objects would be too late).
inline void fuzzApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // NOLINT: kept for the whole run
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Switches every layer of an opened drawing off and on again and draws it.
template <typename Opened>
int fuzzDrawing(Opened r) {
  if (!r.document) return 0;
  auto& drawing = *r.document;
  for (int i = 0; i < drawing.layerCount(); ++i) drawing.setLayerVisible(i, false);
  for (int i = 0; i < drawing.layerCount(); ++i) drawing.setLayerVisible(i, true);
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawing.draw(painter, QRect(0, 0, 64, 64), Qt::white);
  return 0;
}
