/*
 * Turns an SVG text into numbered elements joined by child and reference links, then measures what
 * drawing them costs. read() fills vectors indexed by element number and puts the references of
 * all elements into one shared list. walk() must follow a successful read(): it binds ids to
 * elements, goes depth first through children and references to add up depth, counts and stroke
 * lengths, then hands copy counts down from the root.
 */
#include "editor/cad/SvgGraph.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// What 1 % of a length stands for: a hundredth of the root's largest size.
double percentOf(const QXmlStreamAttributes& root) {
  // A root without usable sizes leaves 1 % at 1. Text such as "100%" parses to 0 and changes
  // nothing; viewBox="0 0 400 300" with width="800px" gives 800 / 100 = 8.
  double size = 100;
  for (const QString& part : root.value(QLatin1String("viewBox")).toString().split(
           QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts))
    size = std::max(size, std::abs(part.toDouble()));
  for (const char* name : {"width", "height"}) {
    const double v = root.value(QLatin1String(name)).toString().remove(QLatin1String("px")).toDouble();
    if (std::isfinite(v)) size = std::max(size, std::abs(v));
  }
  return size / 100;
}

}  // namespace

QString SvgGraph::plainSheet(const QString& sheet) {
  // An escape can spell a name the patterns here would not match, as \75rl( does for url(. The
  // writer puts out this same empty text, so what is measured and what is written agree.
  if (sheet.contains(u'\\')) return {};
  return svgWithoutComments(sheet);
}

QStringList SvgGraph::sheetReferences(const QString& sheet) {
  static const QRegularExpression url(QStringLiteral("url\\([^)]*\\)"), QRegularExpression::CaseInsensitiveOption);
  QStringList ids;
  const QString plain = plainSheet(sheet);
  for (auto it = url.globalMatch(plain); it.hasNext();) {
    const QString id = svgUrlId(it.next().captured(0));
    if (!id.isEmpty()) ids << id;
  }
  return ids;
}

std::vector<SvgDashes> SvgGraph::sheetDashPatterns(const QString& sheet) {
  std::vector<SvgDashes> out;
  const QString plain = plainSheet(sheet);
  for (auto it = svgSheetDashDeclaration().globalMatch(plain); it.hasNext();) {
    QString value = it.next().captured(1);
    value.remove(QRegularExpression(QStringLiteral("!\\s*important"), QRegularExpression::CaseInsensitiveOption));
    // Each match adds an entry, even one without a usable pattern, because the writer numbers the
    // same matches and looks up its choice by that index.
    out.push_back(svgDashes(value));
  }
  return out;
}

void SvgGraph::addReference(int from, const QString& id, bool draws) {
  Reference r;
  r.from = from;
  r.id = id;
  r.draws = draws;
  m_references.push_back(r);
}

bool SvgGraph::ownsId(int element) const {
  const QString& own = id(element);
  return !own.isEmpty() && elementOf(own) == element;
}

const SvgGraph::Reference* SvgGraph::referencesBegin(int element) const {
  return m_references.data() + m_referenceStart[static_cast<size_t>(element)];
}

// With starts 0, 2, 2, 3 element 0 has references 0 and 1, element 1 has none and element 2 has
// reference 2; the extra last entry closes the final range.
const SvgGraph::Reference* SvgGraph::referencesEnd(int element) const {
  return m_references.data() + m_referenceStart[static_cast<size_t>(element) + 1];
}

