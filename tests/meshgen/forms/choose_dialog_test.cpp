// "Mesh management", the options dialog of the mesh tool: what it shows of
// the options, what it accepts and returns, its quick-search key, its two
// sizes, and "STORE IN REPORT" into the configuration's notes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "MeshWindowSupport.h"
#include "app/forms/ModalRunner.h"
#include "editor/forms/dlgEditCfgU.h"
#include "meshgen/MeshOptions.h"
#include "support/DialogLayout.h"
#include "project/frmHelperConfigurations.h"

namespace {

struct Returned {
  int optimisation = -1, maxPrimary = -1, maxSecondary = -1, environment = -1, coefficient = -1,
      correction = -99;
  bool maintain = false, withoutRepeaters = false, allowChain = false, tryLower = false,
       quick = false, advanced = false, autoWalls = false;
  QString locations;
};

Returned returned(const TdlgChoose& d) {
  Returned r;
  d.GetOptions(&r.optimisation, &r.maxPrimary, &r.maxSecondary, &r.maintain, &r.environment,
               &r.coefficient, &r.withoutRepeaters, &r.allowChain, &r.tryLower, &r.correction,
               &r.quick, &r.locations, &r.advanced, &r.autoWalls);
  return r;
}

// The dialog filled as the tool fills it, with these changes.
struct Filling {
  static void fill(TdlgChoose& d, int maxPrimary = 130, int coefficient = 20, int correction = 0,
            bool autoWalls = false, bool advanced = false, int environment = 0) {
    d.SetOptions(1, true, maxPrimary, 120, true, environment, coefficient, false, correction, true,
                 QStringLiteral("hall"), advanced, autoWalls);
  }
  static void typeOnQuickSearch(TdlgChoose& d, const QString& key) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(d.cbofastp, &press);
  }
};

// The dialog alone, over the service module and scripted message boxes.
class ChooseDialog : public ::testing::Test, protected Filling {
 protected:
  void SetUp() override { m_env.helper(); }
  ScriptedUi& ui() { return m_ui; }
  QWidget* owner() { return nullptr; }

  TestEnv m_env{true};
  ScriptedUi m_ui;
  DialogScript m_dialogs;
};

// The dialog from the main window with a project open.
class ChooseDialogOnWindow : public MeshWindowTest, protected Filling {};

TEST_F(ChooseDialog, ShowsTheOptionsAndReturnsThemForOkAndGenerate) {
  TdlgChoose d(owner());
  fill(d, 130, 20, -6, true, true, 99);
  EXPECT_TRUE(d.rbReliability->isChecked());
  EXPECT_FALSE(d.chkMaintain->isChecked());  // always shown unchecked
  EXPECT_TRUE(d.chkBadAttSolution->isChecked());
  EXPECT_FALSE(d.chkRepeater->isChecked());
  EXPECT_EQ(d.cbobonus->currentText(), "-6");
  EXPECT_TRUE(d.chkautobonus->isChecked());
  EXPECT_EQ(d.cboType->currentIndex(), d.cboType->count() - 1);  // "Custom"
  EXPECT_TRUE(d.edtAtt->isEnabled());
  EXPECT_FALSE(d.Panel6->isVisibleTo(&d));

  d.chkMaintain->setChecked(true);
  d.cbobonus->setCurrentText(QStringLiteral("+5"));
  d.btnOk->click();
  EXPECT_EQ(d.ResultState, 1);
  const Returned r = returned(d);
  EXPECT_EQ(r.optimisation, 1);
  EXPECT_EQ(r.maxPrimary, 130);
  EXPECT_EQ(r.maxSecondary, 120);
  EXPECT_TRUE(r.maintain);
  EXPECT_EQ(r.environment, 10);  // the "Custom" item's index
  EXPECT_EQ(r.correction, 5);
  EXPECT_FALSE(r.autoWalls);  // a positive correction switched it off
  EXPECT_TRUE(r.quick);
  EXPECT_EQ(r.locations, "hall");
  EXPECT_TRUE(r.advanced);

  TdlgChoose generate(owner());
  fill(generate);
  generate.btnGenerate1->click();
  EXPECT_EQ(generate.ResultState, TdlgChoose::kGenerate);
  TdlgChoose cancel(owner());
  fill(cancel);
  EXPECT_EQ(RunModal(cancel), mrCancel);  // closed as the title bar's button does
  EXPECT_EQ(cancel.ResultState, 2);
}

