#pragma once
#include <QImage>

namespace Report {

constexpr int kLogoWidth = 649;
constexpr int kLogoHeight = 170;

// The logo a report opens with when no logo picture is installed: the
// product's mark (a blue ring with the red square of a detector's LED and
// the radio waves it sends) and its name, on white, 649 x 170.
QImage builtInLogo();

}  // namespace Report
