// Start-up's device definitions and pictures: the brand's device types and
// palette, and the recoloured tool and device pictures.
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/startup/DeviceDefinitions.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"
#include "platform/FileNames.h"
#include "app/frmHelperPictures.h"

namespace {

// Reads the device definitions, fits the form's controls to them, and prepares the picture lists
// that the form draws from. PreparePictures fills lists that are still empty, recolours their
// pictures, puts brand pictures in place of built-in symbols, and finally gives the tool buttons
// their icons. The two colours are transparency keys passed along with the pictures. Brand files
// are looked up through gResDir and cfgPREBMP, so both must be set beforehand.
const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);

// The path of a brand picture of the res folder; empty when there is none.
QString brandPicturePath(const QString& name) { return FileNames::find(gResDir, name); }

// With a prefix of "ab", type 3 is looked up as "ab_type3.bmp".
QString devicePicturePath(int type) {
  return brandPicturePath(cfgPREBMP + QStringLiteral("_type%1.bmp").arg(type));
}

QString smallDevicePicturePath(int type) {
  return brandPicturePath(cfgPREBMP + QStringLiteral("_stype%1.bmp").arg(type));
}

}  // namespace

void TfrmMain::LoadDeviceDefinitions() {
  ReadDeviceDefinitions();
  // With few types the frame is cut down to 124 pixels and the panel loses the same amount: a
  // frame of 200 gives d = 76. At 124 or less nothing changes, so a repeated call does not shrink
  // them again.
  if (gOfferedTypeCount < 3) {
    const int d = shaddDevice->height() - 124;
    if (d > 0) {
      shaddDevice->setFixedHeight(shaddDevice->height() - d);
      pnldevices->setFixedHeight(pnldevices->height() - d);
    }
  }
  FitDevicePalette();
  // The name is appended after the entries made by buildDirectCommandPage, which must have run;
  // the first entry stays selected.
  if (gOtype7Set) {
    cboOtherDcVtype->addItem(gTypeShortName[8]);
    cboOtherDcVtype->setCurrentIndex(0);
  }
}

QString TfrmMain::brandLogoPath() {
  return brandPicturePath(QStringLiteral("logodx_") + cfgPREBMP + QStringLiteral(".bmp"));
}

void TfrmMain::PreparePictures() {
  if (ilCfgButton.count() == 0)
    for (int i = 0; i < BuiltInPictures::kToolCount; ++i)
      ilCfgButton.add(BuiltInPictures::toolIcon(i), kRed);
  if (ilGrids.count() == 0) BuiltInPictures::addGridIcons(ilGrids);

  for (int i = 0; i < 32 && i < ilCfgButton.count(); ++i) {
    QImage image = ilCfgButton.image(i);
    RecolourRed(image);
    ilCfgButton.replace(i, image, kRed);
  }
  // An empty device list is filled as the passes go, so that a type's built-in
  // symbol is drawn only where no brand picture takes its place.
  const bool freshDevices = ilCfgDevices.count() == 0;
  // Both flags are taken before the loops, because the lists stop being empty as soon as the first
  // picture goes in.
  const bool freshSmall = ilCfgDevicesSmall.count() == 0;
  const int devices = freshDevices ? kDeviceTypeCount : ilCfgDevices.count();
  const int smallDevices = freshSmall ? kDeviceTypeCount : ilCfgDevicesSmall.count();
  // A symbol is appended only when t is exactly the next free index, so types must be asked for in
  // rising order without gaps.
  const auto ownDevice = [this](int t) {
    if (t == ilCfgDevices.count()) ilCfgDevices.add(BuiltInPictures::deviceSymbol(t), kRed);
    return ilCfgDevices.image(t);
  };
  const auto ownSmall = [this](int t) {
    if (t == ilCfgDevicesSmall.count())
      ilCfgDevicesSmall.add(BuiltInPictures::smallDeviceSymbol(t), Qt::white);
    return ilCfgDevicesSmall.image(t);
  };
  const auto put = [](ImageList& list, int i, const QImage& image, const QColor& transparent) {
    if (i == list.count())
      list.add(image, transparent);
    else
      list.replace(i, image, transparent);
  };

  // A brand picture that cannot be read ends the pass: the rest keep their look.
  for (int i = 0; i < 32 && i < devices; ++i) {
    const QString path = devicePicturePath(i);
    QImage image;
    if (!path.isEmpty()) {
      image = QImage(path);
      if (image.isNull()) break;
      RecolourWhite(image);
      // The key depends on the source: lime for brand pictures, red for the built-in symbols.
      put(ilCfgDevices, i, image, kLime);
    } else {
      image = ownDevice(i);
      RecolourWhiteToYellow(image);
      ilCfgDevices.replace(i, image, kRed);
    }
  }
  // Completes a new list after an early end or past the 32nd type. If the picture of type 5 was
  // unreadable, the list holds 0 to 4 and this loop goes on from 5.
  for (int t = ilCfgDevices.count(); freshDevices && t < kDeviceTypeCount; ++t) ownDevice(t);
  for (int i = 0; i < 32 && i < smallDevices; ++i) {
    const QString path = smallDevicePicturePath(i);
    QImage image;
    if (!path.isEmpty()) {
      image = QImage(path);
      if (image.isNull()) break;
    } else {
      image = ownSmall(i);
    }
    RecolourGreenToTheme(image);
    put(ilCfgDevicesSmall, i, image, Qt::white);
  }
  for (int t = ilCfgDevicesSmall.count(); freshSmall && t < kDeviceTypeCount; ++t) ownSmall(t);

  const auto toolIcon = [this](int i) { return QIcon(ilCfgButton.pixmap(i)); };
  // Only buttons that carry a toolIndex property take a picture from the list; the others keep
  // theirs.
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->property("toolIndex").isValid()) b->setIcon(toolIcon(b->property("toolIndex").toInt()));
  // The arrows come from the hidden buttons, so buildHiddenActions must have run.
  btnadvtools->setIcon(tagOf(btnadvtools) == 1 ? btndown1->icon() : btnup1->icon());
}
