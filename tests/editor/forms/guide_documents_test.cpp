// The guide documents: every help button and the quick start button open the
// shipped PDF of their page through the viewer seam, and each shipped PDF is a
// sound file whose text holds its title. With QV_GUIDE_SHOT_DIR set, the
// window is also saved on each page, in the program's own look, as the
// pictures of the guides (scripts/guide-shots.sh runs this under Xvfb).
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "support/MapWindowSupport.h"
#include "app/Settings.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "support/DialogLayout.h"
#include "design/frmHelperBuilding.h"
#include "design/frmHelperDevices.h"

namespace {

struct HelpPage {
  int tag;
  const char* button;
  const char* title;  // the first line of the guide's text
  const char* shot;   // the picture of the page in docs/guide/img
};

const HelpPage kPages[] = {
    {0, "btnShortGuidePdf", "Quorvel quick start guide", "overview.png"},
    {1, "btnhelp1", "Site information", "site.png"},
    {2, "btnhelp2", "Areas", "areas.png"},
    {3, "btnhelp3", "Configurations", "configurations.png"},
    {4, "btnhelp4", "Designing a configuration", "design.png"},
    {5, "btnhelp5", "Commissioning", "commissioning.png"},
    {6, "btnhelp6", "Diagnostic", "diagnostic.png"},
    {7, "btnhelp7", "RF energy scan", "energy-scan.png"},
    {8, "btnhelp8", "Links quality", "links-quality.png"},
};

QString guideName(int tag) { return QStringLiteral("guide%1_QVL.pdf").arg(tag, 2, 10, QChar(u'0')); }
QString shippedGuide(int tag) { return QStringLiteral(QV_BIN_DIR "/res/") + guideName(tag); }

// Runs a command-line tool; its standard output, or a null string when it fails.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

class GuideDocuments : public MapWindowTest {
 protected:
  // Shows the page that holds `tag`'s button, as the user reaches it.
  void openPage(int tag) {
    TfrmMain& m = w();
    if (tag >= 1 && tag <= 3) {
      m.pcMain->setActivePage(m.tsSiteInfo);
      m.pcMainChange(m.pcMain);
    } else if (tag <= 6) {
      openDesign();
      QWidget* page[] = {m.tsCfgDesign, m.tsCfgCommissioning, m.tsCfgDiagnostic};
      m.pcCfg->setActivePage(page[qMax(0, tag - 4)]);
      m.pcCfgChange(m.pcCfg);
    } else {
      m.pcMain->setPageVisible(m.tsSurvey, true);
      m.pcMain->setActivePage(m.tsSurvey);
      m.pcMainChange(m.pcMain);
      m.pcSurvey->setActivePage(tag == 7 ? m.tsSurveyEnergyScan : m.tsSurveyLinksQ);
      m.pcSurveyChange(m.pcSurvey);
    }
    QApplication::processEvents();
  }
  // A small design on the plan, so that the pictures show what the guides explain.
  void drawExample() {
    const int c = cfgId();
    AddDevice(c, kTypePtir, 300, 200);
    AddDevice(c, kTypePtir, 900, 200);
    AddDevice(c, kTypeThermalRor, 300, 600);
    AddDevice(c, kTypeMcp, 900, 600);
    AddWall(c, 100, 420, 1100, 420, 4, 12, QStringLiteral("Brick"));
    w().tbCfgZoom->setValue(6);  // the whole plan in view
    w().tbCfgZoomChange(nullptr);
  }
};

TEST_F(GuideDocuments, EveryHelpButtonOpensTheGuideOfItsPage) {
  for (const HelpPage& page : kPages)
    ASSERT_TRUE(QFile::copy(shippedGuide(page.tag), m_env.resDir() + guideName(page.tag)))
        << "the build did not write " << qPrintable(guideName(page.tag));
  QStringList opened;
  w().openDocument = [&](const QString& path) {
    opened.append(path);
    return true;
  };
  const QByteArray shots = qgetenv("QV_GUIDE_SHOT_DIR");
  std::unique_ptr<ProgramLookScope> look;
  if (!shots.isEmpty()) {
    look = std::make_unique<ProgramLookScope>();
    w().resize(1280, 800);
    drawExample();
  }
  w().ReloadProject(true);  // as opening the project shows it
  for (const HelpPage& page : kPages) {
    SCOPED_TRACE(page.button);
    openPage(page.tag);
    auto* button = w().findChild<QPushButton*>(QString::fromLatin1(page.button));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    if (!shots.isEmpty()) {
      EXPECT_TRUE(w().grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(page.shot)));
    }
    button->click();
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened.takeLast(), m_env.resDir() + guideName(page.tag));
  }
  EXPECT_TRUE(ui().messages().isEmpty());

  // The viewer refusing the file is the same as no file.
  w().openDocument = [](const QString&) { return false; };
  w().btnhelp4->click();
  ASSERT_EQ(ui().messages().size(), 1);
  EXPECT_EQ(ui().messages().first().text, QStringLiteral("Help file not available!"));
}

TEST(GuideFiles, ShippedGuidesAreSoundPdfsThatNameTheirPage) {
  if (QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    GTEST_SKIP() << "qpdf and pdftotext (scripts/install-deps.sh) are not installed";
  for (const HelpPage& page : kPages) {
    SCOPED_TRACE(page.button);
    const QString pdf = shippedGuide(page.tag);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_FALSE(run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).isNull());
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QString::fromLatin1(page.title))) << qPrintable(text.left(200));
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvel")));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QString::fromLatin1(page.title))) << "the document's title";
  }
}

}  // namespace
