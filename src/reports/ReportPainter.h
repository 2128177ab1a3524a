#pragma once
#include "reports/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

// Paints laid-out sheets. Coordinates are report units (1/96 inch) from the
// top-left corner of a sheet's printable area; the painter is scaled to the
// device's resolution, and fonts are given the size that prints at their own
// point size under that scale.

// One device page per sheet on a paged device (QPdfWriter, QPrinter), each
// with its sheet's page set-up (A4, 10 mm margins, its orientation); on a
// print preview, which keeps one paper for all pages, the paper takes the
// orientation of most sheets and a sheet of the other orientation is turned
// by a quarter to the left. A
// report without sheets gives one empty portrait page. False when painting
// could not start or a page could not be added (the device's file could not
// be written). Pictures kept as JPEG bytes are decoded one at a time as
// their sheet is painted, reduced while decoded as far as they keep 250
// dots per inch on the page; on a print preview, which holds every page at
// once, they are drawn at 150 dots per inch. A picture that cannot be
// decoded (no memory for it) is left out and counted in *missingPictures.
bool PaintReport(const ReportLayout& layout, QPagedPaintDevice& device,
                 int* missingPictures = nullptr);

// One sheet on a painter already in report units, with the device's
// resolution in dots per report unit (the scale applied to the painter).
void PaintSheet(QPainter& painter, const ReportSheet& sheet, qreal scale,
                int* missingPictures = nullptr);
