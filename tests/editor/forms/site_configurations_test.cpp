/*
 * Drives the configuration grid of the site window and the editor behind its Add, Edit and Lock
 * buttons, then checks the stored values through grid cells, labels and table counts. As the
 * editor runs inside the click that opens it, its handler and the answers to its questions are
 * queued beforehand. The globals cfgVDSVER and cfgUSRLVL choose the editor's layout and what it
 * lets the user change, so they are set before the click. Rows written directly to the project
 * become visible to the window after ReloadProject. A second fixture starts the window with the
 * VdS tool switched on and checks where its button stands.
 */
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "design/DesignGlobals.h"
#include "editor/forms/dlgEditAreaU.h"
#include "editor/forms/dlgEditCfgU.h"
#include "platform/Clock.h"
#include "support/SiteWindow.h"
#include "support/PackedChannels.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDevices.h"
#include "design/frmHelperLinks.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"
#include "project/frmHelperSurveys.h"

namespace {

class SiteConfigurations : public SiteWindow {
 protected:
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
    // The area is written without the dialog; the reload then brings it into the grid, and
    // clearing the messages gives the test an empty list.
    AddArea({}, {}, QStringLiteral("Hall"), {});
    w().ReloadProject(false);
    m_ui.clear();
  }

  int areaId() const { return m_window->sgAreas->cell(0, m_window->sgAreas->row()).toInt(); }
  // Reads the selected row. Columns used here: 0 main channel, 1 backup channels, 3 and 5 sync
  // words, 7 details, 8 id, 9 locked flag, 11 name.
  QString cell(int col) const { return m_window->sgCfgs->cell(col, m_window->sgCfgs->row()); }

  // A new configuration through the editor, named and accepted as it opens.
  void addConfiguration(const QString& name) {
    m_dialogs.then<TdlgEditCfg>([name](TdlgEditCfg& d) {
      d.edtName->setText(name);
      d.btnOk->click();
    });
    w().btnAddCfg->click();
  }
  // Another area whose one configuration is locked on the given channels.
  void lockedConfigurationElsewhere(int channel, int backup) {
    AddArea({}, {}, QStringLiteral("Annex"), {});
    // The area just added has the highest id.
    const int other = int(value("SELECT MAX(id) FROM areas"));
    AddConfiguration(other, channel, backup, 160, 0, 0, 0, {}, QStringLiteral("Old"));
    // Changes the table behind the window's back, so the caller has to reload the project
    // afterwards.
    exec("UPDATE configurations SET signed = 1 WHERE name = ?", {dbText(QStringLiteral("Old"))});
  }
};

TEST_F(SiteConfigurations, NewConfigurationOpensWithTheTypicalPairAndStoresTheDefaults) {
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    EXPECT_EQ(d.windowTitle(), "Create a new configuration");
    EXPECT_FALSE(d.vdsLayout());
    EXPECT_EQ(d.cboChannel->currentText(), "16");
    EXPECT_EQ(d.cboBkChannel->currentText(), "9");
    // The text field follows the backup list even while it is hidden.
    EXPECT_EQ(d.edtbk->text(), "9");
    EXPECT_TRUE(d.edtbk->isHidden());  // user level 0
    EXPECT_TRUE(d.Panel1->isHidden());
    EXPECT_FALSE(d.cboSync1->isEnabled());  // the sync word is covered at user level 0
    EXPECT_TRUE(d.edts1->isVisible());
    EXPECT_EQ(d.edts1->text(), "");
    EXPECT_FALSE(d.pnlnotvdsdef->isHidden());
    EXPECT_TRUE(d.pnlvdsdef->isHidden());
    d.edtName->setText(QStringLiteral(" Ground floor "));
    d.memDetails->setPlainText(QStringLiteral("first draft"));
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  EXPECT_TRUE(m_ui.messages().isEmpty());
  // The blanks around the typed name are gone.
  EXPECT_EQ(cell(11), "Ground floor");
  EXPECT_EQ(cell(7), "first draft");
  EXPECT_EQ(cell(0), "16");
  EXPECT_EQ(cell(1), "9");
  // 2 * 64 + 32 = 160, the value other tests pass to AddConfiguration. The VdS test, with
  // superframe type 1, expects 64 + 32 = 96.
  EXPECT_EQ(cell(2), QString::number(2 * 64 + 32));
  // The sync word the editor showed as blank is stored as 0.
  EXPECT_EQ(cell(3), "0");
  EXPECT_EQ(w().edtcfgch->text(), "Channels: 16;9 - Sync word: / ");
  EXPECT_EQ(w().lblwhere->text(),
            "AREA: Hall   CONFIGURATION: Ground floor (Channels: 16;9 - Sync word: / )");
  EXPECT_TRUE(w().pcMain->pageVisible(w().tsConfiguration));
}

