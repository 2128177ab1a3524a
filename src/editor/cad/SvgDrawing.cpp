/*
 * Opens an SVG file as a drawing with switchable layers and a size in millimetres. open() checks
 * the file and hands its bytes to read(), which has the text rewritten into pieces and layers,
 * loads a renderer from them and works out the size. Pieces and layers are the lasting state; the
 * renderer is derived from them and is built anew when a layer's visibility changes. draw() uses
 * only the renderer and the size.
 */
#include "editor/cad/SvgDrawing.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <utility>

#include "app/frmHelperU.h"
#include "editor/cad/SvgRewrite.h"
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
  // Relative units such as % and em give 0, which makes read() take the size from the viewBox or
  // the renderer.
  return 0;
}

}  // namespace

QStringList SvgDrawing::layoutNames() const { return {cadLayoutName(QStringLiteral("Model"))}; }

CadLayer SvgDrawing::layer(int index) const {
  if (index < 0 || index >= layerCount()) return {};
  const Layer& l = m_layers[static_cast<size_t>(index)];
  return {l.name, l.visible};
}

void SvgDrawing::setLayerVisible(int index, bool visible) {
  // An unchanged setting returns early, because reload() parses the whole text again.
  if (index < 0 || index >= layerCount() || m_layers[static_cast<size_t>(index)].visible == visible) return;
  m_layers[static_cast<size_t>(index)].visible = visible;
  reload();
}

QString SvgDrawing::visibleText() const {
  static const QString hidden = QStringLiteral(" display=\"none\"");
  qsizetype size = 0;
  // Reserves room as if every layer were hidden, so the text doesn't have to grow while it is
  // joined.
  for (const QString& piece : m_pieces) size += piece.size() + hidden.size();
  QString text;
  text.reserve(size);
  for (size_t k = 0; k < m_pieces.size(); ++k) {
    // Piece k follows the setting of layer k - 1, so there must be a layer for each piece but the
    // first. With pieces A, B, C and layer 0 hidden, the attribute goes between A and B.
    if (k > 0 && !m_layers[k - 1].visible) text += hidden;
    text += m_pieces[k];
  }
  return text;
}

bool SvgDrawing::reload() {
  auto renderer = std::make_unique<QSvgRenderer>();
  if (!renderer->load(visibleText().toUtf8()) || !renderer->isValid()) return false;
  // The old renderer is replaced only after the new one has loaded, so a failure leaves the
  // previous picture in place.
  m_renderer = std::move(renderer);
  return true;
}

bool SvgDrawing::draw(QPainter& painter, const QRect& target, const QColor&) const {
  if (!m_renderer || target.width() <= 0 || !(m_sizeMm.width() > 0)) return true;
  // The height follows from the width and the drawing's proportions, not from the target's height:
  // 200 wide for a drawing of 100 x 50 mm gives 100.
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
  // Tested before readAll() so that an oversized file is never loaded into memory; read() tests
  // again for callers that bring their own bytes.
  if (file.size() > kMaxSvgBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  return read(file.readAll(), QFileInfo(path).absolutePath());
}

CadOpenResult SvgDrawing::read(const QByteArray& bytes, const QString& folder) {
  CadOpenResult result;
  if (bytes.size() > kMaxSvgBytes) {
    result.error = Translate(QStringLiteral("The file is too large."));
    return result;
  }
  const QString notSvg = Translate(QStringLiteral("The file is not an SVG drawing."));
  SvgRewrite rewrite = rewriteSvg(TextFile::decode(bytes), folder);
  switch (rewrite.fault) {
    case SvgRewrite::Fault::None:
      break;
    case SvgRewrite::Fault::NotSvg:
      result.error = notSvg;
      return result;
    case SvgRewrite::Fault::TooDeep:
      result.error = Translate(QStringLiteral("The drawing nests its elements more than %1 levels deep."))
                         .arg(kSvgMaxDepth);
      return result;
    case SvgRewrite::Fault::TooLarge:
      result.error = Translate(QStringLiteral("The drawing is too large: it draws more than %1 million elements, "
                                              "counting every copy that its references draw."))
                         .arg(kSvgMaxDrawnElements / 1'000'000);
      return result;
  }
  auto drawing = std::unique_ptr<SvgDrawing>(new SvgDrawing);
  // Pieces and layers must both be in place before reload(), which joins them through
  // visibleText().
  drawing->m_pieces = std::move(rewrite.pieces);
  for (const SvgRewrite::Layer& l : rewrite.layers) drawing->m_layers.push_back({l.name, l.visible});
  if (!drawing->reload()) {
    result.error = notSvg;
    return result;
  }
  QSizeF viewBox;
  const QStringList vb = rewrite.viewBox.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  // The third and fourth numbers are the width and height: "0 0 200 100" gives 200 x 100.
  if (vb.size() == 4) viewBox = QSizeF(vb[2].toDouble(), vb[3].toDouble());
  double w = lengthMm(rewrite.width);
  double h = lengthMm(rewrite.height);
  // If either length is unusable both are replaced, so the proportions come from a single source.
  // A viewBox 200 wide becomes about 52.9 mm.
  if (!(w > 0) || !(h > 0)) {
    const QSizeF px = viewBox.isValid() && !viewBox.isEmpty() ? viewBox : QSizeF(drawing->m_renderer->defaultSize());
    w = px.width() * kMmPerPx;
    h = px.height() * kMmPerPx;
  }
  // draw() divides by the width, so a drawing without a positive size is refused here.
  if (!(w > 0) || !(h > 0)) {
    result.error = notSvg;
    return result;
  }
  drawing->m_sizeMm = QSizeF(w, h);
  result.document = std::move(drawing);
  return result;
}
