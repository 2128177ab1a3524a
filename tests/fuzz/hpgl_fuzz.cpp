// The HP-GL reader, its pens and its drawing, on any bytes.
#include "FuzzSupport.h"
#include "editor/cad/HpglDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  return fuzzDrawing(readHpglDrawing(fuzzBytes(data, size)));
}
