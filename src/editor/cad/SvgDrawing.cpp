#include "editor/cad/SvgDrawing.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>
#include <vector>

#include "app/frmHelperU.h"
#include "platform/TextFile.h"

namespace {

constexpr qint64 kMaxSvgBytes = qint64(256) << 20;
// The renderer walks groups and what references (<use>) draw by recursion,
// as deep as the file nests them; drawings keep to a few dozen levels.
constexpr int kMaxRenderDepth = 1024;
constexpr double kMmPerPx = 25.4 / 96.0;  // CSS pixels

// A length of the root element in millimetres; 0 when it has none or is relative.
double lengthMm(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*([0-9.eE+-]+)\\s*([a-zA-Z%]*)\\s*$"));
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const double v = m.captured(1).toDouble(&ok);
  if (!ok || !(v > 0)) return 0;
  const QString unit = m.captured(2).toLower();
  if (unit == QLatin1String("mm")) return v;
  if (unit == QLatin1String("cm")) return v * 10;
  if (unit == QLatin1String("in")) return v * 25.4;
  if (unit == QLatin1String("pt")) return v * 25.4 / 72;
  if (unit == QLatin1String("pc")) return v * 25.4 / 6;
  if (unit.isEmpty() || unit == QLatin1String("px")) return v * kMmPerPx;
  return 0;
}

QString escaped(const QString& value) {
  QString out = value.toHtmlEscaped();
  return out;
}

// A style attribute without its "display" property.
QString withoutDisplay(const QString& style) {
  QStringList kept;
  for (const QString& part : style.split(u';', Qt::SkipEmptyParts))
    if (part.section(u':', 0, 0).trimmed().compare(QLatin1String("display"), Qt::CaseInsensitive) != 0)
      kept << part.trimmed();
  return kept.join(u';');
}

// Whether a style attribute switches its element off.
bool isHiddenStyle(const QString& style) {
  bool hidden = false;
  for (const QString& part : style.split(u';', Qt::SkipEmptyParts))
    if (part.section(u':', 0, 0).trimmed().compare(QLatin1String("display"), Qt::CaseInsensitive) == 0)
      hidden = part.section(u':', 1).trimmed() == QLatin1String("none");
  return hidden;
}

// How deep the renderer's walk through a file goes: an element's depth below
// the root plus, for a reference, the depth of what it draws, followed round
// every reference. Worked out with a stack of its own: the file decides how
// deep it goes.
class RenderDepth {
 public:
  void startElement(const QXmlStreamReader& xml) {
    const int element = static_cast<int>(m_firstChild.size());
    const int parent = m_open.empty() ? -1 : m_open.back();
    m_firstChild.push_back(-1);
    m_nextSibling.push_back(-1);
    m_target.push_back(-1);
    // Children are listed last first: the depth does not depend on their order.
    if (parent >= 0) {
      m_nextSibling.back() = m_firstChild[static_cast<size_t>(parent)];
      m_firstChild[static_cast<size_t>(parent)] = element;
    }
    m_open.push_back(element);
    for (const QXmlStreamAttribute& a : xml.attributes()) {
      if (a.qualifiedName() == QLatin1String("id")) m_ids.insert(a.value().toString(), element);
      else if (xml.name() == QLatin1String("use") && a.name() == QLatin1String("href") &&
               a.value().startsWith(u'#'))
        m_references.push_back({element, a.value().mid(1).toString()});
    }
  }
  void endElement() {
    if (!m_open.empty()) m_open.pop_back();
  }

  int deepest() {
    for (const auto& [element, id] : m_references) m_target[static_cast<size_t>(element)] = m_ids.value(id, -1);
    const size_t count = m_firstChild.size();
    std::vector<int> height(count, 0);     // below the element, itself included once done
    std::vector<char> state(count, 0);     // 0 not seen, 1 open, 2 done
    struct Open {
      int element;
      int nextChild;
      bool targetSeen;
    };
    std::vector<Open> open;
    int deepest = 0;
    for (size_t root = 0; root < count; ++root) {
      if (state[root] != 0) continue;
      state[root] = 1;
      open.push_back({static_cast<int>(root), m_firstChild[root], false});
      while (!open.empty()) {
        Open& top = open.back();
        const auto at = static_cast<size_t>(top.element);
        int next = -1;
        if (top.nextChild >= 0) {
          next = top.nextChild;
          top.nextChild = m_nextSibling[static_cast<size_t>(next)];
        } else if (!top.targetSeen) {
          top.targetSeen = true;
          next = m_target[at];
        } else {
          const int done = ++height[at];
          state[at] = 2;
          deepest = std::max(deepest, done);
          open.pop_back();
          if (!open.empty()) {
            int& below = height[static_cast<size_t>(open.back().element)];
            below = std::max(below, done);
          }
          continue;
        }
        if (next < 0) continue;
        const auto n = static_cast<size_t>(next);
        if (state[n] == 2) height[at] = std::max(height[at], height[n]);
        // A reference back into what is open is a cycle, which the renderer
        // does not follow.
        if (state[n] != 0) continue;
        state[n] = 1;
        open.push_back({next, m_firstChild[n], false});
      }
    }
    return deepest;
  }

 private:
  std::vector<int> m_firstChild;
  std::vector<int> m_nextSibling;
  std::vector<int> m_target;  // what a reference draws
  std::vector<int> m_open;
  QHash<QString, int> m_ids;
  std::vector<std::pair<int, QString>> m_references;
};

}  // namespace

QStringList SvgDrawing::layoutNames() const { return {cadLayoutName(QStringLiteral("Model"))}; }

CadLayer SvgDrawing::layer(int index) const {
  if (index < 0 || index >= layerCount()) return {};
  const Layer& l = m_layers[static_cast<size_t>(index)];
  return {l.name, l.visible};
}

