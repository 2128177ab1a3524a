// Reading ASCII DXF files into a DxfDrawing.
//
// The file is read once, record by record, straight from its bytes: values
// are looked at where they lie and turned into numbers without a string of
// their own. Nothing is reserved from the counts a file states, so a damaged
// count can never ask for memory; every number that is not finite is left
// out with the entity it belongs to.
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/frmHelperU.h"
#include "editor/cad/DxfDrawing.h"
#include "editor/cad/DxfGeometry.h"
#include "editor/cad/DxfHatch.h"
#include "editor/cad/DxfPairs.h"
#include "editor/cad/DxfText.h"

namespace {

// Larger files are refused before they are read into memory.
constexpr qint64 kMaxDxfBytes = qint64(1) << 30;
// Copies of an array reference per direction.
constexpr int kMaxArrayCopies = 10000;
// The fewest bytes of a file an entity takes, as far as reserving goes.
constexpr qsizetype kBytesPerEntity = 64;
// Layouts the list offers; CAD programs allow a few hundred at most.
constexpr size_t kMaxLayouts = 256;
// The status flag of a viewport switched off.
constexpr int kViewportOff = 0x20000;

bool finite(double a) { return std::isfinite(a); }
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

QByteArray rawBytes(std::string_view v) { return QByteArray(v.data(), static_cast<qsizetype>(v.size())); }
QString decoded(std::string_view v) { return dxfText(rawBytes(v)); }

// What every entity may say about itself.
struct Attributes {
  std::string_view layer = "0";
  int color = 256;  // 256 by layer, 0 by block
  int rgb = -1;     // a true colour, 0xRRGGBB
  bool paper = false;

  // Takes the pair when it is one of these; false otherwise.
  bool take(const DxfPair& p) {
    switch (p.code) {
      case 8: layer = p.value; return true;
      case 62: color = dxfInt(p.value, 256); return true;
      case 420: rgb = dxfInt(p.value, -1); return true;
      case 67: paper = dxfInt(p.value) == 1; return true;
      default: return false;
    }
  }
};

DxfColor colorOf(const Attributes& a) {
  DxfColor c;
  if (a.rgb >= 0) {
    c.isRgb = true;
    c.rgb = qRgb((a.rgb >> 16) & 0xFF, (a.rgb >> 8) & 0xFF, a.rgb & 0xFF);
  } else {
    c.index = std::min(std::abs(a.color), 256);
  }
  return c;
}

// One number of an entity and where it goes.
struct RealField {
  int code;
  double* value;
};

// The entity's common attributes, and the numbers it holds by group code.
Attributes readReals(const std::vector<DxfPair>& pairs, std::initializer_list<RealField> fields) {
  Attributes a;
  for (const DxfPair& p : pairs) {
    if (a.take(p)) continue;
    for (const RealField& f : fields)
      if (f.code == p.code) {
        *f.value = dxfReal(p.value);
        break;
      }
  }
  return a;
}

struct Vertex {
  QPointF point;
  double bulge;
};

class Reader {
 public:
  explicit Reader(DxfDrawing& drawing) : m_d(drawing) {
    m_d.m_layers.push_back({QStringLiteral("0"), DxfColor{7, false, 0}, false, true});
    m_layerIndex.insert(QStringLiteral("0"), 0);
    m_insertNames.resize(2);
  }

  void record(const DxfRecord& r) {
    const std::string_view type = r.type;
    if (type == "SECTION") {
      finishPending();
      beginSection(r);
    } else if (type == "ENDSEC") {
      finishPending();
      m_section = Section::Other;
    } else if (m_section == Section::Tables) {
      if (type == "LAYER") addLayer(r.pairs);
      else if (type == "BLOCK_RECORD") addBlockRecord(r.pairs);
    } else if (m_section == Section::Objects) {
      if (type == "LAYOUT") addLayout(r.pairs);
    } else if (m_section == Section::Blocks && type == "BLOCK") {
      finishPending();
      beginBlock(r.pairs);
    } else if (m_section == Section::Blocks && type == "ENDBLK") {
      finishPending();
      m_inBlock = false;
    } else if (m_section == Section::Blocks || m_section == Section::Entities) {
      entity(type, r.pairs);
    }
  }

