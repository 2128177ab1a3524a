// The module and sounder configuration dialogs, and the single-device
// restart, interactive and quiet, through the simulated dongle.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "commissioning/forms/dlgEditModuleU.h"
#include "commissioning/forms/dlgEditSounderU.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "support/DirectWindow.h"

namespace {

TEST(ModuleDialog, ShowsTheStateAndReturnsTheChoice) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  // Only 228 and 227 have names of their own; 223 and 0 both read as not configured.
  const QList<QPair<int, QString>> states = {
      {228, "SUPERVISED"}, {227, "UNSUPERVISED"}, {223, "NOT CONFIGURED"}, {0, "NOT CONFIGURED"}};
  for (const auto& s : states) {
    TdlgEditModule d;
    d.SetState(s.first);
    EXPECT_EQ(d.edt->text(), s.second);
    EXPECT_FALSE(d.edt->isEnabled());
  }
  struct Case {
    QPushButton* TdlgEditModule::*button;
    int choice;
  };
  // The factory choice is the negative of the supervised one, -228 against 228, so a caller must
  // look at the sign.
  const Case cases[] = {{&TdlgEditModule::btnSupervised, 228},
                        {&TdlgEditModule::btnUnsupervised, 227},
                        {&TdlgEditModule::btnFactory, -228},
                        {&TdlgEditModule::btnCancel, 0}};
  for (const Case& c : cases) {
    TdlgEditModule d;
    // The choice starts at 0, the value Cancel also gives, so 0 means that nothing is to be
    // changed.
    EXPECT_EQ(d.GetChoice(), 0);
    d.show();
    (d.*c.button)->click();
    EXPECT_EQ(d.GetChoice(), c.choice);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);  // callers read the choice
  }
}

TEST(SounderDialog, ChecksVolumeAndTone) {
  struct Case {
    int volume, tone;
    bool valid;
  };
  // Volume runs from 1 to 3. Tones run from 2 to 38 without 12, 34 and 35, so 1 and 39 fail just
  // outside the ends.
  const Case cases[] = {{2, 12, false}, {3, 38, true}, {0, 8, false}, {1, 1, false},
                        {1, 39, false}, {1, 34, false}, {1, 35, false}, {4, 8, false},
                        {1, 2, true},   {2, 33, true},  {3, 36, true}};
  for (const Case& c : cases)
    EXPECT_EQ(SounderSettingValid(c.volume, c.tone), c.valid) << c.volume << "," << c.tone;
  const QStringList lines = SounderToneLines();
  // 2 to 38 is 37 numbers; less the three refused ones, 34 lines remain.
  EXPECT_EQ(lines.size(), 34);
  EXPECT_EQ(lines.first(), "2  800/970");
  EXPECT_EQ(lines.last(), "38 Pelican Crossing (2850)");
}

TEST(SounderDialog, SetRefusesBadValuesAndStaysOpen) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  TdlgEditSounder d;
  d.SetSounder(2, 21, 40);
  EXPECT_EQ(d.btnTestTone->text(), "TEST CURRENT SETTING (2,21)");
  d.show();
  // One value from the gap, an empty field and one past the last tone; each press must give its
  // own box and keep the dialog open.
  for (const char* tone : {"12", "", "39"}) {
    d.edttone->setText(QLatin1String(tone));
    d.btnset->click();
    EXPECT_TRUE(d.isVisible()) << tone;
  }
  EXPECT_EQ(ui.texts(), QStringList(3, "Invalid value!"));
  d.edtvol->setText("3");
  d.edttone->setText("38");
  d.btnset->click();
  EXPECT_FALSE(d.isVisible());
  int volume = 0, tone = 0;
  // Starts as true so that the false read back shows GetSounder wrote it.
  bool factory = true;
  d.GetSounder(volume, tone, factory);
  EXPECT_EQ(volume, 3);
  EXPECT_EQ(tone, 38);
  EXPECT_FALSE(factory);
}

