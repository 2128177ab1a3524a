#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <vector>

// How the SVG renderer reads single attributes of an element: its id, its
// links and url(#id) references, style declarations, dash patterns and the
// length of a shape's outline. The SVG reader measures and rewrites a file
// with these, so that what it measured is what the renderer follows.

// The element's id as the renderer takes it: "id", else "xml:id".
QString svgIdOf(const QXmlStreamAttributes& attributes);
bool isSvgIdAttribute(QStringView qualifiedName);

// A link attribute: "href" in any namespace or none.
bool isSvgHref(QStringView qualifiedName);
// The element's link: xlink:href, else another href; empty when none.
QString svgHrefOf(const QXmlStreamAttributes& attributes);
// Elements whose link to another element of the file the renderer follows
// (<use> draws its target, gradients and patterns inherit from theirs).
bool svgFollowsLink(QStringView element);
// Elements whose link only inherits colours and draws nothing.
bool isSvgGradient(QStringView element);
// The id of a local link "#id"; empty for anything else.
QString svgLocalId(QStringView href);
// The id of a reference "url(#id)" (quotes allowed); empty for anything else.
QString svgUrlId(QStringView value);

// CSS text (a style attribute or sheet) without its comments.
QString svgWithoutComments(QStringView css);
// A stroke-dasharray declaration in a style sheet; captured(1) is its value.
const QRegularExpression& svgSheetDashDeclaration();

// The declarations of a style attribute, comments left out; a declaration
// with a CSS escape is left out too (no reader here decodes those).
struct SvgDeclaration {
  QString name;
  QString value;
};
std::vector<SvgDeclaration> svgDeclarations(QStringView style);
QString svgJoinDeclarations(const std::vector<SvgDeclaration>& declarations);
bool isSvgDashProperty(QStringView name);

// A dash pattern as the renderer reads it: a list of numbers, doubled when
// odd. `set` is false for "none" and "inherit".
struct SvgDashes {
  bool set = false;
  double period = 0;  // the sum of the lengths
  int entries = 0;
};
SvgDashes svgDashes(QStringView value);
// The dashes and gaps a stroke of `length` is cut into; infinite for a
// pattern of no length.
double svgDashCount(const SvgDashes& dashes, double length);

// The length of a shape's outline in its own units, never less than the
// true length (curves count their control polygons); 0 for elements that
// draw no outline of their own. `percent` is the length 1 % stands for.
double svgShapeLength(QStringView element, const QXmlStreamAttributes& attributes, double percent);
