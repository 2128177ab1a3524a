#pragma once
#include <QtGlobal>
#include <initializer_list>

// A list of two or more backup channels as the project stores it,
// -(c1 + c2*32 + c3*1024 + ...), worked out apart from the code under test.
inline int packedChannels(std::initializer_list<int> channels) {
  qint64 value = 0, weight = 1;
  for (int c : channels) {
    value += c * weight;
    weight *= 32;
  }
  return -int(value);
}
