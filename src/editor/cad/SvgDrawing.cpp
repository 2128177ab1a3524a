#include "editor/cad/SvgDrawing.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/frmHelperU.h"
#include "platform/TextFile.h"

namespace {

constexpr qint64 kMaxSvgBytes = qint64(256) << 20;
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
  int depth = 0;
  bool rootSeen = false;
  QSizeF viewBox;
  QString widthText, heightText;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) --depth;
    if (token != QXmlStreamReader::StartElement) continue;
    ++depth;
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