  // Resolves what waits for the whole file; returns the name of a block that
  // inserts itself, directly or round a chain of blocks (a damaged drawing
  // that would be drawn again and again inside itself), else an empty text.
  QString finishAll() {
    finishPending();
    // Block references find their blocks by name once every block is known.
    QHash<QByteArray, int> byRaw;  // the file's bytes of a name -> block
    auto resolve = [this, &byRaw](DxfSpace& space, const std::vector<std::string_view>& names) {
      for (size_t i = 0; i < space.inserts.size() && i < names.size(); ++i) {
        DxfInsert& ins = space.inserts[i];
        const QByteArray raw = QByteArray::fromRawData(names[i].data(), static_cast<qsizetype>(names[i].size()));
        auto hit = byRaw.constFind(raw);
        if (hit == byRaw.constEnd()) hit = byRaw.insert(rawBytes(names[i]), m_blockIndex.value(dxfText(raw).toUpper(), -1));
        ins.block = hit.value();
        if (ins.block >= 0) ins.base = m_d.m_blocks[static_cast<size_t>(ins.block)].base;
      }
    };
    resolveLayouts();
    resolve(m_d.m_model, m_insertNames[0]);
    resolve(m_d.m_paper, m_insertNames[1]);
    for (size_t b = 0; b < m_d.m_blocks.size(); ++b) resolve(m_d.m_blocks[b], m_insertNames[b + 2]);
    if (m_insUnits >= 1) {
      static const int kImperial[] = {1, 2, 3, 8, 9, 10};
      m_d.m_units = std::find(std::begin(kImperial), std::end(kImperial), m_insUnits) != std::end(kImperial)
                        ? CadUnits::Inches
                        : CadUnits::Millimetres;
    } else {
      m_d.m_units = m_measurement == 0 ? CadUnits::Inches : CadUnits::Millimetres;
    }
    const QString cycle = selfInsertingBlock();
    if (!cycle.isEmpty()) return cycle;
    if (!m_splines.empty()) {
      m_d.finish();
      drawSplines();
    }
    m_d.finish();
    return QString();
  }

 private:
  // A walk through the blocks' references, without recursion (a chain may be
  // as long as the file has blocks).
  QString selfInsertingBlock() const {
    enum : unsigned char { kUnseen, kOnPath, kDone };
    const std::vector<DxfSpace>& blocks = m_d.m_blocks;
    std::vector<unsigned char> state(blocks.size(), kUnseen);
    std::vector<std::pair<size_t, size_t>> path;  // block, next reference to follow
    for (size_t start = 0; start < blocks.size(); ++start) {
      if (state[start] != kUnseen) continue;
      state[start] = kOnPath;
      path.emplace_back(start, 0);
      while (!path.empty()) {
        auto& [block, next] = path.back();
        const std::vector<DxfInsert>& inserts = blocks[block].inserts;
        if (next == inserts.size()) {
          state[block] = kDone;
          path.pop_back();
          continue;
        }
        const int target = inserts[next++].block;
        if (target < 0 || static_cast<size_t>(target) >= blocks.size()) continue;
        const auto t = static_cast<size_t>(target);
        if (state[t] == kOnPath) return blocks[t].name;
        if (state[t] == kUnseen) {
          state[t] = kOnPath;
          path.emplace_back(t, 0);
        }
      }
    }
    return QString();
  }

  enum class Section { Other, Header, Tables, Blocks, Entities, Objects };
  // Where entities go: model space, paper space, one block, or nowhere (a
  // second definition of a block name). Kept as numbers, never as addresses:
  // the block list grows while the file is read.
  static constexpr int kModel = 0;
  static constexpr int kPaper = 1;
  static constexpr int kDiscard = -1;

  struct PendingLayout {
    QString name;
    int tab = 0;
    QByteArray blockRecord;  // the handle, upper case
  };

  // A spline read with control points, drawn once the extents are known:
  // its path stands in the paths of its slot.
  struct PendingSpline {
    int slot = kModel;
    size_t path = 0;
    int degree = 3;
    bool closed = false;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<QPointF> control;
  };

  struct PendingPolyline {
    bool active = false;
    bool closed = false;
    int slot = kModel;
    Attributes attributes;
    std::vector<Vertex> vertices;
  };

  void beginSection(const DxfRecord& r) {
    std::string_view name;
    for (const DxfPair& p : r.pairs)
      if (p.code == 2) {
        name = p.value;
        break;
      }
    m_section = name == "HEADER"     ? Section::Header
                : name == "TABLES"   ? Section::Tables
                : name == "BLOCKS"   ? Section::Blocks
                : name == "ENTITIES" ? Section::Entities
                : name == "OBJECTS"  ? Section::Objects
                                     : Section::Other;
    if (m_section != Section::Header) return;
    std::string_view variable;
    for (const DxfPair& p : r.pairs) {
      if (p.code == 9) variable = p.value;
      else if (p.code == 70 && variable == "$INSUNITS") m_insUnits = dxfInt(p.value);
      else if (p.code == 70 && variable == "$MEASUREMENT") m_measurement = dxfInt(p.value, -1);
    }
  }

