#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// The command queue of the dongle link: every feature that talks to the radio
// fills it, runs it (Qmx2COM::RunCommands) and reads the answers by index.
//
// Prefixes of a command text longer than one character, removed before
// sending: "~" sends the rest literally; "$" and a digit d gives the command d
// attempts when the dongle answers with an error ("$0" skips it); "*" and a
// number n is no command but a pause of n ms.
struct CommandQueue {
  static constexpr int kCapacity = 512;

  QByteArray command[kCapacity];
  QByteArray answer[kCapacity];
  unsigned char crFlag[kCapacity] = {};  // 1 = full command line (prefix, checksum, CR)
  int count = 0;
  // Set when a command was offered beyond the capacity; the run then refuses
  // to start rather than send an incomplete script. Cleared with the queue.
  bool overflow = false;
};

// A memo that a long queue run writes progress lines into (the caller sets
// gCommandLogMemo around the run). The tag chooses the rhythm: 0 every 5th,
// 1..1000 every tag-th count per command; below 0 every (-tag)-th count with
// the percentage added; above 1000 every (tag - 1000)-th poll of 25 ms.
struct CommandLogMemo {
  QString hint;  // the line written
  int tag = 0;
  std::function<void(const QString& line)> appendLine;
};