TEST_F(SiteConfigurations, VdsInstallationsStartOnFiveChannelsAndAdministratorsOnTheSyncWord) {
  // Both globals must be set before the click, as the editor is built from them when it opens.
  cfgVDSVER = true;
  cfgUSRLVL = 1;
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    EXPECT_TRUE(d.vdsLayout());
    EXPECT_EQ(d.lblch3->text(), "Channel #3");
    EXPECT_EQ(d.cboChannel->currentText(), "2");
    EXPECT_EQ(d.edtbk->text(), "3;4;5;6");
    EXPECT_FALSE(d.edtbk->isHidden());
    EXPECT_TRUE(d.cboSync1->isEnabled());
    EXPECT_EQ(d.cboSync1->currentText(), "11");
    EXPECT_EQ(d.cboSuperframeType->currentText(), "1");
    d.edtName->setText(QStringLiteral("VdS"));
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  EXPECT_EQ(cell(0), "2");
  // Several backup channels share one number in this column, whereas a single channel is stored as
  // itself.
  EXPECT_EQ(cell(1), QString::number(packedChannels({3, 4, 5, 6})));
  EXPECT_EQ(cell(2), QString::number(64 + 32));
  // The editor shows sync words in hexadecimal and the grid holds the number: "11" is 0x11, stored
  // as 17.
  EXPECT_EQ(cell(3), QString::number(0x11));
  EXPECT_EQ(cell(5), QString::number(0x33));
  EXPECT_TRUE(w().windowTitle().endsWith(" - ADMIN"));
}

TEST_F(SiteConfigurations, EditorRefusesBadInputAndKeepsWhatWasTyped) {
  cfgUSRLVL = 1;
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    // Name, channels and sync word are checked in that order and the first fault stops the OK, so
    // each correction brings up the next message.
    d.btnOk->click();
    d.edtName->setText(QStringLiteral("Main"));
    // One past the end: channels are counted up to 17. The empty text below is refused in the same
    // way.
    d.edtbk->setText(QStringLiteral("18"));
    d.btnOk->click();
    d.edtbk->setText(QStringLiteral(""));
    d.btnOk->click();
    // Index -1 leaves the list without a choice.
    d.cboSync2->setCurrentIndex(-1);
    d.btnOk->click();
    EXPECT_EQ(m_ui.texts(), QStringList({"Invalid name!", "Invalid channels value!",
                                         "Invalid channels value!", "Invalid Sync word!"}));
    EXPECT_TRUE(d.isVisible());
    d.btnCancel->click();
  });
  w().btnAddCfg->click();
  // Without configurations the grid keeps one blank row, so an empty id cell means nothing was
  // stored.
  EXPECT_TRUE(w().sgCfgs->cell(8, 1).isEmpty());
}

