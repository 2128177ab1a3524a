// The SVG reader, its layers and its drawing, on any bytes.
#include "FuzzSupport.h"
#include "editor/cad/SvgDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  return fuzzDrawing(SvgDrawing::read(fuzzBytes(data, size)));
}
