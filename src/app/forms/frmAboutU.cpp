/*
 * Fills and shows one box in two roles, the start-up splash and the modal About box with its
 * language choice. ShowAbout gathers texts, height and picture from the brand's files in gResDir,
 * falls back to built-in ones, sizes the box and then shows it. AboutPicture remembers where its
 * picture comes from, so paintEvent can rebuild the scaled copy after release() or a change of
 * size. In the About box, btnOkClick stores a changed language, which takes effect at the next
 * start.
 */
#include "app/forms/frmAboutU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

#include "app/AppGlobals.h"
#include "app/BuiltInPictures.h"
#include "app/LanguageChoice.h"
#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "platform/FileNames.h"
#include "platform/Numbers.h"
#include "platform/ProgramTimer.h"
#include "platform/TextFile.h"

namespace {

// The box as it is made: its size and the line of the frame around the picture.
constexpr int kBoxWidth = 600;
constexpr int kBoxHeight = 600;
constexpr int kFrameLine = 3;

}  // namespace

// Nothing is changed until the file has been read, so after a failure the earlier picture and its
// source remain in force.
bool AboutPicture::showFile(const QString& path) {
  // Read past the pixmap cache, which would keep the full-size picture; the
  // brand's shipped picture is at the size shown and needs no scaling.
  QImage image(path);
  if (image.isNull()) return false;
  // Counted in device pixels: a label of 594 by 594 on a screen with ratio 1.5 needs 891 by 891.
  // Before the label has a size the picture is kept unscaled, and the first paint fits it.
  const QSize size = shownSize();
  if (!size.isEmpty() && image.size() != size)
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  m_path = path;
  m_source = Source::File;
  m_shown = QPixmap::fromImage(std::move(image));
  if (!size.isEmpty()) m_shown.setDevicePixelRatio(devicePixelRatio());
  update();
  return true;
}

void AboutPicture::showBuiltIn() {
  m_source = Source::BuiltIn;
  m_shown = fit(full());
  update();
}

// Source and path stay, so hasPicture() remains true while holdsPicture() turns false, and the
// next paint can fetch the picture again.
void AboutPicture::release() { m_shown = QPixmap(); }

// Loads or draws the picture afresh on each call, as the full-size one is not stored. A brand file
// must therefore stay readable for as long as the box may be painted.
QPixmap AboutPicture::full() const {
  if (m_source == Source::File) return QPixmap::fromImage(QImage(m_path));
  return QPixmap::fromImage(BuiltInPictures::aboutBackground(600, 600));
}

QSize AboutPicture::shownSize() const { return contentsRect().size() * devicePixelRatio(); }

// As a label with scaled contents scales its picture.
QPixmap AboutPicture::fit(const QPixmap& picture) const {
  const QSize size = shownSize();
  // Nothing to scale, no area to scale to, or the right size already: the picture goes back
  // untouched.
  if (picture.isNull() || size.isEmpty() || picture.size() == size) return picture;
  QPixmap scaled = QPixmap::fromImage(
      picture.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  scaled.setDevicePixelRatio(devicePixelRatio());
  return scaled;
}

void AboutPicture::paintEvent(QPaintEvent* event) {
  if (m_source == Source::None) {
    QLabel::paintEvent(event);
    return;
  }
  // True after release(), after a resize and after a move to a screen with another pixel ratio;
  // otherwise the kept copy is painted without scaling.
  if (m_shown.isNull() || m_shown.size() != shownSize())
    m_shown = fit(full());
  QPixmap pix = m_shown;
  // QLabel's own painting is bypassed from here on, so the greyed look of a disabled label and the
  // frame have to be drawn by hand.
  if (!isEnabled()) {
    QStyleOption option;
    option.initFrom(this);
    pix = style()->generatedIconPixmap(QIcon::Disabled, pix, &option);
  }
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemPixmap(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), pix);
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Qt holds back the resize event of a widget not yet shown. So layOut, which uses controls that
  // do not exist yet, is not run by this call, and the constructor calls it itself at the end.
  resize(kBoxWidth, kBoxHeight);
  QV_MAKE(Panel1, QFrame, this);
  Panel1->setFrameShape(QFrame::Box);
  Panel1->setLineWidth(kFrameLine);
  m_picture = new AboutPicture(Panel1);  // the picture comes with ShowAbout
  Image1 = m_picture;
  Image1->setObjectName(QStringLiteral("Image1"));
  QV_MAKE(lblTitle, QLabel, Panel1);
  QFont title = lblTitle->font();
  title.setPointSize(14);
  title.setBold(true);
  lblTitle->setFont(title);
  lblTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QV_MAKE(lblTitleVDS, QLabel, QStringLiteral("VdS "), Panel1);
  lblTitleVDS->setFont(title);
  lblTitleVDS->setVisible(false);
  QV_MAKE(lblrow1, QLabel, Panel1);
  lblrow1->setWordWrap(true);
  lblrow1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QV_MAKE(lblAction, QLabel, Panel1);
  lblAction->setAutoFillBackground(true);
  QPalette sky = lblAction->palette();
  sky.setColor(QPalette::Window, QColor(166, 202, 240));
  lblAction->setPalette(sky);
  lblAction->setContentsMargins(10, 0, 10, 0);
  QFont action = lblAction->font();
  action.setPointSize(12);
  lblAction->setFont(action);
  QV_MAKE(btnOk, QPushButton, QStringLiteral("CLOSE"), Panel1);
  btnOk->setDefault(true);
  btnOk->setFixedSize(110, 34);
  QV_MAKE(Panel46, QFrame, Panel1);
  Panel46->setFrameShape(QFrame::Box);
  QV_MAKE(cbolang, QComboBox, Panel46);
  QV_MAKE(lstlang, QListWidget, this);
  lstlang->setVisible(false);
  QV_MAKE(mem, QPlainTextEdit, this);
  mem->setVisible(false);
  QV_MAKE(Timer1, ProgramTimer, this);
  Timer1->setInterval(2500);
  Shape2 = new ClientFrame(this);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(Timer1, &ProgramTimer::timeout, this, [this] { Timer1Timer(); });
  layOut();
}

