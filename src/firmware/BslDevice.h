#pragma once
#include <QByteArray>
#include <QString>

// The loader device as the callers name it, and how it is reached.

// The USB identifiers of the MSP430 USB boot-strap loader; no other device is
// ever opened.
constexpr quint16 kBslVendorId = 0x2047;
constexpr quint16 kBslProductId = 0x0200;

// A parsed device description such as "PID=0x200,VID=0x2047,DEVICEINDEX=0":
// the vendor and product identifiers and which of the devices with them (from
// 0, in the order of their device paths).
struct BslDeviceId {
  quint16 vendor = 0;
  quint16 product = 0;
  int index = 0;
};

// Parses "KEY=value" fields separated by commas, in any order and letter case,
// blanks around them allowed: VID and PID (required, 0..0xFFFF) and
// DEVICEINDEX (optional, 0..255, default 0); values in decimal or with "0x"
// in hexadecimal. False, *id unchanged, for anything else (an unknown or
// repeated key, a value out of range, an empty description).
bool ParseBslDevice(const QByteArray& description, BslDeviceId* id);

// True for the loader's own vendor and product identifiers.
bool IsLoaderDevice(const BslDeviceId& id);

// The test seam: the local socket that "ports.ini" of the user folder names
// in its section [BSL] ("SOCKET=/path"), on which a simulated loader serves
// its reports; "" when none is named and the USB device is used.
QString BslSocketSeam();

// The udev rule that lets the user open the loader device (installed by
// scripts/install-deps.sh into /etc/udev/rules.d/).
constexpr const char* kBslUdevRuleName = "70-quorvel-usb-loader.rules";
