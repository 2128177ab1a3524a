#pragma once
#include <QSize>

struct SurveyGraph;
class MapCanvas;

// The live graph of a link survey: the attenuation heard in both directions
// over the last 255 ticks (gaps where a tick heard nothing), the dotted
// threshold lines and the frame with its level texts, on the dB scale with
// the smallest attenuation at the top. Series A (device 1 transmitting) is
// maroon, series B blue.
struct LinkSurveyGraphView {
  double power1 = -1;  // transmit powers in dBm, -1 = the default level
  double power2 = -1;
  int thresholds[4] = {188, 168, 148, 60};  // raw levels; -1 = not drawn
};

void PaintLinkSurveyGraph(MapCanvas& canvas, const QSize& box, const SurveyGraph& graph,
                          const LinkSurveyGraphView& view);
