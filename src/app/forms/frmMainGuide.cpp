// The step-by-step guide panel above the map and the guide documents that
// the help buttons open.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include "app/AppGlobals.h"
#include "app/GuideSteps.h"
#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperPictures.h"

namespace {

// Returns a null pixmap whenever the picture cannot be found; ShowGuideStep then leaves the
// picture label hidden.
QPixmap guidePicture(TfrmMain* window, const GuidePicture& picture) {
  switch (picture.kind) {
    case GuidePicture::Kind::ToolIcon:
    case GuidePicture::Kind::DeviceIcon: {
      const ImageList& list = picture.kind == GuidePicture::Kind::ToolIcon ? window->ilCfgButton
                                                                           : window->ilCfgDevices;
      QImage image = list.image(picture.index);
      if (image.isNull()) return QPixmap();
      RecolourRed(image);
      return QPixmap::fromImage(image);
    }
    case GuidePicture::Kind::ButtonGlyph: {
      // The lookup returns gGuideControl if it is set, whatever the name, so the caller must have
      // cleared it for this step.
      QAbstractButton* button = window->FindBitBtnByName(nullptr, picture.name);
      return button ? button->icon().pixmap(64, 64) : QPixmap();
    }
    case GuidePicture::Kind::File: {
      // A name from the guide file is taken as a plain name of the res folder only.
      const QString path = FileNames::find(gResDir, picture.name);
      return path.isEmpty() ? QPixmap() : QPixmap(path);
    }
    case GuidePicture::Kind::None:
      break;
  }
  return QPixmap();
}

}  // namespace

// Empties the panel, reads the language's guide file afresh and looks up gGuideStep in it. A
// missing file, a failed read or an unknown step all end in the same way: the step becomes -1 and
// the guide is switched off.
void TfrmMain::ShowGuideStep() {
  imgGuide->setVisible(false);
  imgGuide->clear();
  memGuide->clear();
  lblGuide->clear();
  // Forgets the button found for the previous step; otherwise FindBitBtnByName would return it
  // again for this one.
  gGuideControl = nullptr;
  const QString file = FileNames::find(gResDir, QStringLiteral("dg_lang%1.txt").arg(cfgLANG));
  if (file.isEmpty()) gGuideStep = -1;
  GuideStep step;
  if (gGuideStep != -1) {
    bool ok = false;
    const QStringList lines = TextFile::readLines(file, &ok);
    if (ok) step = FindGuideStep(lines, gGuideStep);
  }
  if (!step.found) {
    gGuideStep = -1;
    // The box is unchecked before the handler is called, so the handler collapses the panel
    // instead of calling ShowGuideStep again.
    cboShowGuide->setChecked(false);
    cboShowGuideClick();
    cboShowGuide->setEnabled(false);
    return;
  }
  lblGuide->setText(step.title);
  memGuide->setPlainText(step.text);
  const QPixmap picture = guidePicture(this, ParseGuidePicture(step.specification));
  if (!picture.isNull()) {
    // The picture is fitted into 64 by 64 with its proportions kept: one of 128 by 64 becomes 64
    // by 32.
    imgGuide->setPixmap(picture.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation));
    imgGuide->setVisible(true);
  }
  memGuide->repaint();
  btnGuideNext->setEnabled(step.hasNext());
  btnGuidePrev->setEnabled(step.hasPrevious());
  QCoreApplication::processEvents();
}

// No range check is needed here, because ShowGuideStep switches the guide off if the new number
// has no step.
void TfrmMain::btnGuidePrevClick() {
  --gGuideStep;
  ShowGuideStep();
}

void TfrmMain::btnGuideNextClick() {
  ++gGuideStep;
  ShowGuideStep();
}

void TfrmMain::cboShowGuideClick() {
  if (cboShowGuide->isChecked()) {
    ShowGuideStep();
    // Asked a second time because ShowGuideStep unchecks the box when there is no step to show,
    // and the panel must then stay collapsed.
    if (cboShowGuide->isChecked()) {
      panGuide->setFixedHeight(100);
      pnlCoverGuide->setVisible(false);
    }
  } else {
    panGuide->setFixedHeight(0);
  }
  pb->update();
  QCoreApplication::processEvents();
}

void TfrmMain::btnCloseGuideClick() {
  cboShowGuide->setChecked(false);
  cboShowGuideClick();
}

// A button once found is kept in gGuideControl and returned regardless of the arguments until
// ShowGuideStep clears it. A failed search leaves it null, so the next call searches again.
// Without an owner the whole window is searched.
QAbstractButton* TfrmMain::FindBitBtnByName(QObject* owner, const QString& name) {
  if (gGuideControl) return gGuideControl;
  QObject* root = owner ? owner : this;
  const QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>(name);
  gGuideControl = buttons.isEmpty() ? nullptr : buttons.constFirst();
  return gGuideControl;
}

// Looks for the guide in the current language first and falls back to the file without a language
// suffix. The openDocument function, if set, replaces the desktop's own opener. The warning covers
// both a missing file and one that could not be opened.
void TfrmMain::btnShortGuidePdfClick(QObject* sender) {
  const QString number = QString::fromLatin1(Pad2(tagOf(sender)));
  const QString base = QStringLiteral("guide") + number + u'_' + cfgPREBMP;
  QString path = FileNames::find(gResDir, base + QStringLiteral("_lang%1.pdf").arg(cfgLANG));
  if (path.isEmpty()) path = FileNames::find(gResDir, base + QStringLiteral(".pdf"));
  const bool opened =
      !path.isEmpty() && (openDocument ? openDocument(path)
                                       : QDesktopServices::openUrl(QUrl::fromLocalFile(path)));
  if (!opened) ShowWarning(QStringLiteral("Help file not available!"));
}