TEST_F(SiteConfigurations, LeavingAnInvalidBackupTextPutsTheEnteredTextBack) {
  cfgUSRLVL = 1;
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    // Entering the field remembers its text, here "9"; leaving it with invalid text restores that.
    // The handlers are called directly, so the test does not depend on keyboard focus.
    d.edtbkEnter();
    d.edtbk->setText(QStringLiteral("0"));
    d.edtbkExit(d.edtbk);
    EXPECT_EQ(m_ui.texts(), QStringList{"Invalid channels value!"});
    EXPECT_EQ(d.edtbk->text(), "9");
    // Five channels stay in the text although the lists show four.
    d.edtbk->setText(QStringLiteral("3;4;5;6;7"));
    d.edtbkExit(d.edtbk);
    d.edtName->setText(QStringLiteral("Five"));
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  // The fifth channel, 7, has no list of its own in the editor, so it can have come only from the
  // text.
  EXPECT_EQ(cell(1), QString::number(packedChannels({3, 4, 5, 6, 7})));
}

TEST_F(SiteConfigurations, EnergyScansOfTheAreaWarnAboutPoorChannels) {
  // The array index is the channel number, and the rating sits in the top two bits: 3 << 6 = 192
  // is good, 1 << 6 = 64 is poor.
  int rssi[18], quality[18];
  for (int c = 0; c < 18; ++c) {
    rssi[c] = 40;
    quality[c] = 3 << 6;  // good
  }
  quality[16] = 1 << 6;  // poor
  AddEnergyScan(areaId(), QStringLiteral("Door"), rssi, quality);
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    d.edtName->setText(QStringLiteral("Main"));
    // No returns to the open editor without storing, so the second OK asks the same question
    // again.
    m_ui.answer(mrNo);
    d.btnOk->click();
    EXPECT_TRUE(d.isVisible());
    m_ui.answer(mrYes);
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  const QString expected =
      "There are some RF energy scans in which the specified channel\r\n Channel: #1 [16]\r\n"
      "has marginal or unsuitable values.\r\n\r\nDo you want to continue?";
  // Backup channel 9 was rated good, so the text names channel #1 alone, once for each OK.
  EXPECT_EQ(m_ui.texts(), QStringList({expected, expected}));
  EXPECT_EQ(cell(11), "Main");
}

TEST_F(SiteConfigurations, ChannelsOfLockedConfigurationsElsewhereAndRepeatsAreWarned) {
  lockedConfigurationElsewhere(5, 9);
  w().ReloadProject(false);
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    d.edtName->setText(QStringLiteral("Main"));
    // The list starts at channel 1, so index 15 is channel 16.
    d.cboBkChannel->setCurrentIndex(15);  // 16, as the main channel
    // Called directly to carry the list's choice into the text field without relying on a signal.
    d.cboBkChannelChange();
    EXPECT_EQ(d.edtbk->text(), "16");
    m_ui.answer(mrYes);
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  // The locked configuration uses 5 and 9, so 16 twice brings the warning about repeats and no
  // other.
  EXPECT_EQ(m_ui.texts(),
            QStringList{"Channels should be different.\r\n\r\nDo you want to continue?"});
  m_ui.clear();
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    d.edtName->setText(QStringLiteral("Second"));
    d.BitBtn[2]->click();  // 12-5
    EXPECT_EQ(d.edtbk->text(), "5");
    m_ui.answer(mrYes);
    d.btnOk->click();
  });
  w().btnAddCfg->click();
  // Channel 5 is the locked configuration's main channel and this one's backup, so the comparison
  // goes across both roles. "#2" is its position in the configuration being edited.
  EXPECT_EQ(m_ui.texts(), QStringList{"The selected channel is already used in another area.\r\n "
                                      "Channel: #2 [5]\r\n\r\nDo you want to continue?"});
  EXPECT_EQ(cell(0), "12");
  EXPECT_EQ(cell(1), "5");
}

