/*
 * Picks a backend for a drawing file and gives its failures a common form. The extension decides;
 * only an extension unknown here makes sniff() look at the content. The chosen backend returns a
 * document or an error, and openCadDrawing puts the file's path in front of the error. openCadFile
 * is the shared way to load a file, with a size limit, for a reader that works on bytes.
 */
#include "editor/cad/CadDocument.h"

#include <QFile>
#include <QFileInfo>

#include "app/frmHelperU.h"
#include "editor/cad/CgmDrawing.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/HpglDrawing.h"
#include "editor/cad/SvgDrawing.h"

namespace {

// Formats of the open filter that no backend reads.
const QStringList& unsupportedExtensions() {
  static const QStringList kList = {QStringLiteral("dwg")};
  return kList;
}

enum class Sniffed { Dxf, Svg, Hpgl, Cgm, Unknown };

// What a file of another extension holds, from its first bytes.
Sniffed sniff(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Sniffed::Unknown;
  const QByteArray head = file.read(4096);
  const QByteArray start = head.trimmed();
  // The tag may stand anywhere in the bytes read, since an XML declaration or a comment can come
  // before it.
  if (start.startsWith('<') && head.contains("<svg")) return Sniffed::Svg;
  const QList<QByteArray> lines = start.left(200).split('\n');
  // A DXF text starts with group code 0 and SECTION, or with the comment code 999, whose next line
  // can be anything. Trimming each line also accepts Windows line ends.
  if (lines.size() >= 2 && (lines[0].trimmed() == "0" || lines[0].trimmed() == "999") &&
      (lines[0].trimmed() == "999" || lines[1].trimmed() == "SECTION"))
    return Sniffed::Dxf;
  // HP-GL and CGM are not recognised by content, so such files open only under their own
  // extensions.
  return Sniffed::Unknown;
}

}  // namespace

CadOpenResult openCadFile(const QString& path, qint64 maxBytes, CadOpenResult (*read)(const QByteArray&)) {
  CadOpenResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  // Tested before readAll(), so that an oversized file is not loaded into memory first.
  if (file.size() > maxBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  return read(file.readAll());
}

QString cadLayoutName(const QString& name) { return name.left(kCadLayoutNameMax); }

QString cadDrawWorkLimitText() {
  // Only the limit is filled in, here 40. The step costs are fixed words, so they have to be
  // edited by hand when the charging changes.
  return Translate(QStringLiteral(
             "One picture may take at most %1 million drawing steps (a few seconds of work). A line or "
             "curve costs one step for every 32 pixels of its length on the picture; a character of "
             "text 16 steps, and more the larger it shows (about 270 steps at 100 pixels high, 25,000 "
             "at 1,000 pixels); every copy of a block reference costs 8 steps and the steps of its block."))
      .arg(kCadDrawWorkLimit / 1'000'000);
}

CadOpenResult openCadDrawing(const QString& path) {
  const QFileInfo info(path);
  const QString ext = info.suffix().toLower();
  CadOpenResult result;
  // Returns at once because this message already has the heading and path that the end of the
  // function adds to other errors.
  if (!info.isFile() || !info.isReadable()) {
    result.error = Translate(QStringLiteral("The CAD file cannot be opened:")) + u'\n' + path;
    return result;
  }
  Sniffed kind = Sniffed::Unknown;
  if (ext == QLatin1String("dxf")) kind = Sniffed::Dxf;
  else if (ext == QLatin1String("svg")) kind = Sniffed::Svg;
  else if (isHpglExtension(ext)) kind = Sniffed::Hpgl;
  else if (ext == QLatin1String("cgm")) kind = Sniffed::Cgm;
  else if (!unsupportedExtensions().contains(ext)) kind = sniff(path);

  // Comes before the tests of kind, which stays Unknown for these extensions and would otherwise
  // end in the general message.
  if (unsupportedExtensions().contains(ext))
    result.error = Translate(QStringLiteral("This CAD format is not supported:")) + u' ' + ext.toUpper() + u'\n' +
                   Translate(QStringLiteral("Save the drawing as DXF, SVG, HP-GL or CGM and open that file."));
  else if (kind == Sniffed::Dxf) result = openDxfDrawing(path);
  else if (kind == Sniffed::Svg) result = SvgDrawing::open(path);
  else if (kind == Sniffed::Hpgl) result = openHpglDrawing(path);
  else if (kind == Sniffed::Cgm) result = openCgmDrawing(path);
  else result.error = Translate(QStringLiteral("The file is not a drawing the converter can read (DXF, SVG, HP-GL or CGM)."));

  if (!result.error.isEmpty()) {
    // A result with an error never carries a document, even if the backend left one.
    result.document.reset();
    result.error = Translate(QStringLiteral("The CAD file cannot be opened:")) + u'\n' + path + QStringLiteral("\n\n") +
                   result.error;
  }
  return result;
}
