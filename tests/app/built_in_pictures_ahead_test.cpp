#include <gtest/gtest.h>

#include <QImage>

#include "app/BuiltInPictures.h"
#include "app/BuiltInPicturesAhead.h"
#include "app/frmHelperU.h"

namespace {

// Every picture of the set against the one drawn on the spot.
void expectDrawnAsOnTheSpot(BuiltInPicturesAhead& ahead) {
  EXPECT_EQ(ahead.appIcon(), BuiltInPictures::appIcon(64));
  EXPECT_EQ(ahead.brandLogo(), BuiltInPictures::brandLogo());
  for (int i = 0; i < BuiltInPictures::kToolCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ahead.toolIcon(i), BuiltInPictures::toolIcon(i));
    QImage grey = BuiltInPictures::toolIcon(i);
    TfrmHelper::RecolourRed(grey);
    EXPECT_EQ(ahead.greyToolIcon(i), grey);
  }
  for (int i = 0; i < BuiltInPictures::kGridIconCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ahead.gridIcon(i), BuiltInPictures::gridIcon(i));
  }
}

}  // namespace

// The pictures drawn on the helper are those drawn on the spot, asked for
// once or more; so are those of a set never started or already let go.
TEST(BuiltInPicturesAhead, GivesThePicturesDrawnOnTheSpot) {
  BuiltInPicturesAhead ahead;
  ahead.start();
  EXPECT_TRUE(ahead.started());
  expectDrawnAsOnTheSpot(ahead);
  EXPECT_EQ(ahead.toolIcon(7), BuiltInPictures::toolIcon(7));  // asked for again
  ahead.release();
  EXPECT_FALSE(ahead.started());
  expectDrawnAsOnTheSpot(ahead);

  BuiltInPicturesAhead never;
  expectDrawnAsOnTheSpot(never);
}

// A picture outside the set is drawn on the spot; a set let go or dropped
// while its helper still draws waits for it.
TEST(BuiltInPicturesAhead, OutsideTheSetAndLetGoEarly) {
  BuiltInPicturesAhead ahead;
  ahead.start();
  EXPECT_EQ(ahead.toolIcon(BuiltInPictures::kToolCount),
            BuiltInPictures::toolIcon(BuiltInPictures::kToolCount));
  EXPECT_EQ(ahead.gridIcon(-1), BuiltInPictures::gridIcon(-1));
  BuiltInPicturesAhead early;
  early.start();
  early.release();
  EXPECT_EQ(early.gridIcon(3), BuiltInPictures::gridIcon(3));
  {
    BuiltInPicturesAhead dropped;
    dropped.start();
  }
}
