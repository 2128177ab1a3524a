// The link-quality record editor offscreen: the active marker and its
// colours, placing by the picture scale, drag panning in its 25 ms steps,
// "Zoom x 2", the devices overlay, the quality buttons, the date each change
// renews, what OK accepts, the prediction's colour, the layout without a
// picture, and " SURVEY " through the simulated dongle.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "app/UiServices.h"
#include "platform/ProgramTimer.h"
#include "support/DialogLayout.h"
#include "survey/LinkSurveyRecords.h"
#include "support/LinkSurveyWindow.h"
#include "survey/forms/dlgEditLocLinkQU.h"
#include "survey/forms/dlgLinkScanU.h"
#include "app/frmHelperRadioValues.h"
#include "project/frmHelperSite.h"

namespace {

// Drives the record editor through its own handlers and widgets and checks the markers, the stored
// values and the date field after each step. openNew builds a fresh editor on the fixture's area
// and configuration, and d() gives access to it. The date serves as the change detector: stampOld
// overwrites it with a marker text, and touched tells whether the editor has written it since.
// Tests that open the link-scan dialog queue a handler for it first, then click the button that
// shows it.
class LinkSurveyEditor : public LinkSurveyWindow {
 protected:
  void TearDown() override {
    m_editor.reset();  // before the window that owns it
    LinkSurveyWindow::TearDown();
  }
  // The editor on the selected area as the page's New opens it.
  void openNew(int attenuation = -1, int cfgId = 0, int areaOverride = 0) {
    // When a test calls this again, the new editor is built before the assignment destroys the old
    // one. A zero for the area or the configuration means the fixture's own.
    m_editor = std::make_unique<TdlgEditLocLinkQ>(&w());
    m_editor->ConfigurationChannel = 5;
    // The 5 is the record's channel, and the four -1 values after it are the marker coordinates,
    // so the record starts with no marker placed.
    m_editor->SetRecord(TdlgEditLocLinkQ::kModeNew, areaOverride ? areaOverride : areaId(),
                        attenuation, cfgId ? cfgId : this->cfgId(), 5, -1, -1, -1, -1, QString(),
                        0, 0, QString(), QString(), QStringLiteral("Hall"));
    // A fixed size gives the picture the same room in each run, and the events are processed so
    // that the layout has settled before a test reads the drawn size or the scale.
    m_editor->resize(1000, 640);
    m_editor->show();
    QApplication::processEvents();
  }
  TdlgEditLocLinkQ& d() { return *m_editor; }
  // Lets the date move on: the editor's date has one-second steps.
  void stampOld() { d().edtDate->setText(QStringLiteral("old")); }
  // Comparing with the marker text instead of a time also catches a change made within the same
  // second as the previous one.
  bool touched() const { return m_editor->edtDate->text() != QLatin1String("old"); }
  // The link-scan dialog measured and closed with OK by a user.
  void measureInScan() {
    // This only queues the handler; it runs when the editor opens the dialog, so the call must
    // come before the click.
    m_dialogs.then<TdlgLinkScan>([this](TdlgLinkScan& s) {
      EXPECT_EQ(s.windowTitle(), "Locations link quality measurement");
      EXPECT_EQ(s.edtSync->text(), "$11:$22:$33");
      s.btnScanStart->click();
      // The result arrives from the simulated dongle while the survey runs, so the stop must wait
      // for it. A failed assertion leaves only this handler, not the test that queued it.
      ASSERT_TRUE(Clock::waitFor(15000, [&] { return s.run().resultRssi() != -1; }));
      s.btnScanStop->click();
      s.btnOk->click();
    });
  }