  void addLayer(const std::vector<DxfPair>& pairs) {
    std::string_view name;
    Attributes a;
    int flags = 0;
    for (const DxfPair& p : pairs) {
      if (p.code == 2) name = p.value;
      else if (p.code == 70) flags = dxfInt(p.value);
      else if (p.code == 62 || p.code == 420) a.take(p);
    }
    if (name.empty()) return;
    DxfLayer& layer = m_d.m_layers[static_cast<size_t>(layerIndex(name))];
    layer.color = colorOf(a);
    if (!layer.color.isRgb && (layer.color.index == 0 || layer.color.index == 256)) layer.color.index = 7;
    // A negative colour number is how a file stores a layer switched off; a
    // frozen layer is off too.
    layer.storedOff = a.color < 0 || (flags & 1) != 0;
    layer.visible = !layer.storedOff;
  }

  // A block record: the handle by which a layout names its block.
  void addBlockRecord(const std::vector<DxfPair>& pairs) {
    std::string_view handle, name;
    for (const DxfPair& p : pairs) {
      if (p.code == 5) handle = p.value;
      else if (p.code == 2) name = p.value;
    }
    if (!handle.empty() && !name.empty()) m_blockRecords.insert(rawBytes(handle).toUpper(), decoded(name).toUpper());
  }

  // A layout: its name, its place among the tabs and its block record, all
  // in the part of the record that follows its "AcDbLayout" marker (the
  // plot settings before it hold names and handles of their own).
  void addLayout(const std::vector<DxfPair>& pairs) {
    if (m_layouts.size() >= kMaxLayouts) return;
    PendingLayout layout;
    bool own = false;
    for (const DxfPair& p : pairs) {
      if (p.code == 100) own = p.value == "AcDbLayout";
      else if (!own) continue;
      else if (p.code == 1) layout.name = decoded(p.value);
      else if (p.code == 71) layout.tab = dxfInt(p.value);
      else if (p.code == 330 && layout.blockRecord.isEmpty()) layout.blockRecord = rawBytes(p.value).toUpper();
    }
    if (!layout.name.isEmpty()) m_layouts.push_back(std::move(layout));
  }

  // The layouts in tab order, each with the space it draws; model space is
  // always offered first, and the active paper space when no layout names it.
  void resolveLayouts() {
    if (m_layouts.empty()) return;
    std::stable_sort(m_layouts.begin(), m_layouts.end(),
                     [](const PendingLayout& a, const PendingLayout& b) { return a.tab < b.tab; });
    std::vector<DxfLayout>& out = m_d.m_layouts;
    for (const PendingLayout& layout : m_layouts) {
      const QString block = m_blockRecords.value(layout.blockRecord);
      int space = -1;
      if (block.startsWith(QLatin1String("*MODEL_SPACE"))) space = 0;
      else if (block == QLatin1String("*PAPER_SPACE")) space = 1;
      else if (!block.isEmpty() && m_blockIndex.contains(block)) space = m_blockIndex.value(block) + 2;
      // A layout whose block the file lacks has nothing to draw; model space
      // is offered once.
      if (space < 0 ||
          (space == 0 && std::any_of(out.begin(), out.end(), [](const DxfLayout& l) { return l.space == 0; })))
        continue;
      out.push_back({layout.name, space});
    }
    const auto offers = [&out](int space) {
      return std::any_of(out.begin(), out.end(), [space](const DxfLayout& l) { return l.space == space; });
    };
    if (!offers(0)) out.insert(out.begin(), {QStringLiteral("Model"), 0});
    std::stable_partition(out.begin(), out.end(), [](const DxfLayout& l) { return l.space == 0; });
    if (!offers(1) && !m_d.m_paper.entities.empty()) out.push_back({QStringLiteral("Paper space"), 1});
  }

  void beginBlock(const std::vector<DxfPair>& pairs) {
    std::string_view rawName;
    double bx = 0, by = 0;
    for (const DxfPair& p : pairs) {
      if (p.code == 2) rawName = p.value;
      else if (p.code == 10) bx = dxfReal(p.value);
      else if (p.code == 20) by = dxfReal(p.value);
    }
    m_inBlock = true;
    const QString name = decoded(rawName);
    const QString key = name.toUpper();
    if (key.startsWith(QLatin1String("*MODEL_SPACE")) || key.startsWith(QLatin1String("$MODEL_SPACE"))) {
      m_slot = kModel;
    } else if (key == QLatin1String("*PAPER_SPACE") || key == QLatin1String("$PAPER_SPACE")) {
      m_slot = kPaper;
    } else if (m_blockIndex.contains(key)) {
      m_slot = kDiscard;  // a second definition of a name: ignored
    } else {
      m_blockIndex.insert(key, static_cast<int>(m_d.m_blocks.size()));
      m_d.m_blocks.push_back(DxfSpace{});
      m_d.m_blocks.back().name = name;
      m_d.m_blocks.back().base = QPointF(finite(bx) ? bx : 0, finite(by) ? by : 0);
      m_insertNames.emplace_back();
      m_slot = static_cast<int>(m_d.m_blocks.size()) + 1;
    }
  }

