/*
 * Forwards the picture, grey flag and factor unchanged to AdjustPictureBrightness.
 */
#include <QImage>

#include "editor/MapPicture.h"
#include "editor/frmHelperBrightness.h"

void AdjustBitmapBrightness(QImage& bitmap, bool grey, double factor) {
  AdjustPictureBrightness(bitmap, grey, factor);
}
