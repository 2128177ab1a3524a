#include "editor/cad/SvgRewrite.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "editor/cad/SvgGraph.h"
#include "editor/cad/SvgImage.h"

namespace {

// A stroke cut into more dashes than this is drawn solid, as the plot
// readers draw a line.
constexpr double kMaxDashesPerStroke = 100'000;
// Dashes one drawing of a file may cut, each copy a reference draws counted
// (a few seconds of the renderer's work); patterns past it draw solid.
constexpr double kMaxDashes = 2'000'000;

// Which dash patterns stay: those whose strokes the budget covers, in
// document order, then those of the style sheets (which may apply to any
// element, so they are weighed against the whole drawing).
struct DashChoice {
  std::vector<char> dropElement;
  std::vector<char> dropSheet;
};

DashChoice chooseDashes(const SvgGraph& graph) {
  DashChoice choice;
  choice.dropElement.assign(static_cast<size_t>(graph.elementCount()), 0);
  double left = kMaxDashes;
  const auto keeps = [&left](const SvgDashes& dashes, double longest, double total) {
    const double all = svgDashCount(dashes, total);
    if (svgDashCount(dashes, longest) > kMaxDashesPerStroke || !(all <= left)) return false;
    left -= all;
    return true;
  };
  for (const SvgGraph::DashSetter& s : graph.dashSetters())
    if (!keeps(s.dashes, graph.strokeLongest(s.element), graph.strokeTotal(s.element) * graph.copies(s.element)))
      choice.dropElement[static_cast<size_t>(s.element)] = 1;
  for (const SvgDashes& d : graph.sheetDashes())
    choice.dropSheet.push_back(graph.elementCount() > 0 && !keeps(d, graph.strokeLongest(0), graph.strokeTotal(0)));
  return choice;
}

bool isPaint(QStringView name) {
  return name.compare(QLatin1String("fill"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("stroke"), Qt::CaseInsensitive) == 0;
}

bool isDisplay(QStringView name) { return name.trimmed().compare(QLatin1String("display"), Qt::CaseInsensitive) == 0; }

// Writes the file again as the renderer shall read it.
class Writer {
 public:
  Writer(const SvgGraph& graph, const QString& folder) : m_graph(graph), m_folder(folder), m_out(&m_text) {
    m_dashes = chooseDashes(graph);
  }

  bool write(const QString& text, SvgRewrite* rewrite) {
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
      switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
          ++m_element;
          ++m_depth;
          if (m_skipFrom == 0) startElement(xml, rewrite);
          break;
        case QXmlStreamReader::EndElement:
          if (m_skipFrom == 0) endElement();
          if (m_skipFrom == m_depth) m_skipFrom = 0;
          --m_depth;
          break;
        case QXmlStreamReader::Characters:
          if (m_skipFrom != 0 || m_depth == 0) break;
          if (m_sheetDepth == m_depth) m_sheet += xml.text();
          else if (xml.isCDATA()) m_out.writeCDATA(xml.text().toString());
          else m_out.writeCharacters(xml.text().toString());
          break;
        default:
          break;
      }
    }
    if (xml.hasError() || m_out.hasError() || m_element + 1 != m_graph.elementCount()) return false;
    qsizetype from = 0;
    for (qsizetype cut : m_cuts) {
      rewrite->pieces.push_back(m_text.mid(from, cut - from));
      from = cut;
    }
    rewrite->pieces.push_back(m_text.mid(from));
    return true;
  }

  // The whole written text, as the pieces join with every layer shown.
  const QString& text() const { return m_text; }

 private:
  // The reference the graph read at this place: written when kept.
  const SvgGraph::Reference& nextReference() { return *m_reference++; }

