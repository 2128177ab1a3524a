#pragma once
// The dongle manager's tests: the simulated dongle behind COM 7, connected
// through the real handshake, with its USB loader ready for the upgrade mode,
// the loader images in the res folder and a firmware file that says its
// version.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "app/UiServices.h"
#include "dongle/DongleGlobals.h"
#include "firmware/BslBackend.h"
#include "firmware/FirmwareGlobals.h"
#include "support/FirmwareTestSupport.h"
#include "firmware/forms/dlgDongleInfoU.h"
#include "sim/SimLink.h"
#include "sim/SimLoader.h"
#include "dongle/frmHelperDongle.h"

class DongleManagerTest : public SimLinkTest {
 protected:
  void SetUp() override {
    connectAtStart = false;
    SimLinkTest::SetUp();
    cfgFIXCOM = kCom;
    gBslBackendFactory = CreateBuiltInBslBackend;
    ASSERT_TRUE(loader->isListening());
    loader->setPresent(false);
    loader->attachAsBsl();
    loader->preload(0x4400, QByteArray(0x7000 - 0x4400, '\0'));
    loader->preload(0xFF80, QByteArray(96, '\0') + testPassword());
    dongle.setLoader(loader);
    env.writeFile(env.resDir(), QStringLiteral("RAM.udu"), tiTxt(0x2500, randomBytes(64, 1)));
    env.writeFile(env.resDir(), QStringLiteral("PWD.udu"), tiTxt(0xFFE0, testPassword()));
    env.writeFile(env.resDir(), QStringLiteral("BOR.udu"), tiTxt(0x0120, "\x04\xA5"));
    for (int i = 0; i < 4; ++i) {
      QByteArray bytes = randomBytes(128, 10 + i);
      if (i == 2) bytes.replace(6, 4, QByteArray::fromHex("0A1B2C3D"));  // where READINFO shows it
      dongle.setInfoSegment(char('A' + i), bytes);
      before[i] = bytes;
    }
  }
  void TearDown() override {
    dialog.reset();
    link.Disconnect();
    SimLinkTest::TearDown();
  }

  void connect(bool expected = true) { ASSERT_EQ(ConnectDongle(), expected); }
  TdlgDongleInfo& open(bool blank = false) {
    dialog = std::make_unique<TdlgDongleInfo>();
    dialog->SetBlankMode(blank);
    return *dialog;
  }

  // A firmware that says its version; its reset vector starts it.
  QString writeFirmware(const QByteArray& version = "1.0.0.7") {
    TiTxtImage image;
    image.runs = {{0x4400, "K-ORB DONGLE  [Version " + version + "]" + randomBytes(600, 7)},
                  {0xFF80, randomBytes(126, 8) + QByteArray::fromHex("0044")}};
    return env.writeFile(env.userDir(), QStringLiteral("fw.TXT"), WriteTiTxt(image));
  }

  QStringList memo() const { return dialog->memNotes->toPlainText().split(u'\n'); }
  QStringList boxes() const { return ui.texts(); }
  bool segmentsAsBefore() const {
    for (int i = 0; i < 4; ++i)
      if (dongle.infoSegment(char('A' + i)) != before[i]) return false;
    return true;
  }

  std::shared_ptr<sim::SimLoader> loader = std::make_shared<sim::SimLoader>();
  std::unique_ptr<TdlgDongleInfo> dialog;
  QByteArray before[4];
};
