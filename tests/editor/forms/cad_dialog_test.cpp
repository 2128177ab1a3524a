// The "CAD to JPG converter" dialog driven offscreen: open, layers, zoom and
// pan, save, refusals, and the modal entry point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "editor/forms/dlgcadU.h"
#include "support/ScriptedUi.h"
#include "support/UserInput.h"
#include "support/TestEnv.h"

namespace {

// Gives each test its own scripted answers and a temporary project folder. Tests create the form
// as a local, so it is destroyed before the script and the folder it uses.
class CadDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    env.helper();
    // The open dialog is expected to start in this folder, so it must be set before a form asks
    // for a file.
    gProjectDir = dir.path();
  }

  // Looks a control up by object name and type. A miss is recorded as a failure and yields null,
  // since ASSERT cannot be used in a function that returns a value; renaming a control in the form
  // means renaming it here.
  template <typename T>
  T* control(TfmCADDLLdemo& form, const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(found) << name;
    return found;
  }

  // Opens a fixture through "Open CAD file" with the screen at 0.25 mm per pixel.
  void open(TfmCADDLLdemo& form, const QString& path) {
    // 400 mm over 1600 pixels is 0.25 mm per pixel, which makes picture sizes independent of the
    // machine running the test.
    form.setScreenWidth(400, 1600);
    // The answer has to be queued first, because the load handler asks for the file before it
    // returns.
    ui.answerFile(path);
    form.sbLoad2Click();
  }

  TestEnv env;
  ScriptedUi ui;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(CadDialog, StartsWithToolsOffAndTheZoomAt100) {
  TfmCADDLLdemo form;
  EXPECT_EQ(form.windowTitle(), "CAD to JPG converter");
  EXPECT_EQ(form.minimumSize(), QSize(800, 600));
  auto* scale = control<QComboBox>(form, "cbScale");
  EXPECT_EQ(scale->count(), 60);
  EXPECT_EQ(scale->currentText(), "100%");
  for (const char* name : {"btnSave", "btnMove", "sbHome2"}) EXPECT_FALSE(control<QToolButton>(form, name)->isEnabled());
  EXPECT_FALSE(scale->isEnabled());
  EXPECT_TRUE(control<QToolButton>(form, "sbLoad2")->isEnabled());
  EXPECT_EQ(control<QToolButton>(form, "sbLoad2")->toolTip(), "Open CAD file");
  EXPECT_FALSE(form.drawing());
}

TEST_F(CadDialog, OpenFillsLayoutsAndSwitchesEveryLayerOn) {
  TfmCADDLLdemo form;
  open(form, testData("cad/floorplan.dxf"));
  ASSERT_EQ(ui.fileRequests().size(), 1);
  const FileDialogRequest& request = ui.fileRequests().first();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.title, "Open CAD file");
  EXPECT_EQ(request.defaultExtension, "DWG");
  EXPECT_TRUE(request.filter.startsWith("CAD Drawings|*.dwg;*.dxf;"));
  EXPECT_TRUE(request.filter.endsWith("*.svg|All files|*.*"));
  EXPECT_EQ(request.folder, gProjectDir);
  EXPECT_TRUE(ui.messages().isEmpty());

  ASSERT_TRUE(form.drawing());
  auto* layers = control<QListWidget>(form, "clbLayers");
  ASSERT_EQ(layers->count(), 8);
  for (int i = 0; i < layers->count(); ++i) {
    EXPECT_EQ(layers->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_TRUE(form.drawing()->layer(i).visible) << i;  // also the one the file keeps off
  }
  auto* layouts = control<QComboBox>(form, "cbLayouts2");
  EXPECT_EQ(layouts->count(), 2);
  EXPECT_EQ(layouts->currentText(), "Model");
  EXPECT_TRUE(control<QToolButton>(form, "btnSave")->isEnabled());
  EXPECT_TRUE(control<QComboBox>(form, "cbScale")->isEnabled());
}

