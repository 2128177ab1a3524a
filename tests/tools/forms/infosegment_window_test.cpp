// The info-segment editor inside the program: made at start-up for user
// level 1, shown by the DEVICE DIRECT COMMAND tab only with a dongle, and
// working on the device the tab names at each press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>

#include "app/AppGlobals.h"
#include "sim/SimLink.h"
#include "support/MainWindowStart.h"
#include "tools/InfoSegmentModel.h"
#include "tools/ToolsGlobals.h"
#include "tools/forms/dlgInfoSegmentU.h"

using sim::SimDevice;

namespace {

// A started main window (user level as given) on the program's link to the
// simulated dongle.
class InfoSegmentWindow : public SimLinkTest {
 protected:
  void start(bool admin) {
    env.writeProgramIni(admin ? "V2USRLVLU=24680\n" : "");
    env.copyPhaseTables();
    env.helper();
    startMainWindow(window, [](TfrmMain& w) { w.connectDongle = [] { return true; }; });
    gDongle = &link;  // the start-up made the program's own link
    cfgCOMSTX = 0;    // no pause between the bytes of a line
  }
  void TearDown() override {
    deleteSplash(window);
    window.reset();
    frmMain = nullptr;
    SimLinkTest::TearDown();
  }
  void setTab(const char* s1, const char* channel, const char* address, int type) {
    TfrmMain& w = *window;
    w.cboOtherDcSync1->setCurrentText(QLatin1String(s1));
    w.cboOtherDcSync2->setCurrentText(QStringLiteral("22"));
    w.cboOtherDcSync3->setCurrentText(QStringLiteral("33"));
    w.cboOtherDcChannel->setCurrentText(QLatin1String(channel));
    w.cboOtherDcLoopAdd->setCurrentText(QLatin1String(address));
    w.cboOtherDcVtype->setCurrentIndex(type);
  }

  std::unique_ptr<TfrmMain> window;
};

}  // namespace

TEST_F(InfoSegmentWindow, NotMadeAtStartupForUserLevelZero) {
  start(false);
  EXPECT_EQ(dlgInfoSegment, nullptr);
}

TEST_F(InfoSegmentWindow, MadeAtStartupForUserLevelOne) {
  start(true);
  ASSERT_NE(dlgInfoSegment, nullptr);
  EXPECT_EQ(dlgInfoSegment->parent(), window.get());
  EXPECT_FALSE(dlgInfoSegment->isVisible());
  deleteSplash(window);
  window.reset();  // the owner frees it
  EXPECT_EQ(dlgInfoSegment, nullptr);
}

TEST_F(InfoSegmentWindow, MadeAtStartupItIsCompleteWhenFirstShown) {
  start(true);
  ASSERT_NE(dlgInfoSegment, nullptr);
  TdlgInfoSegment* made = dlgInfoSegment;
  gComPort = kCom;
  window->btnOtherDcInfoSegment->click();
  ASSERT_EQ(dlgInfoSegment, made);
  ASSERT_NE(made->btnClear, nullptr);
  EXPECT_TRUE(made->isVisible());
  EXPECT_TRUE(made->btnClear->isVisible());
  // The same window as one made on demand: its controls, captions and size.
  TdlgInfoSegment direct;
  EXPECT_EQ(made->findChildren<QWidget*>().size(), direct.findChildren<QWidget*>().size());
  EXPECT_EQ(made->btnGetInfoAll->text(), direct.btnGetInfoAll->text());
  EXPECT_EQ(made->size(), direct.size());
  // Its buttons work.
  ASSERT_TRUE(made->model()->setData(made->model()->index(0, 1), QStringLiteral("5"), Qt::EditRole));
  EXPECT_EQ(made->model()->valueText(0), QStringLiteral("5"));
  made->btnClear->click();
  EXPECT_EQ(made->model()->valueText(0), QStringLiteral("0"));
  made->hide();
}

TEST_F(InfoSegmentWindow, TheTabsButtonsShowItOnlyWithADongle) {
  start(false);
  gComPort = -1;
  window->btnOtherDcInfoSegment->click();
  EXPECT_EQ(ui.texts(), QStringList{"Dongle is not connected"});
  EXPECT_EQ(dlgInfoSegment, nullptr);

  gComPort = kCom;
  window->btnOtherDcInfoSegment->click();  // made on demand
  ASSERT_NE(dlgInfoSegment, nullptr);
  TdlgInfoSegment* first = dlgInfoSegment;
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isModal());
  first->close();
  EXPECT_FALSE(first->isVisible());
  window->btnOtherDcInfoSegment2->click();  // the console menu's entry
  EXPECT_EQ(dlgInfoSegment, first);          // one editor for the whole run
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(ui.texts().size(), 1);
}

