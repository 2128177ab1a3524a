#pragma once
#include <QString>

#include <vector>

// The renderer follows groups and references by recursion, as deep as a file
// nests them; drawings keep to a few dozen levels.
constexpr int kSvgMaxDepth = 1024;
// Elements one drawing of a file may draw, each copy a reference draws
// counted (about four seconds of the renderer's work).
constexpr long long kSvgMaxDrawnElements = 1'000'000;

// An SVG file as the program hands it to the renderer, written from what was
// read of it, so that the renderer follows exactly what was measured: every
// element keeps its id only when it is the first with it; every link the
// renderer follows is written xlink:href="#id" and every other reference
// url(#id), to the element of that id, and left out when there is none or
// when it would close a cycle; <image> pictures go in as data (SvgImage.h);
// a dash pattern that would cut strokes into more dashes than a picture is
// worth is left out (the stroke is drawn solid). Comments, processing
// instructions and the document type are left out. The written text is then
// measured: how deep the renderer's walk goes and how many elements it draws.
struct SvgRewrite {
  enum class Fault { None, NotSvg, TooDeep, TooLarge };
  struct Layer {
    QString name;
    bool visible = true;
  };
  Fault fault = Fault::None;
  // The text in pieces: layer k's display setting goes between pieces k and k + 1.
  std::vector<QString> pieces;
  std::vector<Layer> layers;
  QString width;  // the root's attributes
  QString height;
  QString viewBox;
};

// `folder` is where relative picture names are looked up; empty for none.
SvgRewrite rewriteSvg(const QString& text, const QString& folder);