TEST_F(SiteConfigurations, AStoredPackedListOpensFiveChannelsAndRepeatsTheMainChannel) {
  // The grid lists the newest first: S, added last, is row 1 and P is row 2.
  AddConfiguration(areaId(), 16, packedChannels({9, 10}), 160, 1, 2, 3, {},
                              QStringLiteral("P"));
  AddConfiguration(areaId(), 16, 9, 160, 1, 2, 3, {}, QStringLiteral("S"));
  w().ReloadProject(false);
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    EXPECT_FALSE(d.vdsLayout());  // a single backup channel: the normal layout
    d.btnCancel->click();
  });
  w().btnCfgEdit->click();
  w().sgCfgs->setRow(2);
  cfgVDSVER = true;
  m_dialogs.then<TdlgEditCfg>([this](TdlgEditCfg& d) {
    EXPECT_EQ(d.windowTitle(), "Edit selected configuration");
    EXPECT_TRUE(d.vdsLayout());
    EXPECT_EQ(d.edtbk->text(), "9;10");
    EXPECT_EQ(d.cboch4->currentText(), "16");  // empty slots take the main channel
    d.cboch3->setCurrentIndex(2);  // 3
    d.cboBkChannelChange();
    // A change in any list rebuilds the text from all four: 10 gives way to 3, and the two empty
    // slots now stand as 16. That repeats the main channel, hence the warning on OK.
    EXPECT_EQ(d.edtbk->text(), "9;3;16;16");
    m_ui.answer(mrNo);
    d.btnOk->click();
    EXPECT_EQ(m_ui.texts(), QStringList{"Channels should be different.\r\n\r\nDo you want to continue?"});
    d.btnCancel->click();
  });
  w().btnCfgEdit->click();
  // Cancel leaves the stored list at 9;10, without the filled-up slots.
  EXPECT_EQ(cell(1), QString::number(packedChannels({9, 10})));
}

TEST_F(SiteConfigurations, ALockedConfigurationKeepsItsChannelsButNotItsName) {
  AddConfiguration(areaId(), 14, 7, 160, 0x21, 0x22, 0x23, {}, QStringLiteral("L"));
  exec("UPDATE configurations SET signed = 1");
  w().ReloadProject(false);
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    EXPECT_FALSE(d.cboChannel->isEnabled());
    EXPECT_FALSE(d.BitBtn[0]->isEnabled());
    // 0x21 appears as "21", the hexadecimal form.
    EXPECT_EQ(d.edts1->text(), "21");
    d.edtName->setText(QStringLiteral("Locked one"));
    d.btnOk->click();
  });
  w().btnCfgEdit->click();
  EXPECT_EQ(cell(11), "Locked one");
  EXPECT_EQ(cell(0), "14");
  // OK on a locked configuration must not disturb the sync word while it stores the new name.
  EXPECT_EQ(cell(3), QString::number(0x21));
  EXPECT_EQ(tagOf(w().btnCfgEdit), 1);
}

TEST_F(SiteConfigurations, LockingALockedConfigurationOnlyWarns) {
  AddConfiguration(areaId(), 14, 7, 160, 0, 0, 0, {}, QStringLiteral("L"));
  exec("UPDATE configurations SET signed = 1");
  w().ReloadProject(false);
  w().btnCfgStore->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"The configuration is already locked!"});
  // The warning comes before the editor would open, so no dialog was shown.
  EXPECT_EQ(m_dialogs.shown(), 0);
}

TEST_F(SiteConfigurations, CancellingTheLockEditorChangesNothing) {
  addConfiguration(QStringLiteral("Main"));
  const QString date = cell(6);
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    // Locking goes through the same editor, with another title and button caption.
    EXPECT_EQ(d.windowTitle(), "Lock configuration");
    EXPECT_EQ(d.btnOk->text(), "LOCK");
    d.edtName->setText(QStringLiteral("Changed"));
    d.btnCancel->click();
  });
  w().btnCfgStore->click();
  EXPECT_EQ(cell(11), "Main");
  EXPECT_EQ(cell(9), "0");
  EXPECT_EQ(tagOf(w().btnCfgEdit), 0);
}