  void startElement(const QXmlStreamReader& xml, SvgRewrite* rewrite) {
    const QStringView name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    QString picture;
    if (name == QLatin1String("image")) {
      picture = svgImageData(svgHrefOf(attributes), m_folder, &m_imageBudget);
      if (picture.isEmpty()) {
        m_skipFrom = m_depth;
        return;
      }
    }
    m_reference = m_graph.referencesBegin(m_element);
    const SvgGraph::Reference* link = nullptr;
    if (svgFollowsLink(name) && !svgLocalId(svgHrefOf(attributes)).isEmpty()) {
      link = &nextReference();
      // A <use> whose reference is left out draws nothing.
      if (!link->kept && name == QLatin1String("use")) {
        m_skipFrom = m_depth;
        return;
      }
    }
    m_out.writeStartElement(xml.qualifiedName().toString());
    if (m_element == 0) {
      rewrite->width = attributes.value(QLatin1String("width")).toString();
      rewrite->height = attributes.value(QLatin1String("height")).toString();
      rewrite->viewBox = attributes.value(QLatin1String("viewBox")).toString();
      if (!attributes.hasAttribute(QLatin1String("xmlns:xlink")))
        m_out.writeAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    }
    if (m_graph.ownsId(m_element)) m_out.writeAttribute(QStringLiteral("id"), m_graph.id(m_element));
    if (link) {
      if (link->kept) m_out.writeAttribute(QStringLiteral("xlink:href"), u'#' + link->id);
    } else if (!picture.isEmpty()) {
      m_out.writeAttribute(QStringLiteral("xlink:href"), picture);
    }
    const bool layer = m_depth == 2 && name == QLatin1String("g");
    const bool dropDashes = m_dashes.dropElement[static_cast<size_t>(m_element)] != 0;
    bool hiddenByAttribute = false;
    int hiddenByStyle = -1;  // -1: the style says nothing about display
    QString label;
    for (const QXmlStreamAttribute& a : attributes) {
      const QStringView qn = a.qualifiedName();
      QString value = a.value().toString();
      if (isSvgIdAttribute(qn) || isSvgHref(qn)) continue;
      if (a.name() == QLatin1String("label")) label = value;
      if (qn == QLatin1String("style")) {
        std::vector<SvgDeclaration> kept;
        for (SvgDeclaration& d : svgDeclarations(value)) {
          if (!reference(d.name, &d.value)) continue;
          if (dropDashes && isSvgDashProperty(d.name)) continue;
          if (layer && isDisplay(d.name)) {
            hiddenByStyle = d.value == QLatin1String("none") ? 1 : 0;
            continue;
          }
          kept.push_back(d);
        }
        if (!kept.empty()) m_out.writeAttribute(QStringLiteral("style"), svgJoinDeclarations(kept));
        continue;
      }
      if (layer && qn == QLatin1String("display")) {
        hiddenByAttribute = value.trimmed() == QLatin1String("none");
        continue;
      }
      if (!reference(qn, &value)) continue;
      if (dropDashes && qn == QLatin1String("stroke-dasharray")) continue;
      m_out.writeAttribute(qn.toString(), value);
    }
    if (layer) {
      // The layer's display setting goes right after its attributes.
      m_cuts.push_back(m_text.size());
      const QString id = svgIdOf(attributes);
      rewrite->layers.push_back({!label.isEmpty() ? label
                                 : !id.isEmpty()  ? id
                                                  : QStringLiteral("Layer %1").arg(rewrite->layers.size() + 1),
                                 hiddenByStyle >= 0 ? hiddenByStyle == 0 : !hiddenByAttribute});
    }
    if (name == QLatin1String("style")) m_sheetDepth = m_depth;
  }

  // A value that may be a url(#id) reference: written in that one form when
  // the reference is kept; a paint whose reference is left out paints
  // nothing (as the renderer does with a name it cannot find), any other
  // property is left out (false).
  bool reference(QStringView property, QString* value) {
    if (svgUrlId(*value).isEmpty()) return true;
    const SvgGraph::Reference& r = nextReference();
    if (r.kept) *value = QStringLiteral("url(#") + r.id + u')';
    else if (isPaint(property.trimmed())) *value = QStringLiteral("none");
    else return false;
    return true;
  }

  void endElement() {
    if (m_sheetDepth == m_depth) {
      m_out.writeCharacters(sheetText());
      m_sheet.clear();
      m_sheetDepth = 0;
    }
    m_out.writeEndElement();
  }

  // The style sheet without comments, its dash patterns past the budget left out.
  QString sheetText() {
    const QString plain = SvgGraph::plainSheet(m_sheet);
    QString out;
    qsizetype from = 0;
    for (auto it = svgSheetDashDeclaration().globalMatch(plain); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const size_t k = m_sheetDash++;
      if (k >= m_dashes.dropSheet.size() || !m_dashes.dropSheet[k]) continue;
      out += plain.mid(from, m.capturedStart() - from);
      from = m.capturedEnd();
    }
    return out + plain.mid(from);
  }

  const SvgGraph& m_graph;
  const QString& m_folder;
  QString m_text;
  QXmlStreamWriter m_out;
  DashChoice m_dashes;
  int m_element = -1;
  int m_depth = 0;
  int m_skipFrom = 0;    // the depth of an element left out with its content
  int m_sheetDepth = 0;  // the depth of an open <style>
  QString m_sheet;
  size_t m_sheetDash = 0;
  const SvgGraph::Reference* m_reference = nullptr;
  qint64 m_imageBudget = kSvgImageBytes;
  std::vector<qsizetype> m_cuts;
};

}  // namespace

SvgRewrite rewriteSvg(const QString& text, const QString& folder) {
  SvgRewrite rewrite;
  SvgGraph read;
  if (!read.read(text)) {
    rewrite.fault = SvgRewrite::Fault::NotSvg;
    return rewrite;
  }
  read.walk(kSvgMaxDrawnElements + 1);
  Writer writer(read, folder);
  if (!writer.write(text, &rewrite)) {
    rewrite.fault = SvgRewrite::Fault::NotSvg;
    return rewrite;
  }
  // Measured on what the renderer will read.
  SvgGraph drawn;
  if (!drawn.read(writer.text())) {
    rewrite.fault = SvgRewrite::Fault::NotSvg;
    return rewrite;
  }
  drawn.walk(kSvgMaxDrawnElements + 1);
  if (drawn.deepest() > kSvgMaxDepth) rewrite.fault = SvgRewrite::Fault::TooDeep;
  else if (drawn.drawnElements() > kSvgMaxDrawnElements) rewrite.fault = SvgRewrite::Fault::TooLarge;
  return rewrite;
}
