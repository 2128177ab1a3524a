// The info-segment editor's window on the program's dongle link to the
// simulated dongle: its buttons read, write and restart the device, the cell
// editor checks what is typed, export and import go through the file
// dialogs, and closing only hides it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/AppGlobals.h"
#include "app/UiServices.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "tools/InfoSegmentFile.h"
#include "tools/InfoSegmentModel.h"
#include "tools/ToolsGlobals.h"
#include "tools/forms/dlgInfoSegmentU.h"

using sim::SimDevice;
using sim::SimDongle;

namespace {

// Operates the info-segment editor against one simulated device whose memory has known contents. A
// button click asks readTarget for the device, sends commands through the simulated dongle and
// moves data between the 512-cell grid and four banks of 128 bytes, named A to D. Tests look at
// both ends, value() for the grid and deviceByte() for the device, and at frames() for what was
// sent. The target and the simulated node must agree on identity, channel and address for an
// exchange to succeed. Answers to questions and file dialogs are queued before the click that
// raises them.
constexpr int kAddress = 21;

class InfoSegmentDialog : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;  // no pause between the bytes of a line
    gComPort = kCom;
    SimDevice node;
    node.type = 0;  // a module: kind 1
    node.address = kAddress;
    node.channel = 6;
    node.sync[0] = 0x12;
    node.sync[1] = 0x34;
    node.sync[2] = 0x56;
    // Bank b holds (b + 1) * 30 + i, so the same register differs by 30 between neighbouring banks
    // and a mixed-up segment shows. The largest value, 120 + 127 = 247, still fits a byte.
    for (int bank = 0; bank < 4; ++bank)
      for (int i = 0; i < 128; ++i)
        node.banks[bank][i] = static_cast<unsigned char>((bank + 1) * 30 + i);
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(node); });
    // These repeat the node's values above; a change to one side has to be made to both.
    target.s1 = 0x12;
    target.s2 = 0x34;
    target.s3 = 0x56;
    target.channel = 6;
    target.address = kAddress;
    target.deviceType = 0;
    dialog = std::make_unique<TdlgInfoSegment>();
    // Replaces the dialog's source of the device with the fixture's target and counts the calls.
    // Tests can alter target later, as it is copied at the moment of the call.
    dialog->readTarget = [this](DirectTarget* t) {
      ++targetReads;
      *t = target;
      return true;
    };
  }
  void TearDown() override {
    // The dialog goes first, while the link and dongle of the base fixture still exist.
    dialog.reset();
    SimLinkTest::TearDown();
  }

  QString value(int byte) const { return dialog->model()->valueText(byte); }
  int deviceByte(int bank, int reg) {
    // The -1 cannot be a byte value, so a lookup that did not happen would stand out.
    int v = -1;
    dongle.withNetwork([&](sim::SimNetwork& net) { v = net.device(kAddress)->banks[bank][reg]; });
    return v;
  }
  // Must stay the same formula as the fill in SetUp; for example, bank 2, byte 127 gives 90 + 127
  // = 217.
  static int simValue(int bank, int i) { return ((bank + 1) * 30 + i) % 256; }
  // Leaves out the wake-up dots and the restart command, so counts refer to memory frames.
  QList<QByteArray> frames() const {
    QList<QByteArray> out;
    for (const QByteArray& t : dongle.commandTexts())
      if (t.startsWith("SEND")) out << t;
    return out;
  }
  // Writes straight to the model and so passes by the checks of the cell editor.
  void setGrid(int byte, int v) {
    dialog->model()->setValues(byte, &v, 1);
  }

  DirectTarget target;
  int targetReads = 0;
  std::unique_ptr<TdlgInfoSegment> dialog;
};

}  // namespace