// Needs all the controls it places. In a box of 600 by 600 the body text starts at 280, 110 and is
// 370 high, and the action line below it starts at 490. In a low box the text keeps at least 60: a
// height of 280 would leave only 50.
void TfrmAbout::layOut() {
  const int w = width(), h = height();
  Panel1->setGeometry(rect());
  // The inside of the panel's frame: with a line of 3, a box 600 wide leaves 594 for the picture.
  Image1->setGeometry(Panel1->contentsRect());
  lblTitle->setGeometry(w - 260, 20, 230, 30);
  lblTitleVDS->setGeometry(w - 330, 20, 70, 30);
  lblrow1->setGeometry(w / 2 - 20, 110, 300, qMax(60, h - 230));
  lblAction->setGeometry(w / 2 - 20, h - 110, w / 2 + 10, 36);
  btnOk->move(w - 130, h - 56);
  Panel46->setGeometry(20, h - 58, 190, 38);
  cbolang->setGeometry(4, 4, 182, 30);
}

void TfrmAbout::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  layOut();
}

QString TfrmAbout::builtInNotice() const {
  const char* const sentences[] = {
      "Quorvel plans, installs, commissions and services wireless fire-detection systems.",
      "It is a tool for trained engineers.",
      "Every design must be checked on site by a radio survey before installation.",
      "The maker accepts no liability for designs that were not checked in this way.",
      "All rights reserved.",
  };
  QStringList out;
  for (const char* s : sentences) out.append(Translate(QLatin1String(s)));
  return out.join(QStringLiteral("\n\n"));
}

// For the stem "about_", a cfgPREBMP of "X" and language 2 this looks for about_X_lang2.txt, then
// about_X.txt. The number is filled into the last piece alone, so a percent sign in cfgPREBMP does
// no harm.
QString TfrmAbout::brandTextPath(const QString& stem) {
  const QString path =
      FileNames::find(gResDir, stem + cfgPREBMP + QStringLiteral("_lang%1.txt").arg(cfgLANG));
  if (!path.isEmpty()) return path;
  return FileNames::find(gResDir, stem + cfgPREBMP + QStringLiteral(".txt"));
}

// A missing file and one that cannot be read both give an empty text, which the callers answer
// with their own fallback.
QString TfrmAbout::readBrandText(const QString& stem) {
  const QString path = brandTextPath(stem);
  if (path.isEmpty()) return QString();
  bool ok = false;
  const QString text = TextFile::read(path, &ok);
  return ok ? text : QString();
}