// Appends to the members without clearing them, so each text needs a fresh SvgGraph.
bool SvgGraph::read(const QString& text) {
  QXmlStreamReader xml(text);
  // The renderer reads names as written, prefixes and all, declared or not.
  xml.setNamespaceProcessing(false);
  std::vector<int> open;
  std::vector<int> lastChild;
  QString sheet;
  int sheetElement = -1;
  double percent = 1;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) {
      if (!open.empty() && open.back() == sheetElement) {
        m_sheetIds << sheetReferences(sheet);
        for (const SvgDashes& d : sheetDashPatterns(sheet)) m_sheetDashes.push_back(d);
        sheet.clear();
        sheetElement = -1;
      }
      if (!open.empty()) open.pop_back();
      continue;
    }
    if (token == QXmlStreamReader::Characters && !open.empty() && open.back() == sheetElement) sheet += xml.text();
    if (token != QXmlStreamReader::StartElement) continue;
    const int element = elementCount();
    const QStringView name = xml.name();
    const QXmlStreamAttributes attributes = xml.attributes();
    if (element == 0) {
      if (name != QLatin1String("svg")) return false;
      percent = percentOf(attributes);
    }
    const int parent = open.empty() ? -1 : open.back();
    m_parent.push_back(parent);
    m_firstChild.push_back(-1);
    m_nextSibling.push_back(-1);
    lastChild.push_back(-1);
    if (parent >= 0) {
      // The first child hangs from its parent and later ones from the sibling before, which keeps
      // children in document order.
      int& last = lastChild[static_cast<size_t>(parent)];
      (last >= 0 ? m_nextSibling[static_cast<size_t>(last)] : m_firstChild[static_cast<size_t>(parent)]) = element;
      last = element;
    }
    m_id.push_back(svgIdOf(attributes));
    if (!m_id.back().isEmpty() && !m_idOwner.contains(m_id.back())) m_idOwner.insert(m_id.back(), element);
    m_gradient.push_back(isSvgGradient(name) ? 1 : 0);
    m_ownStroke.push_back(svgShapeLength(name, attributes, percent));
    if (name == QLatin1String("style")) sheetElement = element;

    // The order here is the order in which the writer meets them.
    m_referenceStart.push_back(static_cast<int>(m_references.size()));
    // The link goes first wherever it stands among the attributes, since the writer takes it
    // before looping over them. The writer steps through this list without comparing ids, so a
    // change of order here needs the same change there.
    if (svgFollowsLink(name)) {
      const QString target = svgLocalId(svgHrefOf(attributes));
      if (!target.isEmpty()) addReference(element, target, !isSvgGradient(name));
    }
    SvgDashes attributeDashes, styleDashes;
    bool styleSetsDashes = false;
    for (const QXmlStreamAttribute& a : attributes) {
      const QStringView qn = a.qualifiedName();
      if (isSvgIdAttribute(qn) || isSvgHref(qn)) continue;
      if (qn == QLatin1String("style")) {
        for (const SvgDeclaration& d : svgDeclarations(a.value())) {
          const QString target = svgUrlId(d.value);
          if (!target.isEmpty()) addReference(element, target, true);
          if (isSvgDashProperty(d.name)) {
            styleSetsDashes = true;
            styleDashes = svgDashes(d.value);
          }
        }
        continue;
      }
      const QString target = svgUrlId(a.value());
      if (!target.isEmpty()) addReference(element, target, true);
      if (qn == QLatin1String("stroke-dasharray")) attributeDashes = svgDashes(a.value());
    }
    // A dash declaration in the style wins even when it sets no pattern: the attribute is then
    // ignored, not used as a fallback. Among several declarations the last one counts.
    const SvgDashes& dashes = styleSetsDashes ? styleDashes : attributeDashes;
    if (dashes.set) m_dashSetters.push_back({element, dashes});
    open.push_back(element);
  }
  m_referenceStart.push_back(static_cast<int>(m_references.size()));
  return elementCount() > 0 && !xml.hasError();
}

// References count only while kept, so an element's flags must be settled before this is called
// for it. Two references to one target visit it twice, which is how repeated copies add up.
template <class Visit>
void SvgGraph::forEachSuccessor(int element, Visit visit) const {
  for (int c = m_firstChild[static_cast<size_t>(element)]; c >= 0; c = m_nextSibling[static_cast<size_t>(c)])
    visit(c, true);
  for (const Reference* r = referencesBegin(element); r != referencesEnd(element); ++r)
    if (r->kept) visit(r->to, r->draws);
}

