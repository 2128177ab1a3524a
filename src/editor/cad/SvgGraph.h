#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

#include "editor/cad/SvgAttributes.h"

// What the SVG renderer walks in a file: its elements as a tree, and every
// reference it follows from one element to another (<use> and the links of
// gradients and patterns, url(#id) in attributes, styles and style sheets),
// each bound to the first element of that id. Reading a text finds them; the
// walk then leaves out references that would close a cycle and measures, with
// a stack of its own, how deep the renderer's recursion goes and how many
// elements it draws in all (an element drawn through references once per
// copy). Elements are numbered in document order, the root first.
class SvgGraph {
 public:
  struct Reference {
    int from = -1;
    int to = -1;    // the element it names; -1 when none has that id
    QString id;
    bool kept = true;  // false when left out (no such element, or a cycle)
    bool draws = true;  // false when it only inherits colours (gradients)
  };
  // The dash patterns set by an element's attribute or style.
  struct DashSetter {
    int element;
    SvgDashes dashes;
  };

  // False when the text is no XML with an <svg> root.
  bool read(const QString& text);
  // Binds the references, leaves out those that would close a cycle, and
  // measures; what follows reads the results.
  void walk(long long countCap);

  int elementCount() const { return static_cast<int>(m_parent.size()); }
  const QString& id(int element) const { return m_id[static_cast<size_t>(element)]; }
  // Whether the element is the first with its id.
  bool ownsId(int element) const;
  int elementOf(const QString& id) const { return m_idOwner.value(id, -1); }
  // The references of an element, in the order of its attributes.
  const Reference* referencesBegin(int element) const;
  const Reference* referencesEnd(int element) const;
  const std::vector<DashSetter>& dashSetters() const { return m_dashSetters; }
  // Dash patterns of the style sheets, in their order.
  const std::vector<SvgDashes>& sheetDashes() const { return m_sheetDashes; }

  // Results of the walk.
  int deepest() const { return m_deepest; }
  long long drawnElements() const { return m_count.empty() ? 0 : m_count[0]; }
  // Times the element is drawn, through every path of references.
  double copies(int element) const { return m_copies[static_cast<size_t>(element)]; }
  // Outline drawn by one drawing of the element, in all and the longest shape.
  double strokeTotal(int element) const { return m_strokeTotal[static_cast<size_t>(element)]; }
  double strokeLongest(int element) const { return m_strokeLongest[static_cast<size_t>(element)]; }

  // The url(#id) references and dash patterns of a style sheet's text.
  static QStringList sheetReferences(const QString& sheet);
  static std::vector<SvgDashes> sheetDashPatterns(const QString& sheet);
  // A style sheet without comments; empty when it holds CSS escapes.
  static QString plainSheet(const QString& sheet);

 private:
  void addReference(int from, const QString& id, bool draws);
  template <class Visit>
  void forEachSuccessor(int element, Visit visit) const;

  std::vector<int> m_parent;
  std::vector<QString> m_id;
  std::vector<char> m_gradient;  // the element only gives colours
  std::vector<double> m_ownStroke;
  QHash<QString, int> m_idOwner;
  std::vector<Reference> m_references;
  std::vector<int> m_referenceStart;  // per element, then one past the last
  std::vector<int> m_firstChild;
  std::vector<int> m_nextSibling;
  std::vector<DashSetter> m_dashSetters;
  std::vector<SvgDashes> m_sheetDashes;
  QStringList m_sheetIds;

  int m_deepest = 0;
  std::vector<int> m_depth;
  std::vector<long long> m_count;
  std::vector<double> m_copies;
  std::vector<double> m_strokeTotal;
  std::vector<double> m_strokeLongest;
};
