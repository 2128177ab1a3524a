#include "diagnostics/GatewayLog.h"

namespace GatewayLog {

namespace {

constexpr int kCheckMask = 0xAA;

}  // namespace

int expectedCheckByte(const QByteArray& header) {
  auto b = [&header](int i) { return i < header.size() ? int(quint8(header.at(i))) : 0; };
  const int kind = b(kHeaderKind);
  int sum = 0;
  for (int i = 1; i <= kHeaderKind; ++i) sum += b(i);
  switch (kind) {
    case 0xFF:
      return b(8) ^ kCheckMask;
    case 1:
    case 2:
      return ((1 + sum) & 0xFF) ^ kCheckMask;
    case 3:
      return ((2 + sum) & 0xFF) ^ kCheckMask;
    default:
      return -1;
  }
}

}  // namespace GatewayLog