TEST_F(InfoSegmentDialog, GetOneSegmentAndAllFour) {
  dialog->btnGetInfoC->click();
  EXPECT_TRUE(ui.messages().isEmpty()) << qPrintable(ui.texts().join(u'|'));
  // Segment C is grid bytes 256 to 383, that is bank 2 from 2 * 128 onwards.
  EXPECT_EQ(value(256), QString::number(simValue(2, 0)));
  EXPECT_EQ(value(383), QString::number(simValue(2, 127)));
  EXPECT_EQ(value(0), QStringLiteral("0"));  // the other segments untouched
  // One segment takes three frames, so the four together take twelve below.
  EXPECT_EQ(frames().size(), 3);
  EXPECT_TRUE(frames().at(0).contains(" 11 15 15 00 02 B0 00"));

  dongle.clearLog();
  dialog->btnGetInfoAll->click();
  EXPECT_TRUE(ui.messages().isEmpty()) << qPrintable(ui.texts().join(u'|'));
  EXPECT_EQ(frames().size(), 12);
  // Grid byte 300, for instance, is bank 2, register 44, with the value 90 + 44 = 134.
  for (int byte = 0; byte < 512; ++byte)
    ASSERT_EQ(value(byte), QString::number(simValue(byte / 128, byte % 128))) << byte;
  // One read for segment C and four for the full run.
  EXPECT_EQ(targetReads, 5);  // the tab is read at every segment operation
  EXPECT_TRUE(dialog->btnGetInfoA->isEnabled());
}

TEST_F(InfoSegmentDialog, SetOneSegmentAfterItsQuestion) {
  // The new values fall from 200 to 73 while the device's own rise from 60 to 187, so a write in
  // the wrong order would show.
  for (int i = 0; i < 128; ++i) setGrid(128 + i, 200 - i);
  ui.answer(mrNo);
  dialog->btnSetInfoB->click();
  EXPECT_EQ(ui.texts(), QStringList{"Do you want to write info segment B?"});
  EXPECT_TRUE(dongle.commandTexts().isEmpty());  // No sends nothing

  ui.clear();
  ui.answer(mrYes);
  dialog->btnSetInfoB->click();
  // The question comes again on the second press; the earlier No is not remembered.
  EXPECT_EQ(ui.texts(), QStringList{"Do you want to write info segment B?"});
  EXPECT_EQ(frames().size(), 3);
  for (int i = 0; i < 128; ++i) ASSERT_EQ(deviceByte(1, i), 200 - i) << i;
  // The neighbouring segment must keep its contents when B is written.
  EXPECT_EQ(deviceByte(0, 0), simValue(0, 0));
}

TEST_F(InfoSegmentDialog, SetInfoAllStopsAtTheFirstFailedSegment) {
  ui.answer(mrNo);
  dialog->btnSetInfoAll->click();
  EXPECT_EQ(ui.texts(), QStringList{"Do you want to write all info segments?"});
  EXPECT_TRUE(dongle.commandTexts().isEmpty());

  ui.clear();
  // The first write of segment B gets error answers at all three attempts.
  dongle.scriptReply("SEND 00 06 06 12 34 56 20 38 11 15 15 00 03 70 00",
                     SimDongle::error("NO ANSWER"), 3);
  // One Yes covers the whole run, as the count of two boxes below confirms.
  ui.answer(mrYes);
  dialog->btnSetInfoAll->click();
  ASSERT_EQ(ui.messages().size(), 2);  // the one question and one error box
  EXPECT_EQ(ui.messages().at(1).text,
            QStringLiteral("Operation failed or terminated by user!\n\nNO ANSWER"));
  // The device held 35 here before, so a zero proves that segment A was really written.
  EXPECT_EQ(deviceByte(0, 5), 0);               // A written (the grid's zeros)
  EXPECT_EQ(deviceByte(2, 5), simValue(2, 5));  // C and D untouched
  EXPECT_EQ(deviceByte(3, 5), simValue(3, 5));
  // A failure in B must end the run before a write addressed to segment C goes out.
  for (const QByteArray& f : frames()) EXPECT_FALSE(f.contains(" 00 03 B0 ")) << f.constData();
  EXPECT_TRUE(dialog->btnSetInfoAll->isEnabled());
}

TEST_F(InfoSegmentDialog, ACellThatIsNoNumberStopsItsSegment) {
  QStringList lines = dialog->model()->lines();
  // Set through the model, since the cell editor would refuse this text. Byte 130 is register 2 of
  // segment B.
  lines[130] = QStringLiteral("130=abc");
  dialog->model()->setLines(lines);
  ui.answer(mrYes);
  dialog->btnSetInfoAll->click();
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages().at(1).text, QStringLiteral("Incorrect value!\n\nByte 130"));
  // Segment A has gone out by then; B's cells are checked before a frame of B is sent, so the
  // device keeps its old 62 there.
  EXPECT_EQ(frames().size(), 3);  // segment A only
  EXPECT_EQ(deviceByte(1, 2), simValue(1, 2));
}

