// What the hardware manager reads: the loader device found in a sysfs tree
// (its hidraw node decides the access), and the ports behind COM numbers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "firmware/HardwareInventory.h"
#include "sim/SimDongle.h"
#include "support/TestEnv.h"

namespace {

// Creates the parent folders as needed and ends the text with a newline, as sysfs attributes do. A
// failed open ends only this helper, not the calling test.
void write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text + "\n");
}

}  // namespace

TEST(HardwareInventory, FindsTheLoaderInSysfs) {
  TestEnv env;
  const QString root = env.userDir() + "usb";
  const QString dev = env.userDir() + "dev";
  write(root + "/1-2/idVendor", "0403");
  write(root + "/1-2/idProduct", "6001");
  // A USB device with other ids must not be taken for the loader.
  EXPECT_FALSE(HardwareInventory::LoaderDevice(root, dev).present);

  write(root + "/1-3/idVendor", "2047");
  write(root + "/1-3/idProduct", "0200");
  // The last folder's name, hidraw5, is what links the USB device to its node of the same name
  // under dev.
  QDir().mkpath(root + "/1-3/1-3:1.0/0003:2047:0200.0004/hidraw/hidraw5");
  LoaderDeviceState state = HardwareInventory::LoaderDevice(root, dev);
  EXPECT_TRUE(state.present);
  EXPECT_FALSE(state.accessible);  // no node
  write(dev + "/hidraw5", "");
  state = HardwareInventory::LoaderDevice(root, dev);
  EXPECT_TRUE(state.accessible);
  EXPECT_EQ(state.path, root + "/1-3");
}

TEST(HardwareInventory, ListsThePortsByComNumber) {
  TestEnv env;
  sim::SimDongle dongle;
  ASSERT_TRUE(dongle.isOpen());
  dongle.attachAsCom(200, "Radio dongle");
  const QList<SerialPortEntry> ports = HardwareInventory::SerialPorts();
  // Searched by number, since the machine's own ports may be listed too.
  const auto found = std::find_if(ports.begin(), ports.end(),
                                  [](const SerialPortEntry& p) { return p.com == 200; });
  // Must stop the test here, because the iterator is dereferenced below.
  ASSERT_NE(found, ports.end());
  EXPECT_EQ(found->node, dongle.devicePath());
  EXPECT_EQ(found->description, "Radio dongle");
  EXPECT_EQ(found->vendor, -1);
  EXPECT_TRUE(found->accessible);
  EXPECT_EQ(HardwareInventory::UsbId(0x2047), "2047");
  // Padded to four digits, the form idProduct has in sysfs; -1, the vendor of a port without USB
  // ids, is shown as a dash.
  EXPECT_EQ(HardwareInventory::UsbId(0x200), "0200");
  EXPECT_EQ(HardwareInventory::UsbId(-1), "-");
}
