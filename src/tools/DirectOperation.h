#pragma once
#include <QList>
#include <QString>

#include "tools/DirectTarget.h"

// The operations the DEVICE DIRECT COMMAND tab runs on its one device, told
// apart by an operation text: the name of the button the user chose (or of
// the menu entry made from it), or for the console's information and
// raw-data requests "btnOtherDcChamber" + two hexadecimal digits of the
// information code (FF: raw data) + a label or the raw payload.
enum class DirectOp {
  None,
  Uncommission,
  GetInfo,
  Restart,
  Ping,
  Module,
  Sounder,
  SounderStrobe,
  InfoRequest,  // also the raw-data request (code 0xFF)
};

constexpr int kRawDataCode = 0xFF;
constexpr int kMaxRawPayload = 64;

struct DirectOperation {
  DirectOp op = DirectOp::None;
  QString caption;     // translated
  QString resultLine;  // translated
  // Information and raw-data request: the code (-1 when unreadable), and the
  // payload of a raw-data request; syntaxError when the code, a pair or the
  // payload's length cannot be taken.
  int code = -1;
  QList<int> payload;
  bool syntaxError = false;
};

DirectOperation ParseDirectOperation(const QString& text);

// The log header's second line: sync word, channel, device address, type.
QString DirectHeaderLine(const DirectTarget& target, const QString& typeName);
