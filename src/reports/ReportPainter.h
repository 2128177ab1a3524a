#pragma once
#include "reports/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

// Paints laid-out sheets. Coordinates are report units (1/96 inch) from the
// top-left corner of a sheet's printable area; the painter is scaled to the
// device's resolution, and fonts are given the size that prints at their own
// point size under that scale.

// One device page per sheet on a paged device (QPdfWriter, QPrinter), each
// with its sheet's page set-up (A4, 10 mm margins, its orientation); a
// device that keeps one paper for all pages gets a sheet of the other
// orientation turned by a quarter to the left. A report without sheets
// gives one empty portrait page. False when painting could not start or a
// page could not be added (the device's file could not be written).
// Pictures kept as JPEG are decoded one at a time as their sheet is
// painted, reduced while decoded as far as they keep 250 dots per inch on
// the page. A picture that cannot be decoded (no memory for it, its bytes
// gone) is left out and counted in *missingPictures.
bool PaintReport(const ReportLayout& layout, QPagedPaintDevice& device,
                 int* missingPictures = nullptr);

// One sheet on a painter already in report units, with the device's
// resolution in dots per report unit (`scale`: fonts given in points are
// sized for it). Pictures are decoded for the painter's own scale (a zoomed
// screen page) up to the print resolution.
void PaintSheet(QPainter& painter, const ReportSheet& sheet, qreal scale,
                int* missingPictures = nullptr);
