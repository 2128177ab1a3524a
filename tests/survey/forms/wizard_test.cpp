// The test-detector wizard offscreen, with the simulated dongle and a
// detector behind it: the step labels, instructions and pictures, the two
// un-commissioning steps, a failure that keeps the step, and closing.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "survey/LocLinkQwizardSteps.h"
#include "survey/forms/dlgLocLinkQwizardU.h"

namespace {

// Clicks through the wizard's steps and compares its labels and pictures with the step tables, and
// the commands sent with the simulated dongle's log. Leaving step 5 or step 12 sends this command,
// and the step advances only when the reply is good; the other steps merely turn the page. The
// fixture prepares the pictures, a detector and the port before a test builds its wizard. Commands
// are counted by exact text, so a change in one address byte would bring the count to zero.
const QByteArray kUncommission = "NODE-UNCOMM 11 22 33 00 00 00";

class Wizard : public SimLinkTest {
 protected:
  // The base set-up comes first because the resource folder and the dongle used below belong to
  // it. The pictures are copied into the test's own folder, where a test can remove one without
  // touching the shipped file.
  void SetUp() override {
    SimLinkTest::SetUp();
    for (const char* name : {"img1", "img2", "img3", "img4", "img5", "img7", "img7b", "img8"}) {
      const QString file = WizardPictureFile(QLatin1String(name));
      QFile::copy(shippedRes(file), env.resDir() + file);
    }
    sim::SimDevice detector;
    detector.type = 1;
    detector.address = 0;  // its address switches at 0
    dongle.withNetwork([&](sim::SimNetwork& net) { net.add(detector); });
    gComPort = kCom;
  }
  // Compared as images because QImage equality looks at the pixels, which QPixmap does not offer.
  static QImage shownPicture(const TdlgLocLinkQwizard& w) { return w.img->pixmap().toImage(); }
  static QImage picture(const TdlgLocLinkQwizard& w, const char* name) {
    return w.findChild<QLabel*>(QLatin1String(name))->pixmap().toImage();
  }
  int uncommissions() const { return dongle.commandTexts().count(kUncommission); }
};

TEST_F(Wizard, WalksTheSixteenStepsAndUncommissionsBothDetectors) {
  TdlgLocLinkQwizard w;
  EXPECT_EQ(w.windowTitle(), "Locations link Q wizard");
  EXPECT_EQ(w.size(), QSize(356, 492));
  const char* pictures[] = {"img1", "img2", "img3", "img4", "img5", "img2", "img7", "img8",
                            "img2", "img3", "img4", "img5", "img2", "img7b", "img8", "img1"};
  for (int step = 1; step <= 16; ++step) {
    EXPECT_EQ(w.step(), step);
    EXPECT_EQ(w.lblStep->text(), QStringLiteral("Step %1 of 16").arg(step));
    // The instructions use CR LF, while the notes box returns line feeds only.
    EXPECT_EQ(w.memNotes->toPlainText(), WizardStepInstruction(step).replace("\r\n", "\n"));
    EXPECT_FALSE(shownPicture(w).isNull()) << step;
    EXPECT_EQ(shownPicture(w), picture(w, pictures[step - 1])) << step;
    // The window is not shown here, so isVisible would be false at every step; isHidden tells
    // whether the button itself was hidden.
    EXPECT_EQ(w.btnNext->isHidden(), step == 16) << step;
    if (step < 16) w.btnNext->click();
    // The click has already moved the wizard on, so step is the page just left: the command
    // belongs to leaving step 5, not to entering it.
    if (step == 5) {
      EXPECT_EQ(uncommissions(), 1);
    }
    if (step == 12) {
      EXPECT_EQ(uncommissions(), 2);
    }
  }
  EXPECT_EQ(uncommissions(), 2);
  // Each un-commissioning sends two "." commands before its own, and no other step adds to the
  // log.
  EXPECT_EQ(dongle.commandTexts(),
            (QList<QByteArray>{".", ".", kUncommission, ".", ".", kUncommission}));
  EXPECT_TRUE(ui.messages().isEmpty());
  EXPECT_TRUE(w.FormCloseQuery());
}

TEST_F(Wizard, SamePicturesWhereTheStepsRepeatThem) {
  TdlgLocLinkQwizard w;
  EXPECT_EQ(picture(w, "img8").size(), QSize(320, 240));
  // These pictures have to differ, or the walk through the steps could not notice one shown in
  // place of the other.
  EXPECT_NE(picture(w, "img7"), picture(w, "img7b"));
  EXPECT_NE(picture(w, "img2"), picture(w, "img8"));
  const QByteArray shots = qgetenv("QV_SHOT_DIR");
  if (!shots.isEmpty()) {
    w.show();
    for (int i = 0; i < 3; ++i) w.btnNext->click();
    Clock::waitMs(100);
    w.grab().save(QString::fromLocal8Bit(shots) + "/wizard_step4.png");
  }
}

TEST_F(Wizard, FailedUncommissioningKeepsTheStep) {
  TdlgLocLinkQwizard w;
  // Five clicks lead from step 1 to 6, and six more to 12.
  for (int i = 0; i < 5; ++i) w.btnNext->click();  // through step 5 (detector A)
  for (int i = 0; i < 6; ++i) w.btnNext->click();
  ASSERT_EQ(w.step(), 12);
  // Scripted only now, so that the un-commissioning at step 5 has already succeeded. The error
  // serves one command, and the second click gets a normal reply.
  dongle.scriptReply("NODE-UNCOMM", sim::SimDongle::error("NO ANSWER"));
  w.btnNext->click();
  EXPECT_EQ(w.step(), 12);
  EXPECT_EQ(w.lblStep->text(), "Step 12 of 16");
  EXPECT_EQ(w.memNotes->toPlainText(), "The detector B will now be programmed as un-commissioned.");
  EXPECT_EQ(ui.texts(), QStringList{"Operation failed: NO ANSWER"});
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_TRUE(w.btnOk->isEnabled());
  w.btnNext->click();  // Next tries again
  EXPECT_EQ(w.step(), 13);
}

TEST_F(Wizard, ClosingIsRefusedWhileTheDetectorIsUncommissioned) {
  TdlgLocLinkQwizard w;
  w.show();
  for (int i = 0; i < 4; ++i) w.btnNext->click();
  ASSERT_EQ(w.step(), 5);
  dongle.setReplyDelayMs(150);
  bool tried = false;
  // Set before the click, which does not return until the reply is in. At 40 ms the callback falls
  // inside the 150 ms delay, while the command is still under way.
  ProgramTimer::singleShot(40, &w, [&] {
    tried = true;
    EXPECT_FALSE(w.btnOk->isEnabled());
    EXPECT_FALSE(w.btnNext->isEnabled());
    EXPECT_FALSE(w.FormCloseQuery());
    w.close();
    w.reject();
    EXPECT_TRUE(w.isVisible());
  });
  w.btnNext->click();
  // Without this the test would pass even if the callback had not run during the click.
  EXPECT_TRUE(tried);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.step(), 6);
  w.btnOk->click();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(Wizard, MissingPictureShowsItsNameAndTheStepGoesOn) {
  // Removed before the wizard is built, since the constructor already shows the picture of step 1.
  QFile::remove(env.resDir() + WizardPictureFile(QStringLiteral("img1")));
  TdlgLocLinkQwizard w;
  EXPECT_TRUE(w.img->pixmap().isNull());
  EXPECT_EQ(w.img->text(), "Picture not found: lqwiz_img1.svg");
  w.btnNext->click();
  EXPECT_FALSE(shownPicture(w).isNull());
}

TEST_F(Wizard, OpenerRefusesWithoutADongle) {
  // A port of -1 stands for no dongle; the opener must then report it instead of showing the
  // wizard.
  gComPort = -1;
  OpenLocLinkQwizard(nullptr);
  EXPECT_EQ(ui.texts(), QStringList{"Dongle is not connected"});
}

}  // namespace