void SvgGraph::walk(long long countCap) {
  const size_t n = m_parent.size();
  // Binding waits until the whole text is read, because a reference may name an element further
  // down.
  for (Reference& r : m_references) {
    r.to = elementOf(r.id);
    r.kept = r.to >= 0;
    // A paint server that only gives colours draws nothing of its own.
    if (r.kept && m_gradient[static_cast<size_t>(r.to)]) r.draws = false;
  }
  m_depth.assign(n, 0);
  m_count.assign(n, 0);
  m_strokeTotal.assign(n, 0);
  m_strokeLongest.assign(n, 0);
  std::vector<char> state(n, 0);  // 0 not met, 1 open, 2 done
  std::vector<int> finished;
  finished.reserve(n);
  struct Open {
    int element;
    int nextChild;
    int nextReference;
  };
  std::vector<Open> open;
  for (size_t root = 0; root < n; ++root) {
    if (state[root] != 0) continue;
    state[root] = 1;
    open.push_back({static_cast<int>(root), m_firstChild[root], m_referenceStart[root]});
    while (!open.empty()) {
      // Use top only before the push at the end of the loop, which may move the stack's storage.
      Open& top = open.back();
      const auto at = static_cast<size_t>(top.element);
      int next = -1;
      if (top.nextChild >= 0) {
        next = top.nextChild;
        top.nextChild = m_nextSibling[static_cast<size_t>(next)];
      } else if (top.nextReference < m_referenceStart[at + 1]) {
        Reference& r = m_references[static_cast<size_t>(top.nextReference++)];
        if (!r.kept) continue;
        // A reference back into what is being walked closes a cycle.
        if (state[static_cast<size_t>(r.to)] == 1) {
          r.kept = false;
          continue;
        }
        next = r.to;
      } else {
        int depth = 0;
        long long count = 1;
        double total = m_ownStroke[at];
        double longest = total;
        forEachSuccessor(top.element, [&](int s, bool draws) {
          const auto i = static_cast<size_t>(s);
          // Depth is taken before the draws test: a gradient's link adds no drawn elements, but
          // following it still deepens the recursion.
          depth = std::max(depth, m_depth[i]);
          if (!draws) return;
          // Capping at each step keeps the sum from overflowing when references multiply; a cap
          // one above the limit still shows that it was passed. A <use> of a target counting 3
          // counts 1 + 3 = 4, and a group of two such uses 1 + 4 + 4 = 9.
          count = std::min(count + m_count[i], countCap);
          total += m_strokeTotal[i];
          longest = std::max(longest, m_strokeLongest[i]);
        });
        m_depth[at] = depth + 1;
        m_count[at] = count;
        m_strokeTotal[at] = total;
        m_strokeLongest[at] = longest;
        state[at] = 2;
        finished.push_back(top.element);
        open.pop_back();
        continue;
      }
      const auto i = static_cast<size_t>(next);
      // A shared target is walked once and its stored results serve whatever else refers to it.
      if (state[i] != 0) continue;
      state[i] = 1;
      open.push_back({next, m_firstChild[i], m_referenceStart[i]});
    }
  }
  m_deepest = n > 0 ? m_depth[0] : 0;
  // Style sheets may apply their references to any element: count them as
  // reached from the deepest.
  int sheetDepth = 0;
  for (const QString& sheetId : m_sheetIds) {
    const int target = elementOf(sheetId);
    if (target >= 0) sheetDepth = std::max(sheetDepth, m_depth[static_cast<size_t>(target)]);
  }
  // Only the deepest sheet target is added: a tree 5 deep with targets 2 and 3 deep gives 8.
  m_deepest += sheetDepth;

  m_copies.assign(n, 0);
  if (n > 0) m_copies[0] = 1;
  // Backwards, because the root finishes last and its single copy has to be passed on first;
  // forwards, elements would hand on zeros. A target that is a child of the root and is also named
  // by two uses drawn once each gets 1 + 1 + 1 = 3.
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    const double copies = m_copies[static_cast<size_t>(*it)];
    forEachSuccessor(*it, [&](int s, bool draws) {
      if (draws) m_copies[static_cast<size_t>(s)] += copies;
    });
  }
}