TEST_F(InfoSegmentWindow, ReadsTheTabAfreshAtEachPress) {
  start(true);
  gComPort = kCom;
  SimDevice sensor;
  sensor.type = 1;
  sensor.address = 12;
  sensor.channel = 5;
  sensor.sync[0] = 0x1F;
  sensor.sync[1] = 0x22;
  sensor.sync[2] = 0x33;
  sensor.banks[0][0] = 11;
  SimDevice fresh;  // un-commissioned, on the default sync word
  fresh.type = 1;
  fresh.address = 3;
  fresh.banks[0][0] = 22;
  dongle.withNetwork([&](sim::SimNetwork& net) {
    net.add(sensor);
    net.add(fresh);
  });
  window->btnOtherDcInfoSegment->click();
  ASSERT_NE(dlgInfoSegment, nullptr);
  TdlgInfoSegment& editor = *dlgInfoSegment;

  setTab("1F", "5", "12", 1);
  editor.btnGetInfoA->click();
  EXPECT_TRUE(ui.texts().isEmpty()) << qPrintable(ui.texts().join(u'|'));
  EXPECT_EQ(editor.model()->valueText(0), QStringLiteral("11"));

  // The tab changed while the window stays open: channel 0 takes the
  // default sync word whatever the tab's bytes are.
  setTab("AA", "0", "3", 1);
  editor.btnGetInfoA->click();
  EXPECT_TRUE(ui.texts().isEmpty()) << qPrintable(ui.texts().join(u'|'));
  EXPECT_EQ(editor.model()->valueText(0), QStringLiteral("22"));

  dongle.clearLog();
  setTab("AA", "0", "3", 2);  // the remote indicator: radio address 3 + 160
  window->cboOtherDcVtype->addItem(QStringLiteral("R. Indicator"));
  window->cboOtherDcVtype->setCurrentIndex(2);
  editor.btnIsRestart->click();
  EXPECT_EQ(dongle.commandTexts().last(), QByteArray("NODE-WCFG-RESTART AA 22 33 00 01 A3 08"));

  ui.clear();
  window->cboOtherDcChannel->setCurrentText(QStringLiteral("x"));
  dongle.clearLog();
  editor.btnGetInfoB->click();
  ASSERT_EQ(ui.texts().size(), 1);  // the tab's reader names the box
  EXPECT_TRUE(ui.texts().at(0).startsWith("Invalid value!")) << qPrintable(ui.texts().at(0));
  EXPECT_TRUE(dongle.commandTexts().isEmpty());
}

TEST_F(InfoSegmentWindow, RowsLineUpInTheFixedWidthFont) {
  QFile::copy(shippedRes(QStringLiteral("info_segment.txt")),
              env.resDir() + QStringLiteral("info_segment.txt"));
  start(true);
  gComPort = kCom;
  ShowInfoSegmentEditor();
  TdlgInfoSegment& editor = *dlgInfoSegment;
  // The descriptions come from the res folder.
  EXPECT_TRUE(editor.model()->index(130, 0).data().toString().startsWith("Network sync word"));
  for (int byte = 128; byte < 136; ++byte) editor.vleE2PValidate(byte, QString::number(byte * 3 % 256));
  const QFontInfo info(editor.vleE2P->font());
  EXPECT_TRUE(info.fixedPitch()) << qPrintable(info.family());
  const QFontMetrics metrics(editor.vleE2P->font());
  // Every row's offset column starts at the same place.
  const QModelIndex a = editor.model()->index(130, 0);
  const QModelIndex b = editor.model()->index(7, 0);
  const QString ta = a.data().toString();
  const QString tb = b.data().toString();
  EXPECT_EQ(metrics.horizontalAdvance(ta.left(ta.indexOf(u'|'))),
            metrics.horizontalAdvance(tb.left(tb.indexOf(u'|'))));
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    editor.resize(1000, 640);
    editor.vleE2P->scrollTo(editor.model()->index(118, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    editor.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/info_segment.png"));
  }
}