TEST_F(ChooseDialog, LengthsAndCoefficientAreValidated) {
  TdlgChoose d(owner());
  fill(d, 5, 12);
  EXPECT_EQ(d.edtAtt->text(), "18");  // raised to the lowest coefficient
  d.btnOk->click();
  d.btnGenerate1->click();
  EXPECT_EQ(ui().texts(), (QStringList{"Invalid distance!", "Invalid distance!"}));
  EXPECT_EQ(d.ResultState, 2);

  ui().clear();
  d.edtMaxDistanceP->setText(QStringLiteral(" 400 "));
  d.edtAtt->setText(QStringLiteral("100"));
  d.btnOk->click();
  EXPECT_EQ(ui().texts(), QStringList{"Invalid attenuation value!"});
  EXPECT_EQ(d.edtMaxDistanceP->text(), "400");

  d.edtAtt->setText(QStringLiteral("18"));
  d.btnGenerate1->click();
  EXPECT_EQ(d.ResultState, TdlgChoose::kGenerate);
  EXPECT_EQ(returned(d).coefficient, 18);
}

TEST_F(ChooseDialog, AutoStaysOnlyWithANegativeCorrection) {
  TdlgChoose d(owner());
  fill(d, 130, 20, 10, true);
  EXPECT_FALSE(d.chkautobonus->isChecked());
  fill(d, 130, 20, -6, true);
  EXPECT_TRUE(d.chkautobonus->isChecked());
  d.cbobonus->setCurrentText(QStringLiteral("0"));
  EXPECT_FALSE(d.chkautobonus->isChecked());
  d.chkautobonus->click();
  EXPECT_FALSE(d.chkautobonus->isChecked());
  d.cbobonus->setCurrentText(QStringLiteral("-1"));
  d.chkautobonus->click();
  EXPECT_TRUE(d.chkautobonus->isChecked());
  EXPECT_EQ(d.cbobonus->count(), 81);
  fill(d, 130, 20, -40);
  EXPECT_EQ(d.cbobonus->currentIndex(), 0);
}

TEST_F(ChooseDialog, TheEKeyOnQuickSearchExtendsTheSearch) {
  cfgMAX2SLP = 96;
  TdlgChoose d(owner());
  fill(d);
  typeOnQuickSearch(d, QStringLiteral("E"));
  typeOnQuickSearch(d, QStringLiteral("x"));
  EXPECT_TRUE(ui().texts().isEmpty());
  for (int i = 0; i < 6; ++i) typeOnQuickSearch(d, QStringLiteral("e"));
  EXPECT_EQ(ui().texts(),
            (QStringList{"Search extended! 192", "Search extended! 384", "Search extended! 768",
                         "Search extended! 1536", "Search extended! 2048", "Search extended! 2048"}));
  EXPECT_EQ(cfgSATTFM, 45);
  EXPECT_TRUE(d.cbofastp->isChecked());  // the key does not toggle the box
}

TEST_F(ChooseDialog, EnlargeButtonShowsAndHidesTheAdvancedOptions) {
  TdlgChoose d(owner());
  fill(d, 130, 20, 0, false, false);
  d.show();
  EXPECT_FALSE(d.Panel8->isVisible());
  EXPECT_GE(d.height(), TdlgChoose::kCollapsedHeight);
  const int collapsed = d.height();
  d.btnEnlarge1->click();
  EXPECT_TRUE(d.Panel8->isVisible());
  EXPECT_GE(d.height(), TdlgChoose::kExpandedHeight);
  EXPECT_GT(d.height(), collapsed);
  d.btnOk->click();
  EXPECT_TRUE(returned(d).advanced);
}

