#pragma once
#include "reports/ReportModel.h"

class QTextDocument;

// Renders a report as rich text, replacing the document's content: texts as
// paragraphs in their fonts and colours, spacers as blank lines of their
// height, pictures as images (fitted ones at the printable width), tables as
// tables with their column widths, fills, text colours, alignments and
// fonts; a footed page ends with its footer text and every page after the
// first starts a new page. Pictures become resources of the document, so
// nothing is written to disk.
void RenderRichText(const ReportModel& model, QTextDocument& document);
