/*
 * Checks message boxes, the progress display, form styling, translation and the text viewer
 * against real widgets, reading back what a user would see. Calls that open a modal window return
 * only once it closes, so the key press or click that ends them is queued on a zero timer
 * beforehand. One message box test runs real boxes through WidgetUi, while the next uses
 * ScriptedUi, which records messages and hands out prepared answers. Inputs such as colours,
 * read-only flags and cfgLANG are set before the call under test, because that call reads them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "app/Colours.h"
#include "app/ProgressView.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/TranslateComponents.h"
#include "app/forms/WidgetUi.h"
#include "app/forms/dlgShowTextU.h"
#include "app/frmHelperU.h"
#include "platform/Clock.h"
#include "support/ScriptedUi.h"
#include "support/TestEnv.h"
#include "app/forms/frmHelperStyle.h"

namespace {

// Presses a key in the modal box as soon as it is up; returns its caption.
QString answerModal(int key, const std::function<int()>& open, int* result) {
  // The timer is queued before open() because open() blocks in the box's own event loop. That loop
  // fires the timer, which writes caption while this frame is still alive.
  QString caption;
  QTimer::singleShot(0, [&caption, key] {
    QWidget* modal = QApplication::activeModalWidget();
    // Without a modal window no key is sent and the caption stays empty.
    if (!modal) return;
    caption = modal->windowTitle();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(modal, &press);
  });
  *result = open();
  return caption;
}

}  // namespace

TEST(MessageBoxes, EscapeAndEnterGiveTheKindsAnswers) {
  TestEnv env;
  env.helper();
  WidgetUi widgets;
  setUi(&widgets);
  // One row per kind, 0 to 9. Kinds 1, 2 and 5 give mrOk for both keys; the others give a refusing
  // answer on Escape. Kind 4, for example, gives mrCancel on Escape and mrYes on Enter.
  struct Case {
    int kind;
    int escape;
    int enter;
    const char* word;
  } cases[] = {
      {0, mrNo, mrYes, "Confirm"},      {1, mrOk, mrOk, "Warning"},
      {2, mrOk, mrOk, "Error"},         {3, mrNo, mrYes, "Warning"},
      {4, mrCancel, mrYes, "Warning"},  {5, mrOk, mrOk, "Information"},
      {6, mrCancel, mrOk, "Warning"},   {7, mrCancel, mrOk, "Warning"},
      {8, mrNo, mrYes, "Information"},  {9, mrNo, mrYes, "Confirm"},
  };
  for (const Case& c : cases) {
    int result = 0;
    const QString caption = answerModal(
        Qt::Key_Escape, [&] { return ShowMessageDialog(QStringLiteral("Text"), c.kind); },
        &result);
    EXPECT_EQ(result, c.escape) << c.kind;
    EXPECT_EQ(caption, QStringLiteral("Quorvel - ") + QLatin1String(c.word)) << c.kind;
    // The first key closed the box, so Enter needs a box of its own.
    answerModal(Qt::Key_Return,
                [&] { return ShowMessageDialog(QStringLiteral("Text"), c.kind); }, &result);
    EXPECT_EQ(result, c.enter) << c.kind;
  }
  // Takes back the pointer to the local widgets before that object is destroyed.
  setUi(nullptr);
}

TEST(MessageBoxes, KindOutsideTheTableAndDatabaseError) {
  TestEnv env;
  env.helper();
  ScriptedUi ui;
  // 10 and -1 lie just outside the kinds 0 to 9. The result is -1, and a row of question marks
  // appears in place of the text.
  EXPECT_EQ(ShowMessageDialog(QStringLiteral("hidden"), 10), -1);
  EXPECT_EQ(ShowMessageDialog(QStringLiteral("hidden"), -1), -1);
  EXPECT_EQ(ui.plainMessages(), QStringList({"???????", "???????"}));
  EXPECT_TRUE(ui.messages().isEmpty());
  ShowDbError(QStringLiteral("no such row"));
  // ASSERT stops the test here, since first() on an empty list is not allowed.
  ASSERT_EQ(ui.messages().size(), 1);
  // Kind 2 is the one captioned "Error" in the table above.
  EXPECT_EQ(ui.messages().first().kind, 2);
  EXPECT_EQ(ui.messages().first().text, QStringLiteral("Database error!\n\nno such row"));
  // The answer must be laid in before the question is asked.
  ui.answer(mrYes);
  EXPECT_EQ(AskYesNoCancel(QStringLiteral("Save?")), mrYes);
}

TEST(ProgressDisplay, StartSetEndOnLabelAndBar) {
  TestEnv env;
  env.helper();
  Clock::useTestClock(true);
  QLabel label;
  QProgressBar bar;
  struct View : ProgressView {
    QLabel* l;
    QProgressBar* b;
    void setCaption(const QString& t) override { l->setText(t); }
    void setPosition(int p) override { b->setValue(p); }
    // Can stay empty because the test reads the widgets' values, not their pixels.
    void repaintNow() override {}
  } view;
  // Both pointers start unset and must be filled before ProgressStart, which writes through them
  // at once.
  view.l = &label;
  view.b = &bar;
  ProgressStart(QStringLiteral("Load image..."), &view);
  EXPECT_EQ(label.text(), QStringLiteral("Load image..."));
  EXPECT_EQ(bar.value(), 10);
  ProgressSet(50, &view);
  EXPECT_EQ(bar.value(), 50);
  ProgressEnd(&view);
  EXPECT_TRUE(label.text().isEmpty());
  EXPECT_EQ(bar.value(), 0);
  ProgressEnd(nullptr);  // no display: nothing, no pause
}

TEST(StyleForm, ReadOnlyMemoAndEditAndNoEditMenu) {
  TestEnv env;
  QWidget form;
  auto* memo = new QPlainTextEdit(&form);
  memo->setReadOnly(true);
  setDesignColour(memo, RgbInt(242, 255, 255));
  auto* edit = new QLineEdit(&form);
  edit->setReadOnly(true);
  setDesignColour(edit, RgbInt(242, 255, 255));
  // Has the same design colour as the read-only edit, so its white base, against 247, 249, 252
  // there, comes from the read-only flag alone.
  auto* input = new QLineEdit(&form);
  setDesignColour(input, RgbInt(242, 255, 255));
  StyleForm(&form);
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(247, 249, 252));
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(72, 72, 72));
  EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(247, 249, 252));
  EXPECT_EQ(input->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(235, 235, 235));
  // PreventContextMenu keeps the right click at the widget, whereas NoContextMenu would pass it on
  // to the parent.
  EXPECT_EQ(memo->contextMenuPolicy(), Qt::PreventContextMenu);
  EXPECT_EQ(input->contextMenuPolicy(), Qt::PreventContextMenu);
}

TEST(TranslateComponents, CaptionsHintsAndItemsKeepSelection) {
  TestEnv env;
  // A 00 line holds the source text and the 03 line after it the text for language 3, so with
  // cfgLANG at 3 "Open" becomes "Aprire".
  env.writeFile(env.resDir(), QStringLiteral("local._qmx"),
                "00*Open|\n03*Aprire|\n00*Close|\n03*Chiudi|\n00*Two|\n03*Due|\n00*Tip|\n03*Consiglio|\n");
  env.helper();
  cfgLANG = 3;
  QWidget form;
  form.setWindowTitle(QStringLiteral("Close"));
  auto* label = new QLabel(QStringLiteral("Open"), &form);
  auto* button = new QPushButton(QStringLiteral("Close"), &form);
  button->setToolTip(QStringLiteral("Tip"));
  auto* combo = new QComboBox(&form);
  combo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
  // Selects the entry that gets translated: clearing and refilling the list would lose this index.
  combo->setCurrentIndex(1);
  auto* memo = new QPlainTextEdit(QStringLiteral("Open"), &form);
  TranslateComponents(&form);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Chiudi"));
  EXPECT_EQ(label->text(), QStringLiteral("Aprire"));
  EXPECT_EQ(button->text(), QStringLiteral("Chiudi"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Consiglio"));
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Due"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Open"));  // memos are left to their code
}

TEST(TextViewer, ShowsTextInColourAndLargerFont) {
  TestEnv env;
  env.helper();
  TdlgShowText viewer;
  // A title is set first so that the empty title below proves LoadText cleared it.
  viewer.setWindowTitle(QStringLiteral("x"));
  QFont courier(QStringLiteral("Courier"));
  courier.setPointSize(9);
  viewer.LoadText(QStringLiteral("a\nb\nc"), Qt::white, courier, Qt::blue);
  EXPECT_TRUE(viewer.windowTitle().isEmpty());
  EXPECT_EQ(viewer.mem->toPlainText(), QStringLiteral("a\nb\nc"));
  // The font went in at 9 points and comes out at 12 with its family unchanged.
  EXPECT_EQ(viewer.mem->font().pointSize(), 12);
  EXPECT_EQ(viewer.mem->font().family(), courier.family());
  EXPECT_EQ(viewer.mem->palette().color(QPalette::Text), QColor(Qt::blue));
  QTimer::singleShot(0, [&] { viewer.btnOk->click(); });
  EXPECT_EQ(viewer.exec(), QDialog::Accepted);
}