TEST_F(ChooseDialog, LocationsLineOnlyWithExtendedCommands) {
  for (const bool extended : {false, true}) {
    cfgEXTCOMM = extended;
    TdlgChoose d(owner());
    fill(d, 130, 20, 0, false, true);
    EXPECT_EQ(d.edtlocr->isVisibleTo(&d), extended);
    EXPECT_EQ(d.lbllocr->isVisibleTo(&d), extended);
  }
}

TEST_F(ChooseDialogOnWindow, StoreInReportWritesTheOptionsBlockIntoTheNotes) {
  EditConfiguration(cfgId(), kKeepNumber, kKeepNumber, kKeepNumber, kKeepNumber,
                               kKeepNumber, kKeepNumber, QStringLiteral("Site notes"), kKeepText());
  w().ReloadProject(true);
  QString shown;
  for (int i = 0; i < 2; ++i)
    m_dialogs.then<TdlgEditCfg>([&shown](TdlgEditCfg& e) {
      shown = e.memDetails->toPlainText();
      e.btnOk->click();
    });
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& e) { e.btnCancel->click(); });
  TdlgChoose d(&w());
  fill(d, 130, 20, -3, false, true);
  d.btnStore->click();
  // The configuration editor's memo gives its lines back with LF ends.
  const QString notes = w().sgCfgs->cell(7, w().sgCfgs->row());
  EXPECT_TRUE(notes.startsWith("[MESH GENERATION OPTIONS: ")) << notes.toStdString();
  EXPECT_TRUE(notes.contains("\nOptimization: Optimize for links reliability\n"));
  EXPECT_TRUE(notes.contains("\nGive priority to solution without repeaters: No\n"));
  EXPECT_TRUE(notes.contains("\nAllow chain with critical/longer links: Yes\n"));
  EXPECT_TRUE(notes.contains("\nWalls attenuation correction: -3 ]\n\nSite notes"));
  EXPECT_TRUE(notes.endsWith("Site notes"));
  EXPECT_EQ(shown.left(40), notes.left(40));

  d.rbBattery->setChecked(true);
  d.btnStore->click();
  const QString again = w().sgCfgs->cell(7, w().sgCfgs->row());
  EXPECT_EQ(again.count("MESH GENERATION OPTIONS:"), 1);
  EXPECT_TRUE(again.contains("Optimize for battery consumption"));
  EXPECT_TRUE(again.endsWith("]\n\nSite notes"));

  d.chkRepeater->setChecked(true);
  d.btnStore->click();  // cancelled in the editor
  EXPECT_EQ(w().sgCfgs->cell(7, w().sgCfgs->row()), again);
}

class ChooseDialogLayout : public ChooseDialogOnWindow {
 protected:
  ProgramLookScope m_look;
};

TEST_F(ChooseDialogLayout, ExpandedAndCollapsedShowEveryControlUncut) {
  cfgEXTCOMM = true;
  design({{200, 150}, {300, 150}});
  m_dialogs.then<TdlgChoose>([](TdlgChoose& d) {
    EXPECT_EQ(layoutFaults(d), QStringList()) << "collapsed";
    EXPECT_GE(shownControls(d).size(), 6);
    d.btnEnlarge1->click();
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(d), QStringList()) << "expanded";
    EXPECT_GE(shownControls(d).size(), 16);
    const QByteArray shots = qgetenv("QV_SHOT_DIR");
    if (!shots.isEmpty()) d.grab().save(QString::fromLocal8Bit(shots) + "/mesh_options.png");
    d.btnCancel->click();
  });
  startFromContextMenu();
}

}  // namespace
