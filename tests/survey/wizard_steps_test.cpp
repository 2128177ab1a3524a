// The steps of the test-detector wizard: which picture and instruction each
// shows, the two radio steps, and the shipped step pictures.
#include <gtest/gtest.h>

#include <QFile>

#include "app/AppGlobals.h"
#include "survey/LocLinkQwizardSteps.h"
#include "support/TestEnv.h"

namespace {

TEST(WizardSteps, PicturesFollowTheStepTable) {
  // Steps count from 1, so step 5 reads expected[4], img5. Steps 9 to 15 repeat the pictures of
  // steps 2 to 8, except that step 14 has img7b where step 7 has img7.
  const char* expected[] = {"img1", "img2", "img3", "img4", "img5", "img2", "img7", "img8",
                            "img2", "img3", "img4", "img5", "img2", "img7b", "img8", "img1"};
  for (int step = 1; step <= kWizardStepCount; ++step)
    EXPECT_EQ(WizardStepPicture(step), QLatin1String(expected[step - 1])) << step;
  // Both neighbours of the range 1 to 16 must give an empty name rather than read past the table.
  EXPECT_TRUE(WizardStepPicture(0).isEmpty());
  EXPECT_TRUE(WizardStepPicture(17).isEmpty());
}

TEST(WizardSteps, InstructionsAndLabels) {
  TestEnv env;
  env.helper();
  EXPECT_EQ(WizardStepLabel(12), "Step 12 of 16");
  EXPECT_EQ(WizardStepInstruction(3), "Set detector A address to 0.");
  EXPECT_EQ(WizardStepInstruction(10), "Set detector B address to 0.");
  EXPECT_EQ(WizardStepInstruction(14), "Set detector B address to 2.");
  EXPECT_EQ(WizardStepInstruction(11),
            "Insert one battery in the position 2 of the detector B.\r\n\r\n"
            "Wait for the long green blink of detector LED.");
  EXPECT_EQ(WizardStepInstruction(15),
            "Insert one battery in the position 1 of the detector B.\r\n\r\n"
            "Wait for the long green blink of detector LED.");
  EXPECT_TRUE(WizardStepInstruction(16).startsWith("The procedure is complete.\r\n\r\n"));
  // Steps 5 and 12 are the two radio steps, one per detector, and are also the two that show img5.
  for (int step = 1; step <= kWizardStepCount; ++step)
    EXPECT_EQ(WizardStepUncommissions(step), step == 5 || step == 12) << step;
}

TEST(WizardSteps, ShippedPicturesDrawAtTheirSize) {
  TestEnv env(true);
  for (const char* name : {"img1", "img2", "img3", "img4", "img5", "img7", "img7b", "img8"}) {
    const QImage image = LoadWizardPicture(QLatin1String(name));
    // ASSERT leaves the test here, so the pixel reads below never run on a null image.
    ASSERT_FALSE(image.isNull()) << name;
    EXPECT_EQ(image.size(), QSize(320, 240)) << name;
    // Drawn, not blank: more than one colour.
    const QRgb first = image.pixel(0, 0);
    bool drawn = false;
    // Samples every seventh pixel, at most 46 by 35 points, and stops at the first that differs
    // from the top left corner.
    for (int y = 0; y < image.height() && !drawn; y += 7)
      for (int x = 0; x < image.width() && !drawn; x += 7) drawn = image.pixel(x, y) != first;
    EXPECT_TRUE(drawn) << name;
  }
  // The pictures differ where the steps say they do.
  EXPECT_NE(LoadWizardPicture(QStringLiteral("img7")), LoadWizardPicture(QStringLiteral("img7b")));
}

TEST(WizardSteps, MissingOrBrokenPictureIsNull) {
  TestEnv env;
  EXPECT_TRUE(LoadWizardPicture(QStringLiteral("img1")).isNull());
  // The file now exists under the name the loader looks for, so the null result must come from the
  // unreadable content and not from absence as with img1.
  env.writeFile(env.resDir(), WizardPictureFile(QStringLiteral("img2")), "<svg broken");
  EXPECT_TRUE(LoadWizardPicture(QStringLiteral("img2")).isNull());
}

}  // namespace
