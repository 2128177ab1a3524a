#pragma once
// Shared by the maintenance wizards' tests: the simulated dongle behind the
// program's link, the wizards' pictures in the test's "res" folder, and what
// a wizard shows.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "dongle/DongleGlobals.h"
#include "platform/ProgramTimer.h"
#include "sim/SimLink.h"
#include "tools/ToolWizardSteps.h"
#include "tools/forms/ToolWizardFrame.h"

class ToolWizardTest : public SimLinkTest {
 protected:
  void SetUp() override {
    SimLinkTest::SetUp();
    cfgCOMSTX = 0;  // no pause between the bytes of a line
    for (const char* name : {"img1", "img2", "img3", "img4", "img5", "img7b", "img9", "img12",
                             "img13"}) {
      const QString file = ToolWizardPictureFile(QLatin1String(name));
      ASSERT_TRUE(QFile::copy(shippedRes(file), env.resDir() + file)) << qPrintable(file);
    }
    gComPort = kCom;
  }

  static QImage shownPicture(const TToolWizardFrame& w) { return w.img->pixmap().toImage(); }
  static QImage picture(const TToolWizardFrame& w, const QString& name) {
    const QLabel* holder = w.findChild<QLabel*>(name);
    return holder ? holder->pixmap().toImage() : QImage();
  }
  // The instruction as the memo holds it (line breaks without CR).
  static QString plain(QString text) { return text.replace(QStringLiteral("\r\n"), "\n"); }

  // Saves a picture of the wizard as the engineer sees it, when QV_SHOT_DIR
  // names a folder.
  static void shot(TToolWizardFrame& w, const QString& name) {
    const QByteArray dir = qgetenv("QV_SHOT_DIR");
    if (dir.isEmpty()) return;
    w.show();
    Clock::waitMs(50);
    w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // Presses Next on a shown wizard whose radio step answers slowly and tries
  // to close it (CLOSE's handler, Escape) while the step runs: refused, with
  // Next and CLOSE disabled and the progress bar shown. Afterwards CLOSE
  // works again.
  static void expectCloseRefusedDuringNext(TToolWizardFrame& w, sim::SimDongle& dongle,
                                           int delayMs) {
    dongle.setReplyDelayMs(delayMs);
    bool tried = false;
    ProgramTimer::singleShot(delayMs / 3, &w, [&] {
      tried = true;
      EXPECT_FALSE(w.btnOk->isEnabled());
      EXPECT_FALSE(w.btnNext->isEnabled());
      EXPECT_TRUE(w.pbOperation->isVisible());
      EXPECT_FALSE(w.FormCloseQuery());
      w.close();
      w.reject();
      EXPECT_TRUE(w.isVisible());
    });
    w.btnNext->click();
    dongle.setReplyDelayMs(0);
    EXPECT_TRUE(tried);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.pbOperation->isVisible());
    EXPECT_TRUE(w.btnOk->isEnabled());
  }

  // Every visible child of the wizard lies inside it and no two visible
  // controls of the same parent overlap.
  static void expectNoOverlap(TToolWizardFrame& w) {
    w.show();
    Clock::waitMs(20);
    const QList<QWidget*> all = w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QList<QWidget*> shown;
    for (QWidget* c : all)
      // The form's drawn border lies over everything and takes no input.
      if (c->isVisible() && !c->testAttribute(Qt::WA_TransparentForMouseEvents)) shown << c;
    for (QWidget* c : shown) {
      EXPECT_TRUE(w.rect().contains(c->geometry())) << qPrintable(c->objectName());
      // A control gets at least the size its texts need.
      const QSize hint = c->minimumSizeHint();
      if (hint.isValid()) {
        EXPECT_GE(c->width(), hint.width()) << qPrintable(c->objectName());
        EXPECT_GE(c->height(), hint.height()) << qPrintable(c->objectName());
      }
    }
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(shown.at(i)->geometry().intersects(shown.at(j)->geometry()))
            << qPrintable(shown.at(i)->objectName()) << " / "
            << qPrintable(shown.at(j)->objectName());
  }
};
