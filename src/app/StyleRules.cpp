/*
 * Maps the colour a control was designed with to the one it is shown in, by control kind. Apply
 * starts from the unchanged colour and kKeep, so whatever no rule matches passes through. The
 * helpers replace system and marker codes and return other colours as they are.
 */
#include "app/StyleRules.h"

#include "app/Colours.h"

namespace StyleRules {
namespace {

constexpr int kWhite = RgbInt(255, 255, 255);

int faceToLook(int c) { return c == kSysFace ? Look::kFace : c; }

int markers(int c) {
  if (c == Look::kHighlightMarker) return Look::kHighlight;
  if (c == Look::kPaleMarker) return Look::kPale;
  return c;
}

}  // namespace

Result Apply(Kind kind, int colour, bool readOnly, int tag) {
  Result r{colour, kKeep};
  switch (kind) {
    case Kind::Memo:
      r.colour = colour == Look::kInputMarker ? kWhite : faceToLook(colour);
      // Tested after the input marker has become white, so a read-only memo designed with the
      // marker gets the read-only colours too. A read-only Edit gets them whatever its designed
      // colour.
      if (readOnly && r.colour == kWhite) r = {Look::kReadOnlyField, Look::kReadOnlyText};
      break;
    case Kind::Edit:
      if (readOnly) r = {Look::kReadOnlyField, Look::kReadOnlyText};
      if (r.colour == Look::kInputMarker) r.colour = kWhite;
      break;
    case Kind::Grid:
      if (colour == Look::kInputMarker) r.colour = Look::kReadOnlyField;
      break;
    case Kind::Panel:
      if (colour == Look::kInputMarker)
        r.colour = kWhite;
      else if (colour == kSysHighlight)
        r.colour = Look::kFace;
      else
        r.colour = markers(faceToLook(colour));
      break;
    case Kind::Form:
    case Kind::GroupBox:
      r.colour = faceToLook(colour);
      break;
    case Kind::RadioGroup:
      // Tag 9999 exempts a radio group from restyling.
      if (tag != 9999) r.colour = faceToLook(colour);
      break;
    case Kind::Label:
      r.colour = colour == kSysInfoBk ? Look::kHighlight : markers(faceToLook(colour));
      break;
    case Kind::Shape:
      r.colour = markers(colour);
      break;
    case Kind::Other:
      break;
  }
  return r;
}

}  // namespace StyleRules
