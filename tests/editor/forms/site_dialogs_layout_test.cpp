// The editor dialogs of the SITE tab as a user sees them: every control
// inside the form, none over another, captions not cut, and every channel
// frequency readable in the configuration editor. The dialogs are opened
// through the main window's own buttons, so they carry its fonts and style.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>

#include "app/Settings.h"
#include "editor/forms/dlgEdit1U.h"
#include "editor/forms/dlgEditAreaU.h"
#include "editor/forms/dlgEditCfgU.h"
#include "editor/forms/dlgEditSiteU.h"
#include "editor/forms/dlgMapEditU.h"
#include "support/SiteWindow.h"
#include "support/DialogLayout.h"
#include "app/forms/frmHelperStyle.h"
#include "project/frmHelperConfigurations.h"
#include "project/frmHelperSite.h"

namespace {

// A notes memo is an input field like the name: white, and Tab leaves it
// instead of going into the notes.
void expectInputMemo(QPlainTextEdit* memo, QLineEdit* name) {
  EXPECT_EQ(memo->palette().color(QPalette::Base), name->palette().color(QPalette::Base))
      << memo->objectName().toStdString();
  memo->setPlainText(QStringLiteral("notes"));
  memo->moveCursor(QTextCursor::End);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QApplication::sendEvent(memo, &tab);
  EXPECT_EQ(memo->toPlainText(), "notes");
}

// The last line of a read-only memo shows in full.
bool showsEveryLine(QPlainTextEdit* memo) {
  QTextCursor end = memo->textCursor();
  end.movePosition(QTextCursor::End);
  return memo->cursorRect(end).bottom() < memo->viewport()->height();
}

// The longest run of rows of `area` that show nothing but the form's
// background in a screenshot of it: an empty band of the form.
int longestEmptyBand(const QImage& shot, const QRect& area, QRgb background) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  int longest = 0;
  int run = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    bool empty = true;
    for (int x = area.left(); x <= area.right() && empty; ++x) empty = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == background;
    run = empty ? run + 1 : 0;
    longest = qMax(longest, run);
  }
  return longest;
}

// A form uses its height when neither its left nor its right half shows an
// empty band taller than this (a few rows of spacing are fine). The
// screenshot goes to QV_SHOT_DIR when that is set.
constexpr int kLongestEmptyBand = 60;

void expectNoEmptyBand(QDialog& dialog, const QString& what) {
  QApplication::processEvents();
  const QImage shot = dialog.grab().toImage();
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) shot.save(QString::fromLocal8Bit(shots) + u'/' + what + QStringLiteral(".png"));
  const QRgb background = dialog.palette().color(QPalette::Window).rgb() | 0xFF000000u;
  const int half = shot.width() / 2;
  // Inside the form's frame: the outermost pixel rows and columns are its border.
  const QRect inner = shot.rect().adjusted(2, 2, -2, -2);
  const QRect left(inner.left(), inner.top(), half - inner.left(), inner.height());
  const QRect right(half, inner.top(), inner.right() - half + 1, inner.height());
  EXPECT_LE(longestEmptyBand(shot, left, background), kLongestEmptyBand) << what.toStdString() << " left";
  EXPECT_LE(longestEmptyBand(shot, right, background), kLongestEmptyBand) << what.toStdString() << " right";
}

class SiteDialogsLayout : public SiteWindow {
 protected:
  void SetUp() override {
    SiteWindow::SetUp();
    startWithNewProject();
    w().show();
  }

  ProgramLookScope m_look;

  template <typename Dialog>
  void expectClean(const QString& what, std::function<void(Dialog&)> more = {}) {
    m_dialogs.then<Dialog>([what, more](Dialog& d) {
      EXPECT_GE(shownControls(d).size(), 4);
      EXPECT_EQ(layoutFaults(d), QStringList()) << what.toStdString();
      if (more) more(d);
      d.btnCancel->click();
    });
  }
};

TEST_F(SiteDialogsLayout, AreaAndNotesDialogsShowEveryControl) {
  expectClean<TdlgEditArea>(QStringLiteral("area"), [](TdlgEditArea& d) {
    expectInputMemo(d.memDetails, d.edtName);
    expectInputMemo(d.memSurveyors, d.edtName);
  });
  w().btnAddArea->click();
  expectClean<TdlgEditSite>(QStringLiteral("site notes"), [](TdlgEditSite& d) {
    QLineEdit field(&d);
    StyleForm(&d);
    expectInputMemo(d.memDetails, &field);
  });
  w().btnEditSite->click();
  TdlgEdit1 value(&w());
  value.SetValue(QStringLiteral("Set metric reference"), QStringLiteral("Enter value in meters:"),
                 QStringLiteral("1"), 1, 1, 100);
  value.show();
  EXPECT_EQ(layoutFaults(value), QStringList());
}

TEST_F(SiteDialogsLayout, ConfigurationEditorInEveryLayout) {
  AddArea({}, {}, QStringLiteral("Hall"), {});
  w().ReloadProject(false);
  const auto frequencies = [](TdlgEditCfg& d) {
    EXPECT_TRUE(showsEveryLine(d.Memo1));
    EXPECT_TRUE(showsEveryLine(d.memFreq));
    EXPECT_EQ(d.memFreq->document()->blockCount(), 18);
    expectInputMemo(d.memDetails, d.edtName);
  };
  struct Case {
    bool vds;
    int userLevel;
  };
  for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
    cfgVDSVER = c.vds;
    cfgUSRLVL = c.userLevel;
    expectClean<TdlgEditCfg>(QStringLiteral("editor vds %1 level %2").arg(c.vds).arg(c.userLevel),
                             frequencies);
    w().btnAddCfg->click();
  }
}

// The configuration editor (also as the lock step) and the map options at
// their default sizes: their controls use the form's height, without the
// empty bands they used to leave.
TEST_F(SiteDialogsLayout, EditorsAndMapOptionsLeaveNoEmptyBands) {
  AddArea({}, {}, QStringLiteral("Hall"), {});
  w().ReloadProject(false);
  struct Case {
    bool vds;
    int userLevel;
    const char* name;
  };
  for (const Case& c : {Case{false, 0, "editor"}, Case{false, 1, "editor_admin"}, Case{true, 0, "editor_vds"},
                        Case{true, 1, "editor_vds_admin"}}) {
    cfgVDSVER = c.vds;
    cfgUSRLVL = c.userLevel;
    m_dialogs.then<TdlgEditCfg>([c](TdlgEditCfg& d) {
      expectNoEmptyBand(d, QLatin1String(c.name));
      d.btnCancel->click();
    });
    w().btnAddCfg->click();
  }
  cfgVDSVER = false;
  cfgUSRLVL = 0;
  AddConfiguration(w().sgAreas->cell(0, 1).toInt(), 16, 9, 160, 0, 0, 0, {}, QStringLiteral("Main"));
  w().ReloadProject(true);
  m_dialogs.then<TdlgEditCfg>([](TdlgEditCfg& d) {
    EXPECT_EQ(d.windowTitle(), "Lock configuration");
    expectNoEmptyBand(d, QStringLiteral("editor_lock"));
    d.btnCancel->click();
  });
  w().btnCfgStore->click();

  TdlgMapEdit options(&w());
  options.show();
  EXPECT_EQ(options.size(), QSize(337, 178));
  expectNoEmptyBand(options, QStringLiteral("map_options"));
  EXPECT_EQ(layoutFaults(options), QStringList());
}

}  // namespace