  // The slot of an entity: its block, else model or paper space by its own flag.
  int slotFor(const Attributes& a) const {
    if (m_inBlock) return m_slot;
    return a.paper ? kPaper : kModel;
  }
  DxfSpace* space(int slot) {
    if (slot == kModel) return &m_d.m_model;
    if (slot == kPaper) return &m_d.m_paper;
    if (slot < 0) return nullptr;
    return &m_d.m_blocks[static_cast<size_t>(slot - 2)];
  }

  int layerIndex(std::string_view raw) {
    // Most entities name one of few layers: find the file's own bytes first.
    const auto hit = m_layerByRaw.constFind(QByteArray::fromRawData(raw.data(), static_cast<qsizetype>(raw.size())));
    if (hit != m_layerByRaw.constEnd()) return hit.value();
    const QString name = decoded(raw);
    const QString key = name.toUpper();
    int index = m_layerIndex.value(key, -1);
    if (index < 0) {
      index = static_cast<int>(m_d.m_layers.size());
      m_d.m_layers.push_back({name, DxfColor{7, false, 0}, false, true});
      m_layerIndex.insert(key, index);
    }
    m_layerByRaw.insert(rawBytes(raw), index);
    return index;
  }

  DxfSpace* add(DxfKind kind, const Attributes& a, int slot) {
    DxfSpace* s = space(slot);
    if (!s) return nullptr;
    size_t index = 0;
    switch (kind) {
      case DxfKind::Line: index = s->lines.size(); break;
      case DxfKind::Path:
      case DxfKind::Fill: index = s->paths.size(); break;
      case DxfKind::Text: index = s->texts.size(); break;
      case DxfKind::Insert: index = s->inserts.size(); break;
      case DxfKind::Arc: index = s->arcs.size(); break;
      case DxfKind::Viewport: index = s->viewports.size(); break;
    }
    DxfEntity e;
    e.kind = kind;
    e.layer = layerIndex(a.layer);
    e.color = colorOf(a);
    e.index = static_cast<int>(index);
    s->entities.push_back(e);
    return s;
  }

  void addPath(DxfKind kind, const Attributes& a, const QPainterPath& path, int slot) {
    if (DxfSpace* s = add(kind, a, slot)) s->paths.push_back(path);
  }

  void entity(std::string_view type, const std::vector<DxfPair>& pairs) {
    if (type == "VERTEX") return addVertex(pairs);
    if (type == "SEQEND") return finishPending();
    if (type == "ATTRIB" && m_attributesFollow) return addText(pairs, true);
    finishPending();
    if (type == "LINE") addLine(pairs);
    else if (type == "LWPOLYLINE") addLwPolyline(pairs);
    else if (type == "POLYLINE") beginPolyline(pairs);
    else if (type == "ARC" || type == "CIRCLE") addArc(pairs, type == "CIRCLE");
    else if (type == "ELLIPSE") addEllipse(pairs);
    else if (type == "SPLINE") addSpline(pairs);
    else if (type == "HATCH") addHatch(pairs);
    else if (type == "SOLID" || type == "TRACE") addQuad(pairs, true);
    else if (type == "3DFACE") addQuad(pairs, false);
    else if (type == "TEXT") addText(pairs, false);
    else if (type == "MTEXT") addMText(pairs);
    else if (type == "INSERT") addInsert(pairs);
    else if (type == "DIMENSION") addDimension(pairs);
    else if (type == "VIEWPORT") addViewport(pairs);
  }

  // Entities whose parts come in several records end at the next entity.
  void finishPending() {
    m_attributesFollow = false;
    if (!m_poly.active) return;
    m_poly.active = false;
    std::vector<Vertex>& v = m_poly.vertices;
    if (v.size() >= 2) {
      QPainterPath path;
      path.moveTo(v.front().point);
      const size_t segments = m_poly.closed ? v.size() : v.size() - 1;
      for (size_t k = 0; k < segments; ++k) bulgeArc(path, v[k].point, v[(k + 1) % v.size()].point, v[k].bulge);
      addPath(DxfKind::Path, m_poly.attributes, path, m_poly.slot);
    }
    v.clear();
  }

  void addLine(const std::vector<DxfPair>& pairs) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const Attributes a = readReals(pairs, {{10, &x1}, {20, &y1}, {11, &x2}, {21, &y2}});
    if (!finite(x1, y1) || !finite(x2, y2)) return;
    if (DxfSpace* s = add(DxfKind::Line, a, slotFor(a))) s->lines.emplace_back(x1, y1, x2, y2);
  }