TEST_F(InfoSegmentDialog, TimeoutAndErrorAnswerShowTheFailure) {
  dongle.scriptReply("SEND 00 06 06 12 34 56 20 08 11 15 15 00 02 70 30",
                     SimDongle::error("CRC"), 3);
  // The scripted error covers three attempts, so the retries are used up and the dongle's own text
  // reaches the box.
  dialog->btnGetInfoAll->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed or terminated by user!\n\nCRC"});
  EXPECT_EQ(value(0), QString::number(simValue(0, 0)));  // A was read
  EXPECT_EQ(value(128), QStringLiteral("0"));            // B taken whole or not at all
  for (const QByteArray& f : frames())  // C and D not asked
    EXPECT_FALSE(f.contains(" 02 B0 ") || f.contains(" 02 F0 ")) << f.constData();

  ui.clear();
  gCmdTimeout = 300;
  // With no answer at all the box names the timeout, where an error answer gives the dongle's
  // text.
  dongle.setSilent(true);
  dialog->btnIsRestart->click();
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed or terminated by user!\n\nTimeout COM"});
}

TEST_F(InfoSegmentDialog, RestartSendsTheTabsDevice) {
  target.deviceType = 8;  // the remote indicator below 160: radio address + 160
  target.address = 5;
  dialog->btnIsRestart->click();
  // Address 5 goes out as 5 + 160 = 165, or A5, followed by the device type 08; the identity and
  // channel come from the target.
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{".", ".", "NODE-WCFG-RESTART 12 34 56 06 01 A5 08"}));
  EXPECT_FALSE(ui.messages().isEmpty());  // no such device behind the sim: a failure box
}

TEST_F(InfoSegmentDialog, RadioButtonsAreOffWhileARunWaits) {
  QList<bool> enabled;
  // Starts as true so that the test fails if the timer callback does not run.
  bool closed = true;
  dialog->show();
  // The delay keeps the read waiting for its first reply when the 10 ms timer fires.
  dongle.setReplyDelayMs(50);
  ProgramTimer::singleShot(10, dialog.get(), [&] {
    enabled << dialog->btnGetInfoA->isEnabled() << dialog->btnSetInfoAll->isEnabled()
            << dialog->btnIsRestart->isEnabled();
    dialog->close();
    // Escape reaches reject() without passing through close(), so both ways out need the refusal.
    dialog->reject();  // Escape
    closed = !dialog->isVisible();
  });
  // Returns after the run is over; the timer callback has run inside it by then.
  dialog->btnGetInfoD->click();
  EXPECT_EQ(enabled, (QList<bool>{false, false, false}));
  EXPECT_FALSE(closed);  // refuses to close meanwhile
  EXPECT_TRUE(dialog->btnGetInfoD->isEnabled());
  // The refused attempts to close must not disturb the read, which still fills segment D from 120
  // upwards.
  EXPECT_EQ(value(384), QString::number(simValue(3, 0)));
}

TEST_F(InfoSegmentDialog, NoRunWhileAnotherOperationHoldsTheLink) {
  // Marks the link as taken by another operation. The flag is global, so it is put back right
  // after the clicks.
  gCapturing = true;
  dialog->btnGetInfoAll->click();
  dialog->btnIsRestart->click();
  gCapturing = false;
  // One warning for each of the two presses, and nothing sent.
  EXPECT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages().at(0).kind, 1);  // a warning
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
}