TEST_F(CadDialog, AFileThatCannotBeOpenedIsReportedAndNothingCanBeSaved) {
  TfmCADDLLdemo form;
  // A good drawing is opened first so that the failed load has something to close; otherwise the
  // checks for an empty form would prove nothing.
  open(form, testData("cad/floorplan.dxf"));
  const QString junk = dir.filePath("junk.dxf");
  {
    // The inner scope closes the file, which flushes its text to disk before the dialog reads it.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no drawing\n");
  }
  open(form, junk);
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().kind, 2);
  EXPECT_TRUE(ui.messages().first().text.startsWith("The CAD file cannot be opened:\n" + junk));
  EXPECT_FALSE(form.drawing());  // the drawing of before is closed too
  EXPECT_EQ(control<QListWidget>(form, "clbLayers")->count(), 0);
  EXPECT_EQ(control<QComboBox>(form, "cbLayouts2")->count(), 0);
  EXPECT_FALSE(control<QToolButton>(form, "btnSave")->isEnabled());

  ui.clear();
  // The handler is called directly because the button is disabled and a click on it would do
  // nothing. The refusal must come before any file dialog is shown.
  form.btnSaveClick();
  EXPECT_TRUE(ui.fileRequests().isEmpty());
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().text, "No CAD drawing is open: nothing to save.");
  EXPECT_FALSE(ui.texts().contains("File saved!"));
}

TEST_F(CadDialog, SaveWritesTheTrimmedPicture) {
  TfmCADDLLdemo form;
  open(form, testData("cad/floorplan.dxf"));
  // Changing the index from code still emits the combo box's change signal, and the next line
  // checks that the zoom followed.
  control<QComboBox>(form, "cbScale")->setCurrentIndex(0);  // "10%"
  EXPECT_DOUBLE_EQ(form.view().zoom(), 0.1);
  const QString out = dir.filePath("plan.jpg");
  // Drops the request left by opening the drawing, so the save request is the only one and first()
  // finds it.
  ui.clear();
  ui.answerFile(out);
  form.btnSaveClick();
  ASSERT_EQ(ui.fileRequests().size(), 1);
  const FileDialogRequest& request = ui.fileRequests().first();
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.title, "Save JPG file");
  EXPECT_EQ(request.filter, "JPG files (*.JPG)|*.JPG");
  EXPECT_EQ(request.defaultExtension, "JPG");
  // The name carries the current date and time, so only its shape can be checked: eight digits for
  // the date, six for the time.
  EXPECT_TRUE(QRegularExpression("^Unknown_\\d{8}_\\d{6}\\.jpg$").match(request.fileName).hasMatch())
      << request.fileName.toStdString();
  ASSERT_EQ(ui.texts(), QStringList({"File saved!"}));
  const QImage picture(out);
  // A plan of 10 m by 6 m takes 10000 / 0.25 * 0.1 = 4000 by 2400 pixels at this zoom; the
  // expected picture is 16 pixels larger in each direction.
  EXPECT_NEAR(picture.width(), 4016, 1);
  EXPECT_NEAR(picture.height(), 2416, 1);
  EXPECT_EQ(form.lastSavedPath(), out);
  EXPECT_TRUE(control<QToolButton>(form, "sbLoad2")->isEnabled());
  EXPECT_TRUE(control<QToolButton>(form, "btnSave")->isEnabled());
  EXPECT_FALSE(control<QWidget>(form, "lbl")->isVisible());
}

TEST_F(CadDialog, APictureOfTheBackgroundAloneIsNotSaved) {
  TfmCADDLLdemo form;
  open(form, testData("cad/floorplan.dxf"));
  // The move tool must be on before the mouse handlers are called, as the drag below is meant to
  // pan the drawing.
  form.btnMoveClick();
  form.pbDrawingMouseDown(Qt::LeftButton, {0, 0});
  // At 100 % a 10 m plan is 10000 / 0.25 = 40000 pixels wide, so a shift of 50000 carries it
  // wholly past the left edge.
  form.pbDrawingMouseMove(Qt::LeftButton, {-50000, 0});  // the plan far left of the picture
  const QString out = dir.filePath("blank.jpg");
  ui.clear();
  ui.answerFile(out);
  form.btnSaveClick();
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().kind, 2);
  EXPECT_TRUE(ui.messages().first().text.startsWith("Nothing of the drawing lies in the picture."));
  // The refusal comes after a file name was chosen, so this makes sure that no blank picture is
  // left under that name.
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(form.lastSavedPath().isEmpty());
  EXPECT_TRUE(control<QToolButton>(form, "sbLoad2")->isEnabled());  // the controls come back
}