  // A polyline's start: its attributes and closed flag from the entity's
  // own pairs; `more` takes the pairs that are neither.
  template <typename More>
  void startPolyline(const std::vector<DxfPair>& pairs, More more) {
    m_poly.active = true;
    m_poly.closed = false;
    m_poly.attributes = Attributes{};
    m_poly.vertices.clear();
    for (const DxfPair& p : pairs) {
      if (m_poly.attributes.take(p)) continue;
      if (p.code == 70)
        m_poly.closed = (dxfInt(p.value) & 1) != 0;
      else
        more(p);
    }
    m_poly.slot = slotFor(m_poly.attributes);
  }

  void addLwPolyline(const std::vector<DxfPair>& pairs) {
    std::vector<Vertex>& v = m_poly.vertices;
    startPolyline(pairs, [&v](const DxfPair& p) {
      switch (p.code) {
        case 10: v.push_back({QPointF(dxfReal(p.value), 0), 0.0}); break;
        case 20: if (!v.empty()) v.back().point.setY(dxfReal(p.value)); break;
        case 42: if (!v.empty()) v.back().bulge = dxfReal(p.value); break;
        default: break;
      }
    });
    keepFiniteVertices();
    finishPending();
  }

  void beginPolyline(const std::vector<DxfPair>& pairs) {
    startPolyline(pairs, [](const DxfPair&) {});
  }

  void addVertex(const std::vector<DxfPair>& pairs) {
    if (!m_poly.active) return;
    double x = NAN, y = NAN, bulge = 0;
    int flags = 0;
    for (const DxfPair& p : pairs) {
      if (p.code == 10) x = dxfReal(p.value);
      else if (p.code == 20) y = dxfReal(p.value);
      else if (p.code == 42) bulge = dxfReal(p.value);
      else if (p.code == 70) flags = dxfInt(p.value);
    }
    // Frame points of a fitted spline and the face records of a mesh are no
    // points of the outline.
    if ((flags & (16 | 128)) != 0 || !finite(x, y)) return;
    m_poly.vertices.push_back({QPointF(x, y), finite(bulge) ? bulge : 0.0});
  }

