#pragma once

class QImage;

// --- picture recolouring (app/frmHelperPictures.cpp) ---
// Pixel rules over the small palette and tool pictures; WHITED and ITGDIMG
// come from the settings.
void RecolourRed(QImage& image);            // pure red -> (212, 208, 200)
void RecolourGreen(QImage& image);          // pure green -> (212, 208, 200)
void RecolourWhite(QImage& image);          // white -> WHITED, greenish -> pure green
void RecolourGreenToTheme(QImage& image);   // pure green -> WHITED
void SwapGreenWhite(QImage& image);         // green <-> white, then white -> WHITED
void RecolourWhiteToYellow(QImage& image);  // white -> yellow
