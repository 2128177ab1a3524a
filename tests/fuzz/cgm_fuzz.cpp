// The CGM reader (both encodings), its colours and its drawing, on any bytes.
#include "FuzzSupport.h"
#include "editor/cad/CgmDrawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzApplication();
  return fuzzDrawing(readCgmDrawing(fuzzBytes(data, size)));
}
