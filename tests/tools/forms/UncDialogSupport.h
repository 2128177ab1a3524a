/*
 * Opens the un-commissioning dialog along one of two paths and drives its grid with synthetic
 * mouse events. Both paths build a new dialog through make, which installs the configuration
 * callback before Init runs. The callback and selectConfiguration share the fixture's
 * configuration, while the devices go into the global design arrays.
 */
#pragma once
// The un-commissioning tool's dialog on the simulated network, with the main
// window's selected configuration given by the test.
#include <QApplication>
#include <QMouseEvent>

#include <memory>

#include "../UncToolSupport.h"
#include "design/DesignGlobals.h"
#include "tools/forms/UncGridView.h"
#include "tools/forms/dlgUncToolU.h"

#include <QComboBox>

class UncDialog : public UncToolTest {
 protected:
  void TearDown() override {
    // The dialog goes first, while the base fixture's environment still stands. If no dialog was
    // made, reset does nothing.
    dlg.reset();
    UncToolTest::TearDown();
  }
  // The dialog as the tab opens it, with or without a selected configuration.
  TdlgUncTool& fromTab(int s1, int s2, int s3, int channel) {
    make();
    // The tab has one channel, so it fills the main and all backup places. The wizard's sync word
    // gets the default.
    dlg->Init(s1, s2, s3, channel, 0, channel, channel, channel, channel, channel, 0x11, 0x22,
              0x33);
    return *dlg;
  }
  TdlgUncTool& fromWizard(int main, QList<int> backups, int ws1, int ws2, int ws3) {
    make();
    while (backups.size() < 4) backups << 0;
    // Init takes exactly four backups, so a short list is padded with 0: {3} becomes 3, 0, 0, 0.
    dlg->Init(0x11, 0x22, 0x33, 0, 1, main, backups.at(0), backups.at(1), backups.at(2),
              backups.at(3), ws1, ws2, ws3);
    return *dlg;
  }
  void make() {
    dlg = std::make_unique<TdlgUncTool>();
    // The configuration is read at each call, so a test may change it after the dialog is built.
    dlg->selectedConfiguration = [this] { return configuration; };
  }
  // A selected configuration of the main window and its design.
  void selectConfiguration(int channel, int backupList, int s1, int s2, int s3,
                           QList<QPair<int, int>> devices) {
    configuration.loaded = true;
    configuration.cfgId = 1;
    configuration.channel = channel;
    configuration.backupList = backupList;
    configuration.sync[0] = s1;
    configuration.sync[1] = s2;
    configuration.sync[2] = s3;
    gDeviceCount = int(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
      gDevType[i] = devices.at(i).first;
      gDevAddress[i] = devices.at(i).second;
    }
  }
  QStringList listTexts(std::initializer_list<QComboBox*> boxes) const {
    QStringList texts;
    for (QComboBox* box : boxes) texts << box->currentText();
    return texts;
  }
  QImage render(UncGridView* grid) const { return grid->grab().toImage(); }
  static QColor pixel(const QImage& image, const QPoint& at) { return image.pixelColor(at); }
  static void mouse(UncGridView* grid, QEvent::Type type, const QPoint& at) {
    // On release the button is no longer among those held, as Qt reports it.
    QMouseEvent event(type, QPointF(at), grid->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
  }
  static void doubleClick(UncGridView* grid, int col, int row) {
    // Qt delivers a double click as press, release, double-click, release.
    const QPoint at = grid->cellRect(col, row).center();
    mouse(grid, QEvent::MouseButtonPress, at);
    mouse(grid, QEvent::MouseButtonRelease, at);
    mouse(grid, QEvent::MouseButtonDblClick, at);
    mouse(grid, QEvent::MouseButtonRelease, at);
  }

  UncSelectedConfiguration configuration;
  // Declared after configuration, so it is destroyed before the member its callback reads.
  std::unique_ptr<TdlgUncTool> dlg;
};

