#pragma once
#include <QSize>

class EnergyScanRun;
class MapCanvas;

// The live graph of an energy scan, painted on a canvas the size of the
// dialog's paint box. Chart units: x 0..1152, 18 columns of 64 (channel c
// from 64c), y the raw RSSI scale with raw 0 at the top, so stronger levels
// are drawn higher. Per channel: the band of its samples (silver), the band's
// edges (black), its last samples (fuchsia), its average (yellow); then the
// dotted frame with its level texts, the caption, the "#c" labels (fuchsia
// for the captured channel), the class icons of the enabled channels, and the
// dotted red threshold lines.
struct EnergyScanGraphView {
  int capturing = -1;             // the channel being captured; -1 none
  const bool* enabled = nullptr;  // 18 channel switches; null = all enabled
  int poorThreshold = 162;
  int marginalThreshold = 182;
};

constexpr int kScanChartWidth = 1152;
constexpr int kScanColumnWidth = 64;
constexpr int kScanLabelFontSize = 8;

void PaintEnergyScanGraph(MapCanvas& canvas, const QSize& box, const EnergyScanRun& run,
                          const EnergyScanGraphView& view);
