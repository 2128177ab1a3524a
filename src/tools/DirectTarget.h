#pragma once
#include <QString>

// The one radio device that the DEVICE DIRECT COMMAND tab names: sync word,
// channel, loop address and device type, as its four SETTINGS boxes show
// them. The device operations, the console's memory shorthands and the tools
// launched from the tab read it afresh each time through ReadDirectTarget.

// The boxes' texts: sync bytes as hexadecimal, channel and address as
// decimal, and the selected item of the type box.
struct DirectBoxTexts {
  QString sync1, sync2, sync3;
  QString channel;
  QString address;
  int typeIndex = 0;
};

// Item 0 of the type box: the module address family; 1: sensors; 2: the
// remote indicator by its indicator number.
constexpr int kDirectTypeItems = 3;
constexpr int kDirectMaxChannel = 17;
constexpr int kDirectMaxAddress = 159;

struct DirectTarget {
  int s1 = 0x11, s2 = 0x22, s3 = 0x33;
  int channel = 0;
  int address = 0;
  int deviceType = 0;  // 0, 1 or 8
};

// Which box could not be read (None when all were).
enum class DirectBox { None, Sync, Channel, Address, Type };

// Reads the texts as their boxes' readers do. A sync byte takes one or two
// hexadecimal digits 01 to FF, the channel 0 to 17, the address 0 to 159
// (decimal digits only, blanks around allowed), the type one of its items.
DirectBox ReadDirectTarget(const DirectBoxTexts& texts, DirectTarget* target);

// The device type that a type item stands for (-1 for none).
int DirectDeviceType(int typeIndex);

// The label of a box as the tab shows it ("Sync word:" ...), untranslated.
QString DirectBoxLabel(DirectBox box);

// The reader of one box alone: the value, or -1 when the text cannot be read.
int ReadDirectSyncText(const QString& text);
int ReadDirectDecimalText(const QString& text, int last);
