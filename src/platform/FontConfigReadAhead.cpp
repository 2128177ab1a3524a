#include "platform/FontConfigReadAhead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

FontConfigReadAhead::FontConfigReadAhead() {
  try {
    m_helper = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the configuration is read when fonts are first needed.
  }
}

FontConfigReadAhead::~FontConfigReadAhead() {
  if (m_helper.joinable()) m_helper.join();
}