TEST_F(SiteConfigurations, LockStoresTheEditorsValuesAndTheMeshOnlyForAValidMesh) {
  addConfiguration(QStringLiteral("Main"));
  const int cfg = cell(8).toInt();
  // The design of this configuration is loaded before a device is added to it.
  LoadDesign(cfg);
  AddDevice(cfg, 1, 300, 300);  // a detector without a link to the gateway
  w().ReloadProject(true);
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    d.edtName->setText(QStringLiteral("Main, checked"));
    d.btnOk->click();
  });
  // Locking has two steps: the editor's values are stored first, then the mesh is checked. A
  // failure in the second step does not undo the first.
  w().btnCfgStore->click();
  ASSERT_FALSE(m_ui.messages().isEmpty());
  EXPECT_TRUE(m_ui.texts().last().startsWith("Invalid configuration layout:")) << m_ui.texts().last().toStdString();
  EXPECT_EQ(cell(11), "Main, checked");  // the editor's values stay stored
  EXPECT_EQ(cell(9), "0");
  // A refused mesh must leave no saved nodes behind.
  EXPECT_EQ(value("SELECT COUNT(*) FROM cfg_nodes_saved WHERE id_cfg = ?", {cfg}), 0);
  EXPECT_TRUE(w().lblProgress->text().isEmpty());

  LoadDesign(cfg);
  // Links the gateway and the detector through their ids in gDevId, which is why the design is
  // loaded again just before. The mesh is now valid.
  InsertLink(cfg, gDevId[0], gDevId[1], kPrimaryLink, -1);
  w().ReloadProject(true);
  m_ui.clear();
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) { d.btnOk->click(); });
  w().btnCfgStore->click();
  EXPECT_TRUE(m_ui.messages().isEmpty()) << m_ui.texts().join(u'|').toStdString();
  // Locking updates the configuration in place, so references to its id still hold.
  EXPECT_EQ(cell(8).toInt(), cfg);  // the row is kept
  EXPECT_EQ(cell(9), "1");
  // The detector is the one saved node; the gateway is saved in a table of its own.
  EXPECT_EQ(value("SELECT COUNT(*) FROM cfg_nodes_saved WHERE id_cfg = ?", {cfg}), 1);
  EXPECT_EQ(value("SELECT COUNT(*) FROM cfg_gateway_saved WHERE id_cfg = ?", {cfg}), 1);
}

TEST_F(SiteConfigurations, CopyIsTheFirstRowAndDeleteAsks) {
  addConfiguration(QStringLiteral("Main"));
  m_ui.answer(mrYes);
  w().btnCfgBack->click();
  // Header, copy and original make three rows.
  EXPECT_EQ(w().sgCfgs->rowCount(), 3);
  EXPECT_EQ(w().sgCfgs->row(), 1);
  EXPECT_EQ(cell(11), "Copy (1) of Main");
  m_ui.answer(mrNo);
  w().btnCfgDel->click();
  EXPECT_EQ(w().sgCfgs->rowCount(), 3);
  m_ui.answer(mrYes);
  w().btnCfgDel->click();
  EXPECT_EQ(w().sgCfgs->rowCount(), 2);
  EXPECT_EQ(cell(11), "Main");
  m_ui.answer(mrYes);
  w().btnCfgDel->click();
  // After the last delete a blank row remains, so the id is empty, the configuration page
  // disappears and the label falls back to the area alone.
  EXPECT_TRUE(cell(8).isEmpty());
  EXPECT_FALSE(w().pcMain->pageVisible(w().tsConfiguration));
  EXPECT_EQ(w().lblwhere->text(), "AREA: Hall");
}

