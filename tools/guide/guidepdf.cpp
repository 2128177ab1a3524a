// Builds the guide documents that the help buttons open: every "NN-*.md" file
// of the source folder (NN = the button's two-digit number) becomes
// "guideNN_<brand>.pdf" in the output folder. The first "# " heading is the
// document's title; pictures are taken relative to the source folder and
// shrunk to the width of the text.
//
//   qv_guidepdf <source folder> <output folder> <brand prefix>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <cstdio>

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "qv_guidepdf: %s\n", qPrintable(message));
  return 1;
}

QString titleOf(const QString& markdown) {
  for (const QString& line : markdown.split(u'\n'))
    if (line.startsWith(QStringLiteral("# "))) return line.mid(2).trimmed();
  return QString();
}

// Loads every picture the text names and fits the wide ones to the text
// width; a missing picture is an error, so a guide never ships with a hole.
bool placePictures(QTextDocument& doc, const QDir& source, qreal textWidth, QString* missing) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (!format.isImageFormat()) continue;
      QTextImageFormat image = format.toImageFormat();
      const QString name = image.name();
      const QImage picture(source.filePath(name));
      if (picture.isNull()) {
        *missing = name;
        return false;
      }
      doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
      const qreal width = qMin<qreal>(picture.width(), textWidth);
      image.setWidth(width);
      image.setHeight(width * picture.height() / picture.width());
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
  }
  return true;
}

bool writeGuide(const QString& sourcePath, const QString& pdfPath, QString* error) {
  QFile file(sourcePath);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read ") + sourcePath;
    return false;
  }
  const QString markdown = QString::fromUtf8(file.readAll());
  const QString title = titleOf(markdown);
  if (title.isEmpty()) {
    *error = sourcePath + QStringLiteral(" has no \"# \" title");
    return false;
  }

  QPdfWriter writer(pdfPath);
  writer.setTitle(title);
  writer.setCreator(QStringLiteral("Quorvel"));
  writer.setResolution(96);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));

  QTextDocument doc;
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(10.5);
  doc.setDefaultFont(font);
  doc.setDocumentMargin(0);
  doc.setMarkdown(markdown);
  // Printing adds its own margins of 2 cm around the text and numbers the pages.
  const qreal printMargin = int(2 / 2.54 * writer.resolution());
  const qreal textWidth =
      writer.pageLayout().paintRectPixels(writer.resolution()).width() - 2 * printMargin - 4;
  QString missing;
  if (!placePictures(doc, QFileInfo(sourcePath).dir(), textWidth, &missing)) {
    *error = sourcePath + QStringLiteral(": missing picture ") + missing;
    return false;
  }
  doc.print(&writer);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Runs at build time, where no display may be present; the offscreen
  // screen's fixed 96 dpi also makes the layout the same on every machine.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) return fail(QStringLiteral("usage: qv_guidepdf <source> <output> <brand>"));
  const QDir source(args.at(1));
  const QDir output(args.at(2));
  const QString brand = args.at(3);
  if (!QDir().mkpath(output.path())) return fail(QStringLiteral("cannot make ") + output.path());
  static const QRegularExpression numbered(QStringLiteral("^(\\d\\d)-.*\\.md$"));
  int written = 0;
  for (const QString& name : source.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
    const QRegularExpressionMatch match = numbered.match(name);
    if (!match.hasMatch()) continue;
    const QString pdf =
        output.filePath(QStringLiteral("guide") + match.captured(1) + u'_' + brand + ".pdf");
    QString error;
    if (!writeGuide(source.filePath(name), pdf, &error)) return fail(error);
    ++written;
  }
  if (written == 0) return fail(QStringLiteral("no guide sources in ") + source.path());
  return 0;
}