TEST_F(InfoSegmentDialog, CellEditorChecksWhatIsTyped) {
  // Hexadecimal is stored as decimal with or without the 0x, while 007 stays as typed.
  // Out-of-range or unreadable text leaves the earlier 4 in place.
  const struct {
    const char* typed;
    const char* stored;
    bool refused;
  } cases[] = {{"0x1F", "31", false}, {"1F", "31", false}, {"007", "007", false},
               {"256", "4", true},    {"-1", "4", true},   {"xyz", "4", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.clear();
    // Every case starts from 4, so a refused entry can be told from a stored one.
    setGrid(10, 4);
    EXPECT_EQ(dialog->vleE2PGetEditText(10), QStringLiteral("4"));
    EXPECT_EQ(dialog->vleE2PValidate(10, QString::fromLatin1(c.typed)), !c.refused);
    EXPECT_EQ(value(10), QString::fromLatin1(c.stored));
    EXPECT_EQ(ui.texts(), c.refused ? QStringList{"Incorrect value!"} : QStringList());
  }

  // The same through the grid's in-place editor.
  dialog->show();
  const QModelIndex cell = dialog->model()->index(10, 1);
  dialog->vleE2P->setCurrentIndex(cell);
  dialog->vleE2P->edit(cell);
  auto* editor = dialog->vleE2P->findChild<QLineEdit*>(QStringLiteral("edtValue"));
  // Stops here if the editor did not open, since the next lines use the pointer.
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("4"));
  editor->setText(QStringLiteral("0xfe"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(editor, &enter);
  // Qt's item delegates commit on Return through a queued call, so the value reaches the model
  // once events are processed.
  QApplication::processEvents();
  EXPECT_EQ(value(10), QStringLiteral("254"));
  // The displayed text adds further columns such as the hexadecimal FE, while valueText gives the
  // bare number.
  EXPECT_TRUE(dialog->model()->data(cell, Qt::DisplayRole).toString().startsWith("254| FE|"));
}

TEST_F(InfoSegmentDialog, ClearExportAndImport) {
  setGrid(3, 99);
  dialog->btnClearClick();
  EXPECT_EQ(dialog->model()->lines(), InfoSegment::ClearedLines());

  const QString path = env.userDir() + QStringLiteral("device.IS");
  // The last cell is marked so that the export can be checked through to its end.
  setGrid(511, 7);
  ui.answerFile(path);
  // The time is passed in, which makes the suggested name predictable: 14:25:30 on 31 January 2024
  // becomes 20240131_142530.
  dialog->ExportInfo(QDateTime(QDate(2024, 1, 31), QTime(14, 25, 30)));
  ASSERT_EQ(ui.fileRequests().size(), 1);
  const FileDialogRequest& save = ui.fileRequests().at(0);
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.title, QStringLiteral("Save info segment file"));
  EXPECT_EQ(save.filter, QStringLiteral("IS files (*.IS)|*.IS"));
  EXPECT_EQ(save.defaultExtension, QStringLiteral("IS"));
  EXPECT_EQ(save.fileName, QStringLiteral("Unknown20240131_142530.IS"));
  EXPECT_EQ(save.folder, gProjectDir);  // no project open
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("0=0\r\n1=0\r\n"));
  EXPECT_TRUE(bytes.endsWith("\r\n511=7\r\n"));

  // Import: a refused file leaves the grid; a good one replaces it.
  dialog->btnClearClick();
  // A marker in byte 1: it must survive the refused file and be replaced by 0 from the good one.
  setGrid(1, 1);
  // One line where the export writes 512 is not accepted, and its value for byte 0 must not be
  // taken over in part.
  const QString bad = env.writeFile(env.userDir(), QStringLiteral("bad.IS"), "0=1\r\n");
  ui.answerFile(bad);
  dialog->btnImport->click();
  EXPECT_EQ(ui.texts(), QStringList{"Error reading file"});
  EXPECT_EQ(value(1), QStringLiteral("1"));
  ui.answerFile(path);
  dialog->btnImport->click();
  EXPECT_EQ(value(511), QStringLiteral("7"));
  EXPECT_EQ(value(1), QStringLiteral("0"));
  EXPECT_EQ(ui.fileRequests().at(1).title, QStringLiteral("Load info segment file"));
  EXPECT_TRUE(ui.fileRequests().at(1).fileName.isEmpty());

  // Cancelled dialogs do nothing.
  ui.clear();
  // No file answer is queued, so both dialogs come back as cancelled.
  dialog->btnExportInfo->click();
  dialog->btnImport->click();
  EXPECT_EQ(value(511), QStringLiteral("7"));
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(InfoSegmentDialog, ClosingHidesAndKeepsTheGrid) {
  dialog->show();
  setGrid(200, 42);
  // close() returns false because the dialog does not accept the close event, yet the window is
  // hidden.
  EXPECT_FALSE(dialog->close());
  EXPECT_FALSE(dialog->isVisible());
  dialog->show();
  EXPECT_EQ(value(200), QStringLiteral("42"));
  // The other way out must keep the grid too, hence the second check of byte 200.
  dialog->reject();  // Escape
  EXPECT_FALSE(dialog->isVisible());
  dialog->show();
  EXPECT_EQ(value(200), QStringLiteral("42"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Info Segment"));
}
