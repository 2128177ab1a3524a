// The readers of the info-segment editor's outside files: ".IS" files as
// import takes them, the description file, and typed cell values, on any
// bytes.
#include "FuzzSupport.h"
#include "platform/TextFile.h"
#include "tools/InfoSegment.h"
#include "tools/InfoSegmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  const QByteArray bytes = fuzzBytes(data, size);
  QStringList lines;
  if (InfoSegmentFile::Parse(bytes, &lines)) {
    int values[InfoSegment::kSegmentBytes];
    int bad = -1;
    for (int s = 0; s < InfoSegment::kSegments; ++s)
      if (!InfoSegment::SegmentValues(lines, s, values, &bad)) __builtin_trap();  // import checked them
  }
  const QString text = TextFile::decode(bytes.left(1 << 20));
  const QStringList raw = TextFile::splitLines(text);
  const QVector<QString> descriptions =
      InfoSegment::DescriptionsOf(InfoSegment::NormaliseDescriptionLines(raw));
  for (int n = 0; n < InfoSegment::kBytes; n += 61)
    InfoSegment::CellText(0, n, QStringLiteral("7"), descriptions.at(n));
  const InfoSegment::EditCheck check = InfoSegment::CheckEditedValue(text.left(64));
  InfoSegment::CellText(1, 0, check.text, QString());
  return 0;
}