// The Name column takes the room the grid has: at the window's default size a
// copy's full name shows; where the column still cuts a name, the cell's hint
// shows it whole.
TEST_F(SiteConfigurations, TheNameColumnFillsTheGridAndCutNamesShowWholeAsHints) {
  addConfiguration(QStringLiteral("Configuration of site"));
  m_ui.answer(mrYes);
  w().btnCfgBack->click();
  const QString copy = QStringLiteral("Copy (1) of Configuration of site");
  ASSERT_EQ(cell(11), copy);
  w().show();
  // Lets the pending show and resize events run, so that the column widths measured below are
  // final.
  QCoreApplication::processEvents();
  StringGrid* grid = w().sgCfgs;
  // cellRect and cellHint count the columns as displayed, where the name is number 5; cell()
  // counts the stored ones, where it is 11.
  constexpr int kNameColumn = 5;
  const QRect name = grid->cellRect(kNameColumn, 1);
  EXPECT_LE(name.right(), grid->viewport()->width());
  // Together with the line above this allows a gap of at most two pixels: in a viewport 800 wide
  // the edge must lie between 798 and 800.
  EXPECT_GE(name.right(), grid->viewport()->width() - 2);  // no room left unused
  EXPECT_EQ(grid->cellHint(kNameColumn, 1), QString());    // shown whole, no hint needed

  const QString longer = copy + QStringLiteral(", east wing, second floor");
  addConfiguration(longer);
  ASSERT_EQ(cell(11), longer);
  // The newest configuration is row 1, so this is the longer name and no longer the copy.
  EXPECT_EQ(grid->cellHint(kNameColumn, 1), longer);
  // The hint is what the pointer shows over the cell.
  const QPoint over = grid->cellRect(kNameColumn, 1).center();
  // A tooltip event sent to the viewport stands in for a resting pointer; it needs the cell's
  // centre in both local and global coordinates.
  QHelpEvent help(QEvent::ToolTip, over, grid->viewport()->mapToGlobal(over));
  QCoreApplication::sendEvent(grid->viewport(), &help);
  EXPECT_EQ(QToolTip::text(), longer);
  EXPECT_EQ(grid->cellHint(0, 1), QString());  // a number the cell holds whole
}

}  // namespace

namespace {

// The window of an installation that shows the VdS tool (setting VDSTOO).
class SiteVdsTool : public SiteWindow {
 protected:
  // Does not call SiteWindow::SetUp, since the setting has to be in place when the window starts.
  void SetUp() override {
    m_env.prepareWindowStart("V2VDSTOOV=1\n");
    // A fatal failure in SetUp keeps GoogleTest from running the test body.
    ASSERT_TRUE(m_env.copyProjectTemplate());
    startWithNewProject();
    AddArea({}, {}, QStringLiteral("Hall"), {});
    // Area id 1 is the first area of the new project, added just above.
    AddConfiguration(1, 5, 6, 32, 0x11, 0x22, 0x33, {}, QStringLiteral("Main"));
    w().ReloadProject(false);
    w().pcMain->setActivePage(w().tsSiteInfo);
    // The page is active and the window shown, because isVisible and the geometry checks need a
    // laid-out window.
    w().show();
    QCoreApplication::processEvents();
    m_ui.clear();
  }
};

TEST_F(SiteVdsTool, TheToolsButtonStandsOnTheConfigurationsPanel) {
  QPushButton* button = w().btnVDS;
  EXPECT_EQ(button->text(), " VDS TOOL");
  EXPECT_TRUE(w().shcfgs->isAncestorOf(button));
  EXPECT_TRUE(button->isVisible());
  // Within the panel, clear of the grid and of the Add button.
  const QRect shown(button->mapTo(w().shcfgs, QPoint(0, 0)), button->size());
  EXPECT_TRUE(w().shcfgs->rect().contains(shown));
  const QRect grid(w().sgCfgs->mapTo(w().shcfgs, QPoint(0, 0)), w().sgCfgs->size());
  const QRect add(w().btnAddCfg->mapTo(w().shcfgs, QPoint(0, 0)), w().btnAddCfg->size());
  EXPECT_FALSE(shown.intersects(grid));
  EXPECT_FALSE(shown.intersects(add));
  // The caption must fit the button's width in its own font, or it would be cut.
  EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
  // A screenshot is saved when QV_SHOT_DIR names a folder; the result of the test does not depend
  // on it.
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) w().grab().save(QString::fromLocal8Bit(shots) + "/site_vds_tool.png");
  // Pressed, it is the tool: without a dongle it says so.
  button->click();
  EXPECT_EQ(m_ui.texts(), QStringList{"Dongle is not connected"});
}

}  // namespace
