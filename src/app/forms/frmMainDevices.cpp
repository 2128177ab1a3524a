// Start-up's device definitions and pictures: the brand's device types and
// palette, and the recoloured tool and device pictures.
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/DeviceDefinitions.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "design/DeviceTypes.h"
#include "platform/FileNames.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kLime(0, 255, 0);

// A brand picture of the res folder; null when absent or unreadable.
QImage brandPicture(const QString& name) {
  const QString path = FileNames::find(gResDir, name);
  return path.isEmpty() ? QImage() : QImage(path);
}

}  // namespace

void TfrmMain::LoadDeviceDefinitions() {
  ReadDeviceDefinitions();
  if (gOfferedTypeCount < 3) {
    const int d = shaddDevice->height() - 124;
    if (d > 0) {
      shaddDevice->setFixedHeight(shaddDevice->height() - d);
      pnldevices->setFixedHeight(pnldevices->height() - d);
    }
  }
  if (gOtype7Set) {
    cboOtherDcVtype->addItem(gTypeShortName[8]);
    cboOtherDcVtype->setCurrentIndex(0);
  }
}

void TfrmMain::PreparePictures() {
  if (ilCfgButton.count() == 0)
    for (int i = 0; i < BuiltInPictures::kToolCount; ++i)
      ilCfgButton.add(BuiltInPictures::toolIcon(i), kRed);
  if (ilCfgDevices.count() == 0)
    for (int t = 0; t < kDeviceTypeCount; ++t)
      ilCfgDevices.add(BuiltInPictures::deviceSymbol(t), kRed);
  if (ilCfgDevicesSmall.count() == 0)
    for (int t = 0; t < kDeviceTypeCount; ++t)
      ilCfgDevicesSmall.add(BuiltInPictures::smallDeviceSymbol(t), Qt::white);
  if (ilGrids.count() == 0) BuiltInPictures::addGridIcons(ilGrids);

  for (int i = 0; i < 32 && i < ilCfgButton.count(); ++i) {
    QImage image = ilCfgButton.image(i);
    TfrmHelper::RecolourRed(image);
    ilCfgButton.replace(i, image, kRed);
  }
  // A brand picture that cannot be read ends the pass: the rest keep their look.
  for (int i = 0; i < 32 && i < ilCfgDevices.count(); ++i) {
    const QString name = cfgPREBMP + QStringLiteral("_type%1.bmp").arg(i);
    QImage image;
    if (FileNames::exists(gResDir, name)) {
      image = brandPicture(name);
      if (image.isNull()) break;
      TfrmHelper::RecolourWhite(image);
      ilCfgDevices.replace(i, image, kLime);
    } else {
      image = ilCfgDevices.image(i);
      TfrmHelper::RecolourWhiteToYellow(image);
      ilCfgDevices.replace(i, image, kRed);
    }
  }
  for (int i = 0; i < 32 && i < ilCfgDevicesSmall.count(); ++i) {
    const QString name = cfgPREBMP + QStringLiteral("_stype%1.bmp").arg(i);
    QImage image;
    if (FileNames::exists(gResDir, name)) {
      image = brandPicture(name);
      if (image.isNull()) break;
    } else {
      image = ilCfgDevicesSmall.image(i);
    }
    TfrmHelper::RecolourGreenToTheme(image);
    ilCfgDevicesSmall.replace(i, image, Qt::white);
  }

  const auto toolIcon = [this](int i) { return QIcon(ilCfgButton.pixmap(i)); };
  for (QToolButton* b : findChildren<QToolButton*>())
    if (b->property("toolIndex").isValid()) b->setIcon(toolIcon(b->property("toolIndex").toInt()));
  btnadvtools->setIcon(tagOf(btnadvtools) == 1 ? btndown1->icon() : btnup1->icon());
}