// The box's height: the brand's dimension file sets it; without one the box
// is the standard height, and a file without a height leaves it at `current`.
int TfrmAbout::brandHeight(int current) {
  if (brandTextPath(QStringLiteral("about_dim_")).isEmpty()) return kBoxHeight;
  const QString dim = readBrandText(QStringLiteral("about_dim_")).trimmed();
  int value = 0;
  // Text that is no number, zero and negative values all count as no height.
  if (!dim.isEmpty() && StrToIntChecked(dim, &value) && value > 0) return value;
  return current;
}

QString TfrmAbout::BrandPicturePath() {
  return FileNames::find(gResDir, QStringLiteral("logoabout_") + cfgPREBMP + QStringLiteral(".bmp"));
}

// May be called again on the same box: texts, height and language lists are set anew each time,
// and the parts that belong to only one role are shown or hidden to suit.
void TfrmAbout::ShowAbout(const QString& version, bool splash) {
  btnOk->setText(Translate(QStringLiteral("CLOSE")));
  lblTitle->setText(version);
  lblrow1->clear();
  lblAction->clear();
  lblrow1->setVisible(false);
  lblAction->setVisible(splash);
  btnOk->setVisible(!splash);

  QString body = builtInNotice();
  const QString about = readBrandText(QStringLiteral("about_"));
  mem->setPlainText(about);
  // The brand's text replaces the whole notice, but a file with nothing except white space does
  // not.
  if (!about.trimmed().isEmpty()) body = about;
  resize(kBoxWidth, brandHeight(height()));
  layOut();  // the picture is scaled to the size the box gets here
  // The built-in background is drawn only when no logo file replaces it.
  const QString logo = BrandPicturePath();
  // showFile is tried whenever a logo file was found. The built-in picture follows only if that
  // gave nothing and no earlier call has set a picture.
  if ((logo.isEmpty() || !m_picture->showFile(logo)) && !m_picture->hasPicture())
    m_picture->showBuiltIn();
  lblrow1->setText(body);
  lblrow1->setVisible(true);

  if (splash) {
    Panel46->setVisible(false);
  } else {
    // The two lists run in parallel: row i of cbolang shows the name and row i of the hidden
    // lstlang holds the number that btnOkClick saves. Both must be filled in the same order.
    cbolang->clear();
    lstlang->clear();
    for (const LanguageOption& option : OfferedLanguages()) {
      cbolang->addItem(option.name);
      lstlang->addItem(QString::number(option.number));
    }
    cbolang->setCurrentIndex(-1);
    const QString wanted = QString::number(PreselectedLanguage());
    // If the wanted language is not on offer, the first entry is selected.
    int position = 0;
    for (int i = 0; i < lstlang->count(); ++i)
      if (lstlang->item(i)->text() == wanted) {
        position = i;
        break;
      }
    cbolang->setCurrentIndex(position);
    // With fewer than two languages there is nothing to choose, so the panel stays hidden.
    Panel46->setVisible(lstlang->count() >= 2);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Puts centre on centre: in a free area of 1920 by 1040 at 0, 0 a box of 600 by 600 goes to
    // 959 - 299 = 660 and 519 - 299 = 220.
    move(area.center() - rect().center());
  }
  if (splash) {
    show();
    // Paints the splash at once, since a program still starting up may not get to its event loop
    // for a while.
    repaint();
  } else {
    exec();
  }
}

void TfrmAbout::btnOkClick() {
  // Hides the box first, so the restart message below appears without it. exec() in ShowAbout
  // returns only after this handler has finished.
  accept();
  const int position = cbolang->currentIndex();
  // The combo box has no current row while its list is empty, as in a box shown only as a splash.
  if (position < 0 || position >= lstlang->count()) return;
  const QString chosen = lstlang->item(position)->text();
  // Measured against the language in force: choosing that one saves nothing and brings no message.
  if (chosen == QString::number(cfgLANG)) return;
  SaveLanguageChoice(chosen.toInt());
  ShowWarning(QStringLiteral("To apply new settings, close and restart Quorvel."));
}

void TfrmAbout::Timer1Timer() {
  // Stopped first so that the timer acts once and does not fire again on a hidden box.
  Timer1->stop();
  hide();
  close();
}

void TfrmAbout::ReleasePicture() { m_picture->release(); }

// Does not call QDialog's handler, which would reject the dialog. Hiding the box is enough to end
// a running exec().
void TfrmAbout::closeEvent(QCloseEvent* event) {
  hide();
  ReleasePicture();  // the splash stays allocated, hidden, to the end of the run
  event->accept();
}