TEST_F(CadDialog, PanZoomLayersAndClosing) {
  TfmCADDLLdemo form;
  // Child widgets report isVisible() only while their window is shown, and the visibility and
  // close checks further down depend on that.
  form.show();
  open(form, testData("cad/floorplan.dxf"));
  form.btnMoveClick();
  EXPECT_TRUE(form.view().panTool());
  EXPECT_EQ(control<QToolButton>(form, "btnMove")->toolTip(), "Move");
  form.pbDrawingMouseDown(Qt::LeftButton, {10, 10});
  form.pbDrawingMouseMove(Qt::LeftButton, {30, 20});
  // The offset is the distance from the press to the current point: 30 - 10 and 20 - 10.
  EXPECT_EQ(form.view().panOffset(), QPoint(20, 10));
  control<QComboBox>(form, "cbScale")->setCurrentText("200%");
  // Going from 100 % to 200 % doubles the offset, which keeps the same part of the plan in place
  // relative to the origin.
  EXPECT_EQ(form.view().panOffset(), QPoint(40, 20));
  control<QToolButton>(form, "sbHome2")->click();
  EXPECT_EQ(form.view().panOffset(), QPoint(0, 0));
  form.FormMouseWheel(120);  // the wheel steps the zoom list
  EXPECT_EQ(control<QComboBox>(form, "cbScale")->currentText(), "210%");
  // -240 is two notches of an ordinary wheel, yet the list goes back one item, from 210% to 200%:
  // here the direction counts, not the amount.
  form.FormMouseWheel(-240);
  EXPECT_EQ(control<QComboBox>(form, "cbScale")->currentText(), "200%");
  EXPECT_DOUBLE_EQ(form.view().zoom(), 2.0);

  // The layer list replaces the drawing; the form stays open meanwhile.
  auto* showLayers = control<QCheckBox>(form, "chklayer");
  showLayers->click();
  EXPECT_FALSE(control<QWidget>(form, "sb")->isVisible());
  EXPECT_TRUE(control<QWidget>(form, "clbLayers")->isVisible());
  EXPECT_FALSE(control<QToolButton>(form, "sbLoad2")->isEnabled());
  EXPECT_FALSE(control<QToolButton>(form, "btnColor")->isEnabled());
  EXPECT_FALSE(control<QToolButton>(form, "btnSave")->isEnabled());
  // While the layer list is open the form refuses to close, so close() returns false and the
  // window stays up.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  // Row numbers in the list are layer numbers in the drawing, and a changed check mark reaches the
  // layer at once, without leaving the list.
  control<QListWidget>(form, "clbLayers")->item(3)->setCheckState(Qt::Unchecked);  // PARTITIONS
  EXPECT_FALSE(form.drawing()->layer(3).visible);
  control<QToolButton>(form, "btnuncheckall")->click();
  for (int i = 0; i < form.drawing()->layerCount(); ++i) EXPECT_FALSE(form.drawing()->layer(i).visible);
  control<QToolButton>(form, "btncheckall")->click();
  EXPECT_TRUE(form.drawing()->layer(3).visible);
  // The second click puts the drawing back in place of the list; saving is possible again and the
  // close below is accepted.
  showLayers->click();
  EXPECT_TRUE(control<QToolButton>(form, "btnSave")->isEnabled());
  EXPECT_TRUE(form.close());
}

TEST_F(CadDialog, BackgroundColourAndLayout) {
  TfmCADDLLdemo form;
  open(form, testData("cad/floorplan.dxf"));
  // The chooser stands in for the modal colour dialog, which would otherwise wait for a user. An
  // invalid QColor, as returned further down, means the user cancelled.
  form.setColourChooser([](const QColor&) { return QColor(0, 0, 64); });
  control<QToolButton>(form, "btnColor")->click();
  EXPECT_EQ(form.backgroundColour(), QColor(0, 0, 64));
  form.setColourChooser([](const QColor&) { return QColor(); });  // Cancel keeps it
  control<QToolButton>(form, "btnColor")->click();
  EXPECT_EQ(form.backgroundColour(), QColor(0, 0, 64));

  auto* layouts = control<QComboBox>(form, "cbLayouts2");
  layouts->setCurrentIndex(1);
  // Selecting an index from code opens no popup, so the handler for its closing is called by hand;
  // the layout is checked after that.
  form.cbLayouts2CloseUp();
  EXPECT_EQ(form.drawing()->currentLayout(), 1);
  // The box belongs to the current layout, so it changes with the switch; a cached size would be
  // out of date here.
  EXPECT_EQ(form.drawing()->box(), QSizeF(420, 297));
}

