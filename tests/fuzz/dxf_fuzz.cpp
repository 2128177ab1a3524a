// The DXF reader and the drawing of what it read, on any bytes.
#include <QImage>
#include <QPainter>

#include "FuzzSupport.h"
#include "editor/cad/DxfDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  CadOpenResult r = readDxfDrawing(fuzzBytes(data, size));
  if (!r.document) return 0;
  CadDocument& drawing = *r.document;
  for (int layout = 0; layout < drawing.layoutNames().size(); ++layout) {
    drawing.setCurrentLayout(layout);
    const QSizeF box = drawing.box();
    if (!(box.width() >= 0 && box.height() >= 0)) __builtin_trap();
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawing.draw(painter, QRect(0, 0, 96, 96), Qt::white);
  }
  for (int i = 0; i < drawing.layerCount(); ++i) drawing.setLayerVisible(i, !drawing.layer(i).visible);
  return 0;
}
