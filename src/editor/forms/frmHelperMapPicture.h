#pragma once
#include <QString>

class QImage;
class QLabel;

// --- area picture under the map and map images (editor/forms/frmHelperMapPicture.cpp) ---
// The selected area's picture into the map's image, with the map
// brightness and grey options when MAPBR is on.
void ShowAreaPicture();
// Replaces the label's picture by its transformed copy.
void AdjustImageBrightness(QLabel* image, bool grey, double factor);
// The label shows the bitmap as a JPEG picture; a failure leaves it as it was.
void BitmapToJpegImage(QLabel* image, const QImage& bitmap);
// The whole map (picture and drawing) as a JPEG file; done is true when it
// returns. A map larger than 4096 pixels either way raises an exception
// with an empty message, before anything is shown.
void SaveMapImage(const QString& fileName, bool& done);
