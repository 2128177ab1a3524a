#include "app/GuideSteps.h"

GuideStep FindGuideStep(const QStringList& allLines, int step) {
  QStringList lines;
  for (const QString& line : allLines)
    if (!line.isEmpty()) lines.append(line);
  GuideStep result;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (!line.startsWith(u'*')) continue;
    const QString rest = line.mid(1);
    const int star = rest.indexOf(u'*');
    if (star < 0) continue;
    bool ok = false;
    const int number = rest.left(star).toInt(&ok, 10);
    if (!ok) return result;
    if (number == step && i + 2 < lines.size()) {
      result.found = true;
      result.specification = rest.mid(star + 1);
      result.title = lines.at(i + 1);
      result.text = lines.at(i + 2);
      return result;
    }
  }
  return result;
}

GuidePicture ParseGuidePicture(const QString& specification) {
  GuidePicture picture;
  const int bar = specification.indexOf(u'|');
  if (bar < 0) return picture;
  const QString part = specification.mid(bar + 1);
  if (part.isEmpty()) return picture;
  const QChar head = part.at(0);
  if (head == u'$' || head == u'&') {
    bool ok = false;
    const int n = part.mid(1).toInt(&ok, 10);
    if (!ok) return picture;
    picture.kind = head == u'$' ? GuidePicture::Kind::ToolIcon : GuidePicture::Kind::DeviceIcon;
    picture.index = n;
    return picture;
  }
  if (head == u'@') {
    picture.kind = GuidePicture::Kind::ButtonGlyph;
    picture.name = part.mid(1);
    return picture;
  }
  picture.kind = GuidePicture::Kind::File;
  picture.name = part;
  return picture;
}