TEST_F(CadDialog, EntryPointRunsModallyAndReturnsTheSavedFile) {
  const QString out = dir.filePath("area.jpg");
  bool driven = false;
  // RunCadConverter blocks in the dialog's own event loop, so the user's actions are queued
  // beforehand and run once that loop starts.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TfmCADDLLdemo*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    open(*form, testData("cad/plan.svg"));
    ui.answerFile(out);
    form->btnSaveClick();
    // Set only after the save handler has returned, so an early exit from the lambda through
    // ASSERT shows up as a failure below.
    driven = true;
    // Ends the modal loop; without it the call below would not return.
    form->accept();
  });
  EXPECT_EQ(RunCadConverter(nullptr), out);
  EXPECT_TRUE(driven);
  EXPECT_EQ(QImage(out).size(), QSize(799, 399));  // 200 x 100 mm at 0.25 mm per pixel, trimmed
}

TEST_F(CadDialog, PlotFilesAndMetafilesConvertLikeADxf) {
  // Each fixture is 400 mm wide (the plot) or 20 m wide (the metafiles).
  const std::pair<const char*, int> fixtures[] = {{"cad/plan.plt", 4}, {"cad/plan.cgm", 0}, {"cad/plan_binary.cgm", 0}};
  for (const auto& [name, scaleIndex] : fixtures) {
    // Adds the fixture's name to failures inside the loop, which would otherwise look alike.
    SCOPED_TRACE(name);
    TfmCADDLLdemo form;
    open(form, testData(name));
    ASSERT_TRUE(form.drawing()) << name;
    // Index 4 is 50 %, so the 400 mm plot becomes 400 / 0.25 * 0.5 = 800 pixels wide; index 0 is
    // 10 %, and 20 m become 20000 / 0.25 * 0.1 = 8000.
    control<QComboBox>(form, "cbScale")->setCurrentIndex(scaleIndex);
    // Removes the folder but keeps the old extension, so cad/plan.plt gives plan.plt.jpg and
    // cannot collide with plan.cgm.jpg.
    const QString out = dir.filePath(QString::fromLatin1(name).section('/', 1) + ".jpg");
    ui.clear();
    ui.answerFile(out);
    form.btnSaveClick();
    ASSERT_EQ(ui.texts(), QStringList({"File saved!"}));
    const QImage picture(out);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
  }
}

// A drawing whose block inserts itself (round a chain here) would be drawn
// inside itself again and again on every draw: "Open CAD file" refuses it
// with the reader's message, and nothing can be saved.
TEST_F(CadDialog, ADrawingWhoseBlockInsertsItselfIsRefused) {
  const QString path = dir.filePath("loop.dxf");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Builds one DXF block from pairs of lines, a group code and its value: 0 starts an item, 2
    // names a block, 10 and 20 give a position. Each block inserts the other one twice and adds a
    // line of its own.
    const auto block = [](const char* name, const char* inserts) {
      return QByteArray("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\n" +
             inserts + "\n10\n1\n20\n1\n0\nINSERT\n8\n0\n2\n" + inserts +
             "\n10\n2\n20\n1\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n";
    };
    // WING inserts ROOM and ROOM inserts WING, so the loop closes after two steps. The drawing
    // itself inserts WING, the name expected in the message.
    f.write("0\nSECTION\n2\nBLOCKS\n" + block("WING", "ROOM") + block("ROOM", "WING") +
            "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nWING\n10\n0\n20\n0\n"
            "0\nENDSEC\n0\nEOF\n");
  }
  TfmCADDLLdemo form;
  form.show();
  // This test goes through the real button instead of the fixture's open(), so it sets the screen
  // scale itself.
  form.setScreenWidth(400, 1600);
  ui.answerFile(path);
  UserInput::click(control<QToolButton>(form, "sbLoad2"));
  ASSERT_EQ(ui.fileRequests().size(), 1);
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().kind, 2);
  EXPECT_EQ(ui.messages().first().text,
            "The CAD file cannot be opened:\n" + path +
                "\n\nThe DXF file is damaged: block \"WING\" inserts itself.");
  EXPECT_FALSE(form.drawing());
  EXPECT_FALSE(control<QToolButton>(form, "btnSave")->isEnabled());
}

