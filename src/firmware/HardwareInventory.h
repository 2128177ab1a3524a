#pragma once
#include <QList>
#include <QString>

// What the hardware manager shows: the serial ports the program can name by
// COM number, and whether the dongle's USB boot-strap loader is plugged in.
// Everything is read from the device nodes, Qt's port list and sysfs; nothing
// is run.
struct SerialPortEntry {
  int com = 0;          // COM number of the port resolver
  QString node;         // device node, e.g. /dev/ttyACM0
  QString description;  // USB product or description, "" when unknown
  QString manufacturer;
  int vendor = -1;      // USB identifiers, -1 when the port has none
  int product = -1;
  bool accessible = false;  // the user may read and write the node
};

struct LoaderDeviceState {
  bool present = false;     // a USB device with the loader's identifiers
  bool accessible = false;  // its hidraw node can be opened for reading and writing
  QString path;             // the sysfs folder of the device
};

namespace HardwareInventory {

QList<SerialPortEntry> SerialPorts();

// Looks for the loader under `usbDevicesRoot` (sysfs' USB device folders).
LoaderDeviceState LoaderDevice(const QString& usbDevicesRoot = QStringLiteral("/sys/bus/usb/devices"),
                               const QString& devRoot = QStringLiteral("/dev"));

// "2047" for 0x2047; "-" for -1.
QString UsbId(int id);

// The hints on access rights shown under the lists.
QString SerialAccessHint();
QString LoaderAccessHint();

}  // namespace HardwareInventory
