#pragma once
#include <QPainterPath>

#include <vector>

#include "editor/cad/DxfPairs.h"

// The boundary of a HATCH record as one path of closed figures (its loops:
// polylines with bulges, or edges that are lines, arcs, elliptic arcs and
// splines), filled by the odd-even rule. `solid` tells whether the hatch is
// a solid fill (patterned hatches are not drawn). Edges whose numbers are
// missing or not finite are left out; a loop or edge count larger than what
// the record holds reads only what is there.
QPainterPath dxfHatchBoundary(const std::vector<DxfPair>& pairs, bool* solid);