  std::unique_ptr<TdlgEditLocLinkQ> m_editor;
};

TEST_F(LinkSurveyEditor, MarkersArePlacedAtThePictureScale) {
  openNew();
  ASSERT_TRUE(d().hasPicture());
  const QSize drawn = d().drawnSize();
  ASSERT_GT(drawn.width(), 100);
  // A 3:2 picture drawn 600 wide is 400 high, and 600 * 2 - 400 * 3 is 0. The tolerance of 3
  // covers the rounding to whole pixels.
  EXPECT_LE(qAbs(drawn.width() * 2 - drawn.height() * 3), 3);  // 1200 x 800, proportional
  // The scale is picture pixels per drawn pixel: drawn 600 wide it is 2, and a click at (100, 50)
  // is stored as (200, 100).
  EXPECT_DOUBLE_EQ(d().scale(), 1200.0 / drawn.width());
  EXPECT_EQ(d().activeMarker(), TdlgEditLocLinkQ::Marker::None);

  d().pbMouseDown(Qt::LeftButton, QPoint(100, 50));  // no field active: nothing placed
  d().pbMouseUp(Qt::LeftButton);
  EXPECT_EQ(d().marks().xPing, -1);

  // Entering a location field chooses which marker the next click places. The handler is called
  // directly, so the test does not depend on window focus.
  d().edtLocationEnter(d().edtFromLocation);
  EXPECT_EQ(d().activeMarker(), TdlgEditLocLinkQ::Marker::From);
  EXPECT_TRUE(d().edtFromLocation->styleSheet().contains(QLatin1String("A7CFF0")));
  EXPECT_TRUE(d().edtToLocation->styleSheet().contains(QLatin1String("white")));
  stampOld();
  d().pbMouseDown(Qt::LeftButton, QPoint(100, 50));
  d().pbMouseUp(Qt::LeftButton);
  EXPECT_TRUE(touched());
  // Stored coordinates are cut to whole picture pixels, not rounded, so the expected value uses
  // the same int conversion.
  EXPECT_EQ(d().marks().xPing, int(100 * d().scale()));
  EXPECT_EQ(d().marks().yPing, int(50 * d().scale()));
  d().pbMouseDown(Qt::LeftButton, QPoint(drawn.width() + 5, 10));  // beside the picture
  d().pbMouseUp(Qt::LeftButton);
  // The click beside the picture is neither stored nor clamped to the edge; the earlier position
  // stays.
  EXPECT_EQ(d().marks().xPing, int(100 * d().scale()));
  stampOld();
  d().edtLocationExit(d().edtFromLocation);  // text unchanged
  EXPECT_FALSE(touched());
  EXPECT_EQ(d().activeMarker(), TdlgEditLocLinkQ::Marker::None);
  EXPECT_TRUE(d().edtFromLocation->styleSheet().contains(QLatin1String("white")));

  d().edtLocationEnter(d().edtToLocation);
  EXPECT_TRUE(d().edtToLocation->styleSheet().contains(QLatin1String("A7CFF0")));
  d().edtToLocation->setText(QStringLiteral("Roof"));
  d().pbMouseDown(Qt::LeftButton, QPoint(300, 200));
  d().pbMouseUp(Qt::LeftButton);
  // Both the new text and the placed marker lie before this stamp, so the date can only be renewed
  // by the exit handler, which notices that the text differs from the one on entry.
  stampOld();
  d().edtLocationExit(d().edtToLocation);  // text changed
  EXPECT_TRUE(touched());
  EXPECT_EQ(d().marks().xPong, int(300 * d().scale()));

  // One press clears both markers, whichever field was active last.
  d().btnDel->click();
  EXPECT_EQ(d().marks().xPing, -1);
  EXPECT_EQ(d().marks().yPong, -1);
}

TEST_F(LinkSurveyEditor, ZoomDoublesThePictureAndDragPansInSteps) {
  openNew();
  const QSize drawn = d().drawnSize();
  const double scale = d().scale();
  d().chkzoom->setChecked(true);
  QApplication::processEvents();
  // Each drawn size is rounded to whole pixels, so the doubled width may fall short by a pixel or
  // two. The scale halves in return: 2 becomes about 1, and clicks still map to the same picture
  // pixels.
  EXPECT_GE(d().drawnSize().width(), 2 * drawn.width() - 2);
  EXPECT_NEAR(d().scale(), scale / 2, 0.02);
  QScrollBar* h = d().sb->horizontalScrollBar();
  QScrollBar* v = d().sb->verticalScrollBar();
  // Without enough scroll range the bars would clamp the values set below, and the pan distances
  // could not be checked.
  ASSERT_GT(h->maximum(), 100);
  ASSERT_GT(v->maximum(), 100);
  h->setValue(200);
  v->setValue(50);
  QApplication::processEvents();
  ASSERT_EQ(h->value(), 200);

  d().pbMouseDown(Qt::LeftButton, QPoint(500, 400));
  EXPECT_EQ(d().dragStart(), QPoint(500, 400));
  d().pbMouseMove(Qt::LeftButton, QPoint(505, 395));  // within 8 pixels: no step
  EXPECT_EQ(h->value(), 200);
  // The timer must have run out before the next move, or that move would be dropped as part of the
  // running step.
  ASSERT_TRUE(Clock::waitFor(15000, [&] { return !d().tmrslide->isActive(); }));
  d().pbMouseMove(Qt::LeftButton, QPoint(530, 380));
  // The mouse went 30 right and 20 up from the grabbed point, so the bars move the opposite way:
  // 200 - 30 = 170 and 50 + 20 = 70.
  EXPECT_EQ(h->value(), 170);
  EXPECT_EQ(v->value(), 70);
  EXPECT_EQ(d().dragStart(), QPoint(500, 400));  // the grabbed point stays under the mouse
  EXPECT_TRUE(d().tmrslide->isActive());
  d().pbMouseMove(Qt::LeftButton, QPoint(560, 360));  // inside the 25 ms step: ignored
  EXPECT_EQ(h->value(), 170);
  ASSERT_TRUE(Clock::waitFor(15000, [&] { return !d().tmrslide->isActive(); }));
  // The timer is idle here, so only the missing button can be the reason that nothing moves.
  d().pbMouseMove(Qt::NoButton, QPoint(560, 360));  // button released meanwhile
  EXPECT_EQ(h->value(), 170);
  d().pbMouseMove(Qt::LeftButton, QPoint(560, 360));
  // The distance is again taken from the grabbed point (500, 400), not from the last mouse
  // position: 170 - 60 = 110 and 70 + 40 = 110. Positions are relative to the picture, which has
  // itself moved with the scroll bars.
  EXPECT_EQ(h->value(), 110);
  EXPECT_EQ(v->value(), 110);
  d().pbMouseUp(Qt::LeftButton);
  // The release resets the start point to (-1, -1), the value that stands for no drag.
  EXPECT_EQ(d().dragStart(), QPoint(-1, -1));
  EXPECT_EQ(d().marks().xPing, -1);  // panning places nothing

  d().chkzoom->setChecked(false);
  QApplication::processEvents();
  EXPECT_EQ(d().drawnSize(), drawn);
  EXPECT_DOUBLE_EQ(d().scale(), scale);
}

TEST_F(LinkSurveyEditor, DevicesOverlayQualityButtonsAndDate) {
  // The design has to exist before the editor opens; the last part of this test shows that the box
  // for the devices is hidden when there is no configuration.
  smallDesign();
  openNew();
  EXPECT_FALSE(d().cboDevices->isHidden());
  const QImage before = d().pb->grab().toImage();
  d().cboDevices->setChecked(true);
  QApplication::processEvents();
  const QImage with = d().pb->grab().toImage();
  EXPECT_NE(before, with);
  // The sensor at (400, 300) has its icon centred on its drawn point.
  const QPoint sensor(int(400 / d().scale()), int(300 / d().scale()));
  // Device positions are picture pixels, so they are divided by the scale to find the drawn point:
  // at a scale of 2, (400, 300) is looked up at (200, 150). Checking this pixel shows that the
  // icon sits in the right place, not merely that something was drawn.
  EXPECT_NE(with.pixel(sensor), before.pixel(sensor));

  // The second press has to release the button of the first, so exactly one of the four stays
  // checked.
  for (int q : {3, 1}) {
    stampOld();
    d().qualityButtons[q]->click();
    EXPECT_TRUE(touched());
    EXPECT_EQ(d().selectedQuality(), q);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(d().qualityButtons[k]->isChecked(), k == q) << k;
  }
  stampOld();
  d().memNotes->setPlainText(QStringLiteral("windy"));
  EXPECT_TRUE(touched());
  stampOld();
  // Entering the list notes the current channel and the change handler compares with it. Index 4
  // is channel 5, the same as before, so the date stays; index 2 is channel 3 and renews it.
  d().cboChannelEnter();
  d().cboChannel->setCurrentIndex(4);  // "5", as it was
  d().cboChannelChange();
  EXPECT_FALSE(touched());
  d().cboChannel->setCurrentIndex(2);
  d().cboChannelChange();
  EXPECT_TRUE(touched());

  // Without a configuration the devices cannot be shown.
  m_editor = std::make_unique<TdlgEditLocLinkQ>(&w());
  m_editor->SetRecord(TdlgEditLocLinkQ::kModeNew, areaId(), -1, -1, 5, -1, -1, -1, -1, QString(),
                      0, 0, QString(), QString(), QStringLiteral("Hall"));
  // This editor is never shown, so isVisible would be false in either case; isHidden reports only
  // that the box itself was hidden.
  EXPECT_TRUE(d().cboDevices->isHidden());
}

TEST_F(LinkSurveyEditor, OkChecksNamesAndTheAttenuationRange) {
  openNew();
  // The highest accepted value in dBm. One above it is refused in the table below, while the value
  // itself passes afterwards, which pins the limit as inclusive.
  const double high = RssiToDbm(gRssiRangeHigh, -1);
  struct Case {
    const char* from;
    const char* to;
    QString attenuation;
    const char* warning;
  };
  // Each row breaks one rule and keeps the other fields valid, so the warning can be tied to that
  // field. A name of blanks counts as empty.
  const Case cases[] = {
      {"  ", "B", QStringLiteral("50"), "Invalid location name!"},
      {"A", "", QStringLiteral("50"), "Invalid location name!"},
      {"A", "B", QStringLiteral("fifty"), "Invalid attenuation!"},
      {"A", "B", QString::fromLatin1(RssiDbmText(-1, -1)), "Invalid attenuation!"},
      {"A", "B", QString::number(high + 1), "Invalid attenuation!"},
  };
  for (const Case& c : cases) {
    ui().clear();
    d().edtFromLocation->setText(QLatin1String(c.from));
    d().edtToLocation->setText(QLatin1String(c.to));
    d().edtAtt->setText(c.attenuation);
    d().btnOk->click();
    EXPECT_EQ(ui().texts(), QStringList{QLatin1String(c.warning)}) << c.from << "/" << c.to;
    // A refused OK leaves the state at 2; only an accepted record sets it to 1.
    EXPECT_EQ(d().ResultState, 2);
  }
  ui().clear();
  d().edtFromLocation->setText(QStringLiteral(" A "));
  d().edtToLocation->setText(QStringLiteral("B"));
  d().edtAtt->setText(QString::number(high));
  d().memNotes->setPlainText(QStringLiteral("note"));
  d().btnOk->click();
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(d().ResultState, 1);
  QString from, to, notes;
  // The quality starts at 9, a value no button stands for, so the 0 expected below must have come
  // from GetRecord. Note the order of the coordinates: pong before ping, and y before x.
  int channel = 0, yPong = 0, xPong = 0, yPing = 0, xPing = 0, quality = 9, rssi = 0;
  d().GetRecord(from, to, channel, yPong, xPong, yPing, xPing, notes, quality, rssi);
  EXPECT_EQ(from, "A");
  EXPECT_EQ(to, "B");
  EXPECT_EQ(channel, 5);
  EXPECT_EQ(notes, "note");
  EXPECT_EQ(quality, 0);
  // The field holds dBm, but the record gets the raw value, so the expected number goes through
  // the reverse conversion.
  EXPECT_EQ(rssi, DbmToRssi(high, -1));
}

TEST_F(LinkSurveyEditor, PredictionOnOrangeFromTheMaximumOn) {
  struct Case {
    int attenuation;
    bool orange;
  };
  // Predictions are stored in hundredths, so 6400 is 64.00 and already counts as reaching the
  // maximum, while 6399 does not. The negative values are not coloured.
  for (const Case& c : {Case{6600, true}, Case{6400, true}, Case{6399, false}, Case{-2, false},
                        Case{-1, false}}) {
    openNew(c.attenuation);
    EXPECT_EQ(d().edtsimatt->styleSheet().contains(QLatin1String("FF8000")), c.orange)
        << c.attenuation;
  }
  // With the maximum raised to 70 the limit lies at 7000, so 6600, orange before, is now below it.
  // The setting is changed before the new editor is opened.
  cfgMAXATTES = 70;
  openNew(6600);
  EXPECT_FALSE(d().edtsimatt->styleSheet().contains(QLatin1String("FF8000")));
}

TEST_F(LinkSurveyEditor, WithoutAPictureThePanelSaysWhyAndTheLayoutHolds) {
  ProgramLookScope look;
  AddArea(QString(), QString(), QStringLiteral("Yard"), QString());
  // The area just added has the highest id, which is how the test finds it.
  const int yard = int(value("SELECT MAX(id) FROM areas"));
  openNew(-1, 0, yard);
  EXPECT_FALSE(d().hasPicture());
  EXPECT_TRUE(d().pnlImage->isVisible());
  EXPECT_EQ(d().pnlImage->text(), "No area image");
  EXPECT_FALSE(d().sb->isVisible());
  EXPECT_FALSE(d().chkzoom->isVisible());
  EXPECT_FALSE(d().cboDevices->isVisible());
  EXPECT_FALSE(d().btnDel->isVisible());
  EXPECT_EQ(d().edtFromLocation->width(), d().edtArea->width());
  // The field is active here, so the click is refused because there is no picture and not for want
  // of a marker.
  d().edtLocationEnter(d().edtFromLocation);
  d().pbMouseDown(Qt::LeftButton, QPoint(10, 10));
  EXPECT_EQ(d().marks().xPing, -1);
  for (TdlgEditLocLinkQ* shown : {&d()}) {
    // The minimum size is the tightest case, where clipped or overlapping controls would show
    // first. The same check is repeated below for an editor with a picture.
    shown->resize(shown->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(layoutFaults(*shown), QStringList());
  }
  openNew();
  d().resize(d().minimumSize());
  QApplication::processEvents();
  EXPECT_EQ(layoutFaults(d()), QStringList());
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) d().grab().save(QString::fromLocal8Bit(shots) + "/link_survey_editor.png");
}

TEST_F(LinkSurveyEditor, SurveyAsksForAnotherChannelAndFillsTheResult) {
  openNew();
  d().cboChannel->setCurrentIndex(2);  // channel 3, the configuration's is 5
  // The answer is queued before the click because the question is asked while the click is being
  // handled. With No, the scan dialog must not open.
  ui().answer(mrNo);
  d().btnLocLinkQscan->click();
  ASSERT_EQ(ui().texts().size(), 1);
  EXPECT_TRUE(ui().texts()[0].startsWith(
      "The selected channel is different from the main configuration channel! (5)"));
  EXPECT_EQ(m_dialogs.shown(), 0);

  sim::SimSurvey::Script script;
  script.lines = {sim::SimSurvey::line(70, 90, 3, 3)};
  survey.setScript(script);
  ui().clear();
  ui().answer(mrYes);
  measureInScan();
  stampOld();
  d().btnLocLinkQscan->click();
  EXPECT_EQ(m_dialogs.shown(), 1);
  QList<QByteArray> starts;
  for (const QByteArray& t : dongle.commandTexts())
    if (t.startsWith("SURVEY")) starts << t;
  ASSERT_FALSE(starts.isEmpty());
  // The command carries the channel chosen in the editor, 03, and not the configuration's 5,
  // followed by the sync word 11 22 33 that the dialog showed.
  EXPECT_EQ(starts[0], "SURVEY 00 01 00 03 02 00 02 11 22 33 00");
  EXPECT_TRUE(touched());
  // A new record shows the text for a raw value of 0, so a different text that can also be
  // converted back means the measurement reached the field.
  EXPECT_NE(d().edtAtt->text(), QString::fromLatin1(RssiDbmText(0, -1)));
  int rssi = 0;
  EXPECT_TRUE(LinkSurveyAttenuationRssi(d().edtAtt->text(), &rssi));
  EXPECT_GE(d().selectedQuality(), 0);

  // In the VdS version the channel is not questioned.
  cfgVDSVER = true;
  ui().clear();
  // No answer is queued this time, and the empty message list below shows that none was needed.
  measureInScan();
  d().btnLocLinkQscan->click();
  EXPECT_TRUE(ui().texts().isEmpty());
  EXPECT_EQ(m_dialogs.shown(), 2);

  // Without a dongle nothing opens.
  gComPort = -1;
  // Both buttons check the port before anything else is shown: one message each, and the count of
  // dialogs stays at 2.
  d().btnLocLinkQscan->click();
  d().btnLocLinkQwiz->click();
  EXPECT_EQ(ui().texts(), (QStringList{"Dongle is not connected", "Dongle is not connected"}));
  EXPECT_EQ(m_dialogs.shown(), 2);
}

TEST_F(LinkSurveyEditor, AScanWithoutResultChangesNothingAndNoClassIsKeptAsMinusOne) {
  openNew();
  m_dialogs.then<TdlgLinkScan>([this](TdlgLinkScan& s) {
    // OK without a result only warns and keeps the dialog open, so the handler has to leave it
    // through Cancel.
    s.btnOk->click();
    EXPECT_EQ(ui().texts(), QStringList{"No attenuation or quality data available!"});
    s.btnCancel->click();
  });
  stampOld();
  d().btnLocLinkQscan->click();
  EXPECT_FALSE(touched());
  EXPECT_EQ(d().edtAtt->text(), QString::fromLatin1(RssiDbmText(0, -1)));
  EXPECT_EQ(d().selectedQuality(), 0);

  // A record kept without a class (-1) shows no class and is saved with -1.
  m_editor = std::make_unique<TdlgEditLocLinkQ>(&w());
  // The coordinates 1, 2, 3, 4 go in as yPong, xPong, yPing, xPing. Four different numbers make a
  // swapped pair visible in the last check, which reads them back as 4, 3, 2, 1.
  d().SetRecord(TdlgEditLocLinkQ::kModeEdit, areaId(), -1, cfgId(), 5, 1, 2, 3, 4, QString(), -1,
                -1, QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("Hall"));
  EXPECT_EQ(d().edtAtt->text(), QString::fromLatin1(RssiDbmText(-1, -1)));
  // With class -1 no button may be checked, not even the one for 0 that a new record starts with.
  for (QAbstractButton* b : d().qualityButtons) EXPECT_FALSE(b->isChecked());
  ui().clear();
  d().btnOk->click();
  EXPECT_EQ(ui().texts(), QStringList{"Invalid attenuation!"});
  d().edtAtt->setText(QStringLiteral("55"));
  d().btnOk->click();
  QString from, to, notes;
  int channel = 0, yPong = 0, xPong = 0, yPing = 0, xPing = 0, quality = 9, rssi = 0;
  d().GetRecord(from, to, channel, yPong, xPong, yPing, xPing, notes, quality, rssi);
  // Typing an attenuation makes the record acceptable but does not give it a class, so -1 has to
  // survive the save.
  EXPECT_EQ(quality, -1);
  EXPECT_EQ(rssi, DbmToRssi(55, -1));
  EXPECT_EQ(QList<int>({xPing, yPing, xPong, yPong}), QList<int>({4, 3, 2, 1}));
}

}  // namespace
