#include <QImage>

#include "app/frmHelperU.h"
#include "editor/MapPicture.h"

void TfrmHelper::AdjustBitmapBrightness(QImage& bitmap, bool grey, double factor) {
  AdjustPictureBrightness(bitmap, grey, factor);
}