  void keepFiniteVertices() {
    std::vector<Vertex>& v = m_poly.vertices;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const Vertex& x) { return !finite(x.point.x(), x.point.y()); }),
            v.end());
    for (Vertex& x : v)
      if (!finite(x.bulge)) x.bulge = 0;
  }

  void addArc(const std::vector<DxfPair>& pairs, bool circle) {
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 360;
    const Attributes a = readReals(pairs, {{10, &cx}, {20, &cy}, {40, &r}, {50, &a1}, {51, &a2}});
    if (!finite(cx, cy) || !finite(r) || r <= 0) return;
    DxfArc arc;
    arc.centre = QPointF(cx, cy);
    arc.radius = r;
    if (!circle) {
      if (!finite(a1, a2)) return;
      arc.start = std::fmod(a1, 360.0);
      arc.sweep = std::fmod(a2 - a1, 360.0);
      if (arc.sweep <= 0) arc.sweep += 360.0;
    }
    if (DxfSpace* s = add(DxfKind::Arc, a, slotFor(a))) s->arcs.push_back(arc);
  }

  void addEllipse(const std::vector<DxfPair>& pairs) {
    double cx = 0, cy = 0, mx = 0, my = 0, ratio = 1, t1 = 0, t2 = 2 * M_PI;
    const Attributes a = readReals(
        pairs, {{10, &cx}, {20, &cy}, {11, &mx}, {21, &my}, {40, &ratio}, {41, &t1}, {42, &t2}});
    if (!finite(cx, cy) || !finite(mx, my) || !finite(ratio) || !finite(t1, t2)) return;
    QPainterPath path;
    appendPoints(path, ellipsePoints(QPointF(cx, cy), QPointF(mx, my), ratio, t1, t2), true);
    addPath(DxfKind::Path, a, path, slotFor(a));
  }

  void addSpline(const std::vector<DxfPair>& pairs) {
    Attributes a;
    int degree = 3;
    bool closed = false;
    std::vector<double> knots, weights;
    std::vector<QPointF> control, fit;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      switch (p.code) {
        case 70: closed = (dxfInt(p.value) & 1) != 0; break;
        case 71: degree = std::clamp(dxfInt(p.value, 3), 1, 25); break;
        case 40: knots.push_back(dxfReal(p.value)); break;
        case 41: weights.push_back(dxfReal(p.value)); break;
        case 10: control.emplace_back(dxfReal(p.value), 0); break;
        case 20: if (!control.empty()) control.back().setY(dxfReal(p.value)); break;
        case 11: fit.emplace_back(dxfReal(p.value), 0); break;
        case 21: if (!fit.empty()) fit.back().setY(dxfReal(p.value)); break;
        default: break;
      }
    }
    const auto notFinite = [](const QPointF& q) { return !finite(q.x(), q.y()); };
    if (std::any_of(control.begin(), control.end(), notFinite) || std::any_of(fit.begin(), fit.end(), notFinite))
      return;
    knots.erase(std::remove_if(knots.begin(), knots.end(), [](double k) { return !finite(k); }), knots.end());
    for (double& w : weights)
      if (!finite(w)) w = 1.0;
    const int slot = slotFor(a);
    if (control.size() < 2) {
      if (fit.size() < 2) return;
      addPath(DxfKind::Path, a, splinePath(fit, closed), slot);
      return;
    }
    // How finely the curve is drawn depends on the extents of its space,
    // known once the whole file is read; until then the box of its control
    // points, which holds the curve, stands in for it.
    DxfSpace* s = add(DxfKind::Path, a, slot);
    if (!s) return;
    const auto [left, right] = std::minmax_element(control.begin(), control.end(),
                                                   [](const QPointF& p, const QPointF& q) { return p.x() < q.x(); });
    const auto [bottom, top] = std::minmax_element(control.begin(), control.end(),
                                                   [](const QPointF& p, const QPointF& q) { return p.y() < q.y(); });
    s->paths.emplace_back(QPointF(left->x(), bottom->y()));
    s->paths.back().lineTo(right->x(), top->y());
    m_splines.push_back({slot, s->paths.size() - 1, degree, closed, std::move(knots), std::move(weights),
                         std::move(control)});
  }

  static QPainterPath splinePath(const std::vector<QPointF>& points, bool closed) {
    QPainterPath path;
    appendPoints(path, points, true);
    if (closed) path.closeSubpath();
    return path;
  }

  // Turns the splines into points, each as finely as the extents of its
  // space ask; a spline whose points are not enough for a line is drawn as
  // nothing.
  void drawSplines() {
    for (PendingSpline& pending : m_splines) {
      const QRectF ext = m_d.spaceExtents(pending.slot);
      const double extent = std::max(ext.width(), ext.height());
      const std::vector<QPointF> points =
          splinePoints(pending.degree, std::move(pending.knots), pending.control, pending.weights, extent);
      space(pending.slot)->paths[pending.path] = points.size() >= 2 ? splinePath(points, pending.closed) : QPainterPath();
    }
    m_splines.clear();
  }

  // Solid hatches are filled; patterned ones are left out (their outlines are
  // usually drawn as lines of their own).
  void addHatch(const std::vector<DxfPair>& pairs) {
    Attributes a;
    for (const DxfPair& p : pairs)
      if (p.code != 62 || a.color == 256) a.take(p);  // the first colour is the hatch's own
    bool solid = false;
    const QPainterPath path = dxfHatchBoundary(pairs, &solid);
    if (!solid || path.isEmpty()) return;
    addPath(DxfKind::Fill, a, path, slotFor(a));
  }

  void addQuad(const std::vector<DxfPair>& pairs, bool filled) {
    Attributes a;
    double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      if (p.code >= 10 && p.code <= 13) x[p.code - 10] = dxfReal(p.value);
      else if (p.code >= 20 && p.code <= 23) y[p.code - 20] = dxfReal(p.value);
    }
    for (int k = 0; k < 4; ++k)
      if (!finite(x[k], y[k])) return;
    // Solids list their corners in a Z order: 1, 2, 4, 3 go round.
    QPainterPath path;
    path.moveTo(x[0], y[0]);
    path.lineTo(x[1], y[1]);
    if (filled) {
      path.lineTo(x[3], y[3]);
      path.lineTo(x[2], y[2]);
    } else {
      path.lineTo(x[2], y[2]);
      path.lineTo(x[3], y[3]);
    }
    path.closeSubpath();
    addPath(filled ? DxfKind::Fill : DxfKind::Path, a, path, slotFor(a));
  }

  // TEXT, and the ATTRIB values that follow a block reference (drawn like a
  // text unless they are invisible).
  void addText(const std::vector<DxfPair>& pairs, bool attribute) {
    Attributes a;
    DxfText t;
    QPointF insertion(0, 0), alignment(NAN, NAN);
    int h = 0, v = 0, flags = 0;
    std::string_view text;
    const int vCode = attribute ? 74 : 73;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      switch (p.code) {
        case 1: text = p.value; break;
        case 10: insertion.setX(dxfReal(p.value)); break;
        case 20: insertion.setY(dxfReal(p.value)); break;
        case 11: alignment.setX(dxfReal(p.value)); break;
        case 21: alignment.setY(dxfReal(p.value)); break;
        case 40: t.height = dxfReal(p.value); break;
        case 41: t.xScale = dxfReal(p.value); break;
        case 50: t.angle = dxfReal(p.value); break;
        case 70: flags = dxfInt(p.value); break;
        case 72: h = dxfInt(p.value); break;
        default:
          if (p.code == vCode) v = dxfInt(p.value);
          break;
      }
    }
    if (attribute && (flags & 1) != 0) return;
    const bool aligned = h != 0 || v != 0;
    t.position = aligned && finite(alignment.x(), alignment.y()) ? alignment : insertion;
    static const int kH[] = {0, 1, 2, 0, 1, 0};  // left, centre, right, aligned, middle, fit
    t.hAlign = h >= 0 && h <= 5 ? kH[h] : 0;
    t.vAlign = h == 4 ? 2 : std::clamp(v, 0, 3);
    if (!(t.xScale > 0)) t.xScale = 1.0;
    t.text = decoded(text);
    storeText(t, a);
  }

  void addMText(const std::vector<DxfPair>& pairs) {
    Attributes a;
    DxfText t;
    QByteArray chunks;
    std::string_view last;
    double dx = NAN, dy = NAN;
    int attach = 1;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      switch (p.code) {
        case 3: chunks += rawBytes(p.value); break;
        case 1: last = p.value; break;
        case 10: t.position.setX(dxfReal(p.value)); break;
        case 20: t.position.setY(dxfReal(p.value)); break;
        case 11: dx = dxfReal(p.value); break;
        case 21: dy = dxfReal(p.value); break;
        case 40: t.height = dxfReal(p.value); break;
        case 50: t.angle = dxfReal(p.value); break;
        case 71: attach = dxfInt(p.value, 1); break;
        default: break;
      }
    }
    // A direction vector, when there is one, gives the angle.
    if (finite(dx, dy) && (dx != 0 || dy != 0)) t.angle = std::atan2(dy, dx) * 180.0 / M_PI;
    attach = std::clamp(attach, 1, 9);
    t.hAlign = (attach - 1) % 3;
    t.vAlign = attach <= 3 ? 3 : (attach <= 6 ? 2 : 1);
    t.text = dxfPlainMText(dxfText(chunks + rawBytes(last)));
    storeText(t, a);
  }

  void storeText(const DxfText& t, const Attributes& a) {
    if (!finite(t.position.x(), t.position.y()) || !finite(t.height) || t.height <= 0 || !finite(t.angle) ||
        !finite(t.xScale) || t.text.isEmpty())
      return;
    if (DxfSpace* s = add(DxfKind::Text, a, slotFor(a))) s->texts.push_back(t);
  }

  void addInsert(const std::vector<DxfPair>& pairs) {
    Attributes a;
    DxfInsert ins;
    std::string_view name;
    int cols = 1, rows = 1;
    bool attributes = false;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      switch (p.code) {
        case 2: name = p.value; break;
        case 10: ins.position.setX(dxfReal(p.value)); break;
        case 20: ins.position.setY(dxfReal(p.value)); break;
        case 41: ins.scaleX = dxfReal(p.value); break;
        case 42: ins.scaleY = dxfReal(p.value); break;
        case 50: ins.angle = dxfReal(p.value); break;
        case 70: cols = dxfInt(p.value, 1); break;
        case 71: rows = dxfInt(p.value, 1); break;
        case 44: ins.colSpacing = dxfReal(p.value); break;
        case 45: ins.rowSpacing = dxfReal(p.value); break;
        case 66: attributes = dxfInt(p.value) == 1; break;
        default: break;
      }
    }
    // The values that follow belong to this reference, wherever it is drawn.
    m_attributesFollow = attributes;
    if (!finite(ins.position.x(), ins.position.y()) || !finite(ins.scaleX, ins.scaleY) || !finite(ins.angle) ||
        !finite(ins.colSpacing, ins.rowSpacing))
      return;
    ins.cols = std::clamp(cols, 1, kMaxArrayCopies);
    ins.rows = std::clamp(rows, 1, kMaxArrayCopies);
    storeInsert(ins, name, a);
  }

  // A viewport of a paper layout shows the model as a plan view; the
  // layout's own viewport (number 1, the sheet) and one switched off show
  // nothing, and model space has no viewports.
  void addViewport(const std::vector<DxfPair>& pairs) {
    double cx = 0, cy = 0, w = 0, h = 0, vx = 0, vy = 0, tx = 0, ty = 0, viewHeight = 0, twist = 0;
    int id = 0, status = 1, flags = 0;
    Attributes a;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      switch (p.code) {
        case 10: cx = dxfReal(p.value); break;
        case 20: cy = dxfReal(p.value); break;
        case 40: w = dxfReal(p.value); break;
        case 41: h = dxfReal(p.value); break;
        case 12: vx = dxfReal(p.value); break;
        case 22: vy = dxfReal(p.value); break;
        case 17: tx = dxfReal(p.value); break;
        case 27: ty = dxfReal(p.value); break;
        case 45: viewHeight = dxfReal(p.value); break;
        case 51: twist = dxfReal(p.value); break;
        case 68: status = dxfInt(p.value, 1); break;
        case 69: id = dxfInt(p.value); break;
        case 90: flags = dxfInt(p.value); break;
        default: break;
      }
    }
    const int slot = slotFor(a);
    if (slot == kModel || id == 1 || status == 0 || (flags & kViewportOff) != 0) return;
    const double scale = h / viewHeight;
    if (!finite(cx, cy) || !finite(vx, vy) || !finite(tx, ty) || !finite(twist) || !(w > 0) || !(h > 0) ||
        !finite(w, h) || !(scale > 0) || !finite(scale))
      return;
    DxfViewport viewport;
    viewport.rect = QRectF(cx - w / 2, cy - h / 2, w, h);
    // The view's centre is measured from its target point.
    viewport.transform.translate(cx, cy);
    viewport.transform.rotate(twist);
    viewport.transform.scale(scale, scale);
    viewport.transform.translate(-(tx + vx), -(ty + vy));
    if (DxfSpace* s = add(DxfKind::Viewport, a, slot)) s->viewports.push_back(viewport);
  }

  // A dimension is drawn from its block, placed as it was written.
  void addDimension(const std::vector<DxfPair>& pairs) {
    Attributes a;
    std::string_view name;
    for (const DxfPair& p : pairs) {
      if (a.take(p)) continue;
      if (p.code == 2) name = p.value;
    }
    if (!name.empty()) storeInsert(DxfInsert{}, name, a);
  }

  void storeInsert(const DxfInsert& ins, std::string_view name, const Attributes& a) {
    const int slot = slotFor(a);
    DxfSpace* s = add(DxfKind::Insert, a, slot);
    if (!s) return;
    s->inserts.push_back(ins);
    std::vector<std::string_view>& names = m_insertNames[static_cast<size_t>(slot)];
    names.resize(s->inserts.size());
    names.back() = name;
  }

  DxfDrawing& m_d;
  Section m_section = Section::Other;
  QHash<QString, int> m_layerIndex;   // upper-case name -> layer
  QHash<QByteArray, int> m_layerByRaw;  // the file's bytes of a name -> layer
  QHash<QString, int> m_blockIndex;   // upper-case name -> block
  QHash<QByteArray, QString> m_blockRecords;  // upper-case handle -> upper-case block name
  std::vector<PendingLayout> m_layouts;
  // The block names of the references of each slot (model, paper, then one
  // list per block in the order of the blocks), as views into the file's
  // bytes, which outlive the reader.
  std::vector<std::vector<std::string_view>> m_insertNames;
  bool m_inBlock = false;
  int m_slot = kModel;
  bool m_attributesFollow = false;
  PendingPolyline m_poly;
  std::vector<PendingSpline> m_splines;
  int m_insUnits = 0;
  int m_measurement = -1;
};

}  // namespace

