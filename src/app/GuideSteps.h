#pragma once
#include <QString>
#include <QStringList>

// The step-by-step guide file "dg_lang<N>.txt" of the res folder: a step is a
// heading "*<number>*<specification>", then its title line, then its text
// line (empty lines do not count). The specification holds ">" when a next
// step exists, "<" when a previous one does, and after the first "|" the
// step's picture.
struct GuideStep {
  bool found = false;
  QString specification;
  QString title;
  QString text;
  bool hasNext() const { return specification.contains(u'>'); }
  bool hasPrevious() const { return specification.contains(u'<'); }
};

// The first heading of `step` followed by at least two lines. A heading whose
// number is no decimal number ends the search as if nothing were found.
GuideStep FindGuideStep(const QStringList& lines, int step);

// The picture part of a specification: "$<n>" tool icon n, "&<n>" device
// picture n, "@<name>" the glyph of the button of that name, anything else a
// picture file of the res folder.
struct GuidePicture {
  enum class Kind { None, ToolIcon, DeviceIcon, ButtonGlyph, File };
  Kind kind = Kind::None;
  int index = -1;
  QString name;
};
GuidePicture ParseGuidePicture(const QString& specification);