// Drawings nested as deep as a file can make them, opened with the dialog's
// button: a DXF chain of 100,000 blocks opens and is drawn; an SVG whose
// references nest deeper than the renderer can follow, or that draws its
// groups through one another without end, is refused with a message.
TEST_F(CadDialog, DrawingsNestedDeeplyOpenOrAreRefusedWithAMessage) {
  const QString chain = dir.filePath("chain.dxf");
  const QString references = dir.filePath("references.svg");
  {
    QByteArray dxf = "0\nSECTION\n2\nBLOCKS\n";
    // Block B0 inserts B1, B1 inserts B2 and so on. The last one, B99999, names B100000, which the
    // file does not define, so the chain ends there and is not a loop.
    for (int b = 0; b < 100'000; ++b) {
      dxf += "0\nBLOCK\n8\n0\n2\nB" + QByteArray::number(b) + "\n70\n0\n10\n0\n20\n0\n"
             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n100\n0\nINSERT\n8\n0\n2\nB" + QByteArray::number(b + 1) +
             "\n10\n100\n20\n0\n41\n0.5\n42\n0.5\n0\nENDBLK\n8\n0\n";
    }
    dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    QFile f(chain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dxf);
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                     " width='100' height='50'><rect id='u0' width='10' height='50' fill='#f00'/>";
    // Each element refers to the one before it, so following the last reference leads through
    // 100,000 levels down to the rectangle u0, far beyond the limit of 1024.
    for (int i = 1; i <= 100'000; ++i)
      svg += "<use id='u" + QByteArray::number(i) + "' xlink:href='#u" + QByteArray::number(i - 1) + "'/>";
    QFile s(references);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(svg + "</svg>");
  }
  TfmCADDLLdemo form;
  form.show();
  form.setScreenWidth(400, 1600);
  ui.answerFile(chain);
  UserInput::click(control<QToolButton>(form, "sbLoad2"));
  EXPECT_TRUE(ui.messages().isEmpty());
  ASSERT_TRUE(form.drawing());
  // Each block is 100 wide and inserts the next at x = 100 at half size: 100 + 50 + 25 and so on
  // approaches 200.
  EXPECT_NEAR(form.drawing()->box().width(), 200, 1e-6);
  // Grabbing the form paints it, so the deep chain has to survive drawing as well as loading.
  const QImage shown = form.grab().toImage();
  EXPECT_FALSE(shown.isNull());
  EXPECT_TRUE(control<QToolButton>(form, "btnSave")->isEnabled());

  ui.answerFile(references);
  UserInput::click(control<QToolButton>(form, "sbLoad2"));
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages().first().text, "The CAD file cannot be opened:\n" + references +
                                            "\n\nThe drawing nests its elements more than 1024 levels deep.");
  // The chain drawing was open until now; a refused file closes it instead of leaving it on show.
  EXPECT_FALSE(form.drawing());
  EXPECT_FALSE(control<QToolButton>(form, "btnSave")->isEnabled());

  // Shallow, but 300 groups that each draw all the others draw without end.
  const QString fanOut = dir.filePath("fan-out.svg");
  {
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                     " width='100' height='50'><defs>";
    // The file holds only 300 * 299 = 89,700 references between the groups, well under a million
    // elements. The limit is passed by counting the copies they draw, not what is written.
    for (int i = 0; i < 300; ++i) {
      svg += "<g id='g" + QByteArray::number(i) + "'><rect width='1' height='1'/>";
      for (int j = 0; j < 300; ++j)
        if (j != i) svg += "<use xlink:href='#g" + QByteArray::number(j) + "'/>";
      svg += "</g>";
    }
    QFile s(fanOut);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write(svg + "</defs><use xlink:href='#g0'/></svg>");
  }
  ui.answerFile(fanOut);
  UserInput::click(control<QToolButton>(form, "sbLoad2"));
  // The messages were not cleared after the previous refusal, so this one is the second and is
  // read with last().
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_EQ(ui.messages().last().text,
            "The CAD file cannot be opened:\n" + fanOut +
                "\n\nThe drawing is too large: it draws more than 1 million elements, counting every copy that its "
                "references draw.");
  EXPECT_FALSE(form.drawing());
}