TEST(SounderDialog, FactoryDefaultAndCancel) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  {
    TdlgEditSounder d;
    d.SetSounder(1, 5, 40);
    d.show();
    // The factory button returns volume 3 and tone 8 whatever SetSounder was given, here 1 and 5,
    // and raises the flag.
    d.btnfactory->click();
    int volume = 0, tone = 0;
    bool factory = false;
    d.GetSounder(volume, tone, factory);
    EXPECT_EQ(volume, 3);
    EXPECT_EQ(tone, 8);
    EXPECT_TRUE(factory);
  }
  TdlgEditSounder d;
  d.SetSounder(1, 5, 40);
  d.show();
  d.btnCancel->click();
  int volume = 0, tone = 0;
  bool factory = true;  // the caller's value stays
  d.GetSounder(volume, tone, factory);
  // After Cancel both numbers are -1 and the flag is not written, so a caller must check the
  // volume or tone before relying on the flag.
  EXPECT_EQ(volume, -1);
  EXPECT_EQ(tone, -1);
  EXPECT_TRUE(factory);
  EXPECT_TRUE(ui.messages().isEmpty());
}

class DeviceRestart : public DirectWindow {
 protected:
  // Puts the device into the simulated network only; an address not added here gives no successful
  // restart.
  void addDevice(int type, int address) {
    dongle.withNetwork([&](sim::SimNetwork& net) {
      sim::SimDevice d;
      d.type = type;
      d.address = address;
      net.add(d);
    });
  }
  // Blank lines are kept by the split, so the tests can count the empty line a restart writes
  // first.
  QStringList commLog() const { return m_window->memCfgCommLog->toPlainText().split('\n'); }
  bool wireHas(const QByteArray& text) const { return dongle.commandTexts().contains(text); }
};

TEST_F(DeviceRestart, InteractiveRestartReportsInTheCommissioningLog) {
  addDevice(8, 12);
  w().memCfgCommLog->setPlainText(QStringLiteral("before"));
  QString message;
  EXPECT_TRUE(w().RestartDevice(12, 8, 0, 0x11, 0x22, 0x33, true, message));
  // For type 8 the address goes out raised by hex A0 after a 01: 12 is 0C and becomes AC, and 89
  // below is 59 and becomes F9. Type 7 in the quiet test sends a plain 0C after a 00.
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 22 33 00 01 AC 08"));
  EXPECT_EQ(commLog(), (QStringList{"before", "", "Restarting device...", "Device restarted."}));
  EXPECT_EQ(m_ui.texts(), QStringList{"Device restarted."});

  m_ui.clear();
  // Nothing answers at address 89. The request is still sent, the log gets the bare message, and
  // the box shows it behind "Operation failed: ".
  EXPECT_FALSE(w().RestartDevice(89, 8, 0, 0x11, 0x22, 0x33, true, message));
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 22 33 00 01 F9 08"));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(m_ui.texts(), QStringList{"Operation failed: " + message});
  EXPECT_EQ(commLog().last(), message);
}

TEST_F(DeviceRestart, QuietRestartShowsNothingButAnEmptyLine) {
  addDevice(7, 12);
  w().memCfgCommLog->setPlainText(QStringLiteral("before"));
  QString message;
  EXPECT_TRUE(w().RestartDevice(12, 7, 0, 0x11, 0x22, 0x33, false, message));
  EXPECT_TRUE(wireHas("NODE-WCFG-RESTART 11 22 33 00 00 0C 08"));
  EXPECT_EQ(commLog(), (QStringList{"before", ""}));
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // With no port the quiet restart fails too, and this is a box that quiet mode does show.
  gComPort = -1;
  EXPECT_FALSE(w().RestartDevice(12, 7, 0, 0x11, 0x22, 0x33, false, message));
  EXPECT_EQ(m_ui.texts(), QStringList{"Dongle is not connected"});
}

TEST_F(DeviceRestart, SounderTestSoundsUntilTheStopBoxIsClosed) {
  addDevice(11, 40);
  TdlgEditSounder d(&w());
  d.SetSounder(2, 21, 40);
  d.show();
  // The click returns only after the STOP box has been answered by the scripted user interface, so
  // the tone has already been switched off when the device is read.
  d.btnTestTone->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"STOP"});
  // Starts at -1, so the 0 expected below must have come from the simulated device.
  int toneOn = -1;
  dongle.withNetwork([&](sim::SimNetwork& net) { toneOn = net.device(40)->toneOn; });
  EXPECT_EQ(toneOn, 0);  // switched on, then off after the box
  int frames = 0;
  for (const QByteArray& t : dongle.commandTexts())
    if (t.startsWith("SEND 00 00 00 11 22 33 20 09 11 28 28 96")) ++frames;
  // The prefix is common to the frames switching the tone on and off, so one of each makes two.
  EXPECT_EQ(frames, 2);
}

}  // namespace
