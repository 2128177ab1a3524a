#pragma once

// The colour rules of the program's look, as pure functions over the colour
// a control was designed with. Colours are R + 256 * G + 65536 * B; the
// system colours a form is designed with are the negative codes below.
namespace StyleRules {

constexpr int kSysFace = -2147483633;       // button face (the designed default)
constexpr int kSysHighlight = -2147483635;  // selection highlight
constexpr int kSysInfoBk = -2147483624;     // tooltip background
constexpr int kKeep = -1;                   // text colour: leave as it is

enum class Kind { Form, Memo, Edit, Grid, Panel, Label, RadioGroup, GroupBox, Shape, Other };

struct Result {
  int colour;      // background (for shapes: the brush)
  int textColour;  // kKeep = unchanged
};

// The styled colours of a control of `kind` designed with `colour`.
Result Apply(Kind kind, int colour, bool readOnly = false, int tag = 0);

}  // namespace StyleRules
