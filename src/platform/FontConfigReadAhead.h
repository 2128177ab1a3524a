#pragma once
#include <thread>

// Reading the system's font configuration (its files and font caches) is the
// largest part of the first text a program measures, about as long as
// building the application object. It needs no application object, so the
// program starts it on a helper as it begins, and the window finds it done.
// The font library reads its configuration once for the whole process and
// guards that itself: should the window need fonts before the helper is done,
// it reads the configuration on its own and one of the two readings is
// dropped. The helper is joined when the object goes.
class FontConfigReadAhead {
 public:
  FontConfigReadAhead();
  ~FontConfigReadAhead();
  FontConfigReadAhead(const FontConfigReadAhead&) = delete;
  FontConfigReadAhead& operator=(const FontConfigReadAhead&) = delete;

 private:
  std::thread m_helper;
};