void SvgDrawing::setLayerVisible(int index, bool visible) {
  if (index < 0 || index >= layerCount() || m_layers[static_cast<size_t>(index)].visible == visible) return;
  m_layers[static_cast<size_t>(index)].visible = visible;
  reload();
}

QString SvgDrawing::visibleText() const {
  QString text = m_text;
  for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
    QString tag = it->tagHead;
    if (!it->visible) tag += QStringLiteral(" display=\"none\"");
    tag += it->selfClosing ? QStringLiteral("/>") : QStringLiteral(">");
    text.replace(it->tagStart, it->tagEnd - it->tagStart, tag);
  }
  return text;
}

bool SvgDrawing::reload() {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (!renderer->load(visibleText().toUtf8()) || !renderer->isValid()) return false;
  m_renderer = std::move(renderer);
  return true;
}

bool SvgDrawing::draw(QPainter& painter, const QRect& target, const QColor&) const {
  if (!m_renderer || target.width() <= 0 || !(m_sizeMm.width() > 0)) return true;
  const double height = target.width() * m_sizeMm.height() / m_sizeMm.width();
  m_renderer->render(&painter, QRectF(target.left(), target.top(), target.width(), height));
  return true;
}

CadOpenResult SvgDrawing::open(const QString& path) {
  CadOpenResult result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = file.errorString();
    return result;
  }
  if (file.size() > kMaxSvgBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  return read(file.readAll());
}

CadOpenResult SvgDrawing::read(const QByteArray& bytes) {
  CadOpenResult result;
  if (bytes.size() > kMaxSvgBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  auto drawing = std::unique_ptr<SvgDrawing>(new SvgDrawing);
  drawing->m_text = TextFile::decode(bytes);
  const QString notSvg = Translate(QStringLiteral("The file is not an SVG drawing."));

  QXmlStreamReader xml(drawing->m_text);
  RenderDepth renderDepth;
  int depth = 0;
  bool rootSeen = false;
  QSizeF viewBox;
  QString widthText, heightText;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      --depth;
      renderDepth.endElement();
    }
    if (token != QXmlStreamReader::StartElement) continue;
    ++depth;
    renderDepth.startElement(xml);
    if (depth == 1) {
      if (xml.name() != QLatin1String("svg")) break;
      rootSeen = true;
      widthText = xml.attributes().value(QLatin1String("width")).toString();
      heightText = xml.attributes().value(QLatin1String("height")).toString();
      const QStringList vb = xml.attributes().value(QLatin1String("viewBox")).toString()
                                 .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
      if (vb.size() == 4) viewBox = QSizeF(vb[2].toDouble(), vb[3].toDouble());
    } else if (depth == 2 && xml.name() == QLatin1String("g")) {
      Layer layer;
      layer.tagEnd = xml.characterOffset();
      layer.tagStart = drawing->m_text.lastIndexOf(u'<', layer.tagEnd - 1);
      if (layer.tagStart < 0) continue;
      layer.selfClosing = drawing->m_text.mid(layer.tagEnd - 2, 2) == QLatin1String("/>");
      QString head = u'<' + xml.qualifiedName().toString();
      for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations()) {
        head += ns.prefix().isEmpty() ? QStringLiteral(" xmlns") : QStringLiteral(" xmlns:") + ns.prefix().toString();
        head += QStringLiteral("=\"") + escaped(ns.namespaceUri().toString()) + u'"';
      }
      QString label, id;
      bool hiddenByAttribute = false;
      int hiddenByStyle = -1;  // -1: the style says nothing about display
      for (const QXmlStreamAttribute& a : xml.attributes()) {
        const QString name = a.qualifiedName().toString();
        QString value = a.value().toString();
        if (a.name() == QLatin1String("label")) label = value;
        if (name == QLatin1String("id")) id = value;
        if (name == QLatin1String("display")) {
          hiddenByAttribute = value.trimmed() == QLatin1String("none");
          continue;
        }
        if (name == QLatin1String("style")) {
          const QString kept = withoutDisplay(value);
          if (kept != value) hiddenByStyle = isHiddenStyle(value) ? 1 : 0;
          value = kept;
        }
        head += u' ' + name + QStringLiteral("=\"") + escaped(value) + u'"';
      }
      layer.tagHead = head;
      // A style's display setting wins over the attribute.
      layer.visible = hiddenByStyle >= 0 ? hiddenByStyle == 0 : !hiddenByAttribute;
      layer.name = !label.isEmpty() ? label : (!id.isEmpty() ? id : QStringLiteral("Layer %1").arg(drawing->m_layers.size() + 1));
      drawing->m_layers.push_back(layer);
    }
  }
  if (!rootSeen || xml.hasError()) {
    result.error = notSvg;
    return result;
  }
  if (renderDepth.deepest() > kMaxRenderDepth) {
    result.error = Translate(QStringLiteral("The drawing nests its elements more than %1 levels deep."))
                       .arg(kMaxRenderDepth);
    return result;
  }
  if (!drawing->reload()) {
    result.error = notSvg;
    return result;
  }
  double w = lengthMm(widthText);
  double h = lengthMm(heightText);
  if (!(w > 0) || !(h > 0)) {
    const QSizeF px = viewBox.isValid() && !viewBox.isEmpty() ? viewBox : QSizeF(drawing->m_renderer->defaultSize());
    w = px.width() * kMmPerPx;
    h = px.height() * kMmPerPx;
  }
  if (!(w > 0) || !(h > 0)) {
    result.error = notSvg;
    return result;
  }
  drawing->m_sizeMm = QSizeF(w, h);
  result.document = std::move(drawing);
  return result;
}
