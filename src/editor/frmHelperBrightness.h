#pragma once

class QImage;

// --- picture brightness (editor/frmHelperBrightness.cpp) ---
// The picture in place, brighter or darker by the factor, or grey.
void AdjustBitmapBrightness(QImage& bitmap, bool grey, double factor);