CadOpenResult readDxfDrawing(const QByteArray& bytes) {
  CadOpenResult result;
  if (bytes.startsWith("AutoCAD Binary DXF")) {
    result.error = Translate(QStringLiteral("Binary DXF files are not supported; save the drawing as ASCII DXF."));
    return result;
  }
  auto drawing = std::make_unique<DxfDrawing>();
  // Most of a large file is model space: its lists start at a size the file
  // could fill (an entity takes some 64 bytes of a file or more), so that
  // they are not copied again and again while they grow.
  drawing->m_model.entities.reserve(static_cast<size_t>(bytes.size() / kBytesPerEntity));
  drawing->m_model.lines.reserve(static_cast<size_t>(bytes.size() / kBytesPerEntity));
  {
    Reader reader(*drawing);
    DxfPairReader pairs(bytes.constData(), bytes.size());
    DxfRecord record;
    while (pairs.nextRecord(&record)) reader.record(record);
    if (!pairs.error().isEmpty()) {
      result.error = pairs.error();
      return result;
    }
    if (!pairs.sawEof()) {
      result.error = Translate(QStringLiteral("The DXF file is incomplete."));
      return result;
    }
    const QString cycle = reader.finishAll();
    if (!cycle.isEmpty()) {
      result.error = Translate(QStringLiteral("The DXF file is damaged: block \"%1\" inserts itself."))
                         .arg(cycle);
      return result;
    }
  }
  result.document = std::move(drawing);
  return result;
}

CadOpenResult openDxfDrawing(const QString& path) { return openCadFile(path, kMaxDxfBytes, readDxfDrawing); }
