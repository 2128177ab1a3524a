// The CGM reader (both encodings), its colours and its drawing, on any bytes.
#include <QImage>
#include <QPainter>

#include "FuzzSupport.h"
#include "editor/cad/CgmDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  CadOpenResult r = readCgmDrawing(fuzzBytes(data, size));
  if (!r.document) return 0;
  CadDocument& drawing = *r.document;
  for (int i = 0; i < drawing.layerCount(); ++i) drawing.setLayerVisible(i, false);
  for (int i = 0; i < drawing.layerCount(); ++i) drawing.setLayerVisible(i, true);
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawing.draw(painter, QRect(0, 0, 64, 64), Qt::white);
  return 0;
}
