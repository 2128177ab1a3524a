/*
 * Shows the stored pictures of one configuration one at a time and passes each change on to the
 * project records as it happens. SetConfiguration must come first, since it sets the configuration
 * id that loading, adding and deleting use. m_ids holds the picture ids and m_index the place of
 * the shown one; adding and deleting change the records, run ReloadList, correct m_index and then
 * call ShowPicture and UpdateNotesEnabled. Notes are stored when their field loses the focus.
 */
#include "editor/forms/dlgEditCfgImgU.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/frmHelperU.h"
#include "app/forms/EditorDialog.h"
#include "project/ProjectGlobals.h"
#include "project/ProjectRecords.h"
#include "project/frmHelperCfgPictures.h"

namespace {

constexpr int kMaxPictures = 100;
constexpr int kNotesLength = 1024;

QPushButton* toolButton(QWidget* parent, const char* name, const char* hint, const QIcon& icon) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(QLatin1String(hint));
  b->setIcon(icon);
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(44, 38);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TdlgEditCfgImg::TdlgEditCfgImg(QWidget* owner)
    : EditorDialog(owner, QStringLiteral("dlgEditCfgImg")) {
  // These flags give a title bar without a close button, which leaves CLOSE as the visible way
  // out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);

  pnlImage = new QWidget(this);
  pnlImage->setObjectName(QStringLiteral("pnlImage"));
  pnlImage->setAutoFillBackground(true);
  QPalette silver = pnlImage->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  pnlImage->setPalette(silver);
  pnlImage->setMinimumSize(480, 320);
  auto* stack = new QGridLayout(pnlImage);
  stack->setContentsMargins(4, 4, 4, 4);
  lblImageCaption = new QLabel(pnlImage);
  lblImageCaption->setObjectName(QStringLiteral("lblImageCaption"));
  lblImageCaption->setAlignment(Qt::AlignCenter);
  img = new QLabel(pnlImage);
  img->setObjectName(QStringLiteral("img"));
  img->setAlignment(Qt::AlignCenter);
  img->setMinimumSize(1, 1);
  // The label ignores the size of its pixmap. Otherwise a scaled picture would set the label's
  // minimum size and keep the dialog from being made smaller again.
  img->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Both labels share one cell, so the caption shows in the picture's place while img has no
  // pixmap.
  stack->addWidget(lblImageCaption, 0, 0);
  stack->addWidget(img, 0, 0);
  layout->addWidget(pnlImage, 1);

  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(8);
  edtDate = new QLineEdit(this);
  edtDate->setObjectName(QStringLiteral("edtDate"));
  edtDate->setReadOnly(true);
  edtDate->setEnabled(false);
  edtNum = new QLineEdit(this);
  edtNum->setObjectName(QStringLiteral("edtNum"));
  edtNum->setReadOnly(true);
  edtNum->setAlignment(Qt::AlignCenter);
  edtNum->setFixedWidth(90);
  memNotes = new QPlainTextEdit(this);
  memNotes->setObjectName(QStringLiteral("memNotes"));
  memNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memNotes->setFixedHeight(70);
  memNotes->installEventFilter(this);
  limitMemoLength(memNotes, kNotesLength);
  fields->addWidget(new QLabel(QStringLiteral("Date:"), this), 0, 0);
  fields->addWidget(edtDate, 0, 1);
  fields->addWidget(edtNum, 0, 2);
  auto* notesLabel = new QLabel(QStringLiteral("Notes:"), this);
  notesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  fields->addWidget(notesLabel, 1, 0);
  fields->addWidget(memNotes, 1, 1, 1, 2);
  fields->setColumnStretch(1, 1);
  layout->addLayout(fields);

  QStyle* s = style();
  auto* row = new QHBoxLayout;
  btnAdd = toolButton(this, "btnAdd", "Add JPG image", s->standardIcon(QStyle::SP_FileDialogNewFolder));
  btnPrev = toolButton(this, "btnPrev", "Previous", s->standardIcon(QStyle::SP_ArrowLeft));
  btnNext = toolButton(this, "btnNext", "Next", s->standardIcon(QStyle::SP_ArrowRight));
  btnDe = toolButton(this, "btnDe", "Delete", s->standardIcon(QStyle::SP_TrashIcon));
  btndeall = toolButton(this, "btndeall", "Delete all images", s->standardIcon(QStyle::SP_DialogDiscardButton));
  btnOk = new QPushButton(QStringLiteral("CLOSE"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  btnOk->setMinimumSize(110, 38);
  for (QPushButton* b : {btnAdd, btnPrev, btnNext, btnDe, btndeall}) row->addWidget(b);
  row->addStretch(1);
  row->addWidget(btnOk);
  layout->addLayout(row);

  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(btnAdd); });
  connect(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnDe, &QPushButton::clicked, this, [this] { btnDeClick(btnDe); });
  connect(btndeall, &QPushButton::clicked, this, [this] { btnDeClick(btndeall); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  resize(760, 620);
  FormCreate();
  clearView();
}

void TdlgEditCfgImg::SetConfiguration(int cfgId, const QString& pathToAdd) {
  setWindowTitle(Translate(QStringLiteral("Configuration images")));
  m_cfgId = cfgId;
  m_pathToAdd = pathToAdd;
  ReloadList();
  ShowPicture();
  UpdateNotesEnabled();
  // The list is loaded before this call because btnAddClick checks the picture limit against it.
  // The null sender makes it take m_pathToAdd instead of asking for a file.
  if (!pathToAdd.isEmpty()) btnAddClick(nullptr);
}

void TdlgEditCfgImg::clearView() {
  m_picture = QPixmap();
  img->clear();
  lblImageCaption->clear();
  edtDate->clear();
  memNotes->clear();
}

void TdlgEditCfgImg::ReloadList() {
  clearView();
  edtNum->setText(QStringLiteral("0/0"));
  // Keeps at most the first 100 ids. An index past the new end goes back to 0: with index 4 and
  // four ids left, the first picture is selected. Callers that want another place set m_index
  // after this call.
  m_ids = LoadConfigurationPictures(m_cfgId).mid(0, kMaxPictures);
  if (m_ids.isEmpty() || m_index >= count()) m_index = 0;
}

void TdlgEditCfgImg::ShowPicture() {
  // While m_busy is set, memNotesExit does nothing, so a focus change during the refill cannot
  // store half-replaced notes. The former value is put back at the end, so a nested call does not
  // clear the flag too early.
  const bool wasBusy = m_busy;
  m_busy = true;
  clearView();
  if (m_ids.isEmpty()) {
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
  } else {
    btnPrev->setEnabled(m_index > 0);
    btnNext->setEnabled(m_index < count() - 1);
    const ConfigurationPicture picture = ReadConfigurationPicture(m_ids.at(m_index), true);
    edtDate->setText(picture.dateText);
    memNotes->setPlainText(picture.notes);
    // Only state 1 is shown as an image. A stored picture in any other state gives the caption,
    // and a record without a picture leaves the panel blank.
    if (picture.hasPicture && picture.picture.state == 1) {
      m_picture = QPixmap::fromImage(picture.picture.image);
      fitPicture();
    } else if (picture.hasPicture) {
      lblImageCaption->setText(Translate(QStringLiteral("Invalid image")));
    }
    // The index counts from 0 and the display from 1, so index 2 of 7 pictures reads "3/7".
    edtNum->setText(QString::number(m_index + 1) + u'/' + QString::number(count()));
  }
  m_busy = wasBusy;
}

void TdlgEditCfgImg::fitPicture() {
  if (m_picture.isNull()) return;
  // Scaling starts from the full m_picture each time, so repeated resizing does not add up losses.
  // The 8 pixels are the panel layout's margins, 4 on each side.
  img->setPixmap(m_picture.scaled(pnlImage->contentsRect().size() - QSize(8, 8), Qt::KeepAspectRatio,
                                  Qt::SmoothTransformation));
}

void TdlgEditCfgImg::UpdateNotesEnabled() { memNotes->setEnabled(!m_ids.isEmpty()); }

void TdlgEditCfgImg::btnAddClick(QObject* sender) {
  if (count() >= kMaxPictures) {
    ShowWarning(QStringLiteral("Maximum number of images reached!"));
    return;
  }
  const QString path = sender ? RunOpenDialog(
                                    QStringLiteral("JPG files (*.JPG)|*.JPG"),
                                    QStringLiteral("Choose image to add to the configuration"),
                                    QStringLiteral("JPG"), QString(), gProjectPath)
                              : m_pathToAdd;
  if (path.isEmpty()) return;
  AddConfigurationPicture(m_cfgId, QString(), path);
  ReloadList();
  // Selects the last entry of the reloaded list. An empty list keeps the index 0 that ReloadList
  // set.
  if (!m_ids.isEmpty()) m_index = count() - 1;
  ShowPicture();
  UpdateNotesEnabled();
  if (!sender) ShowInfo(QStringLiteral("Image added!"));
}

void TdlgEditCfgImg::btnPrevClick() {
  if (m_ids.isEmpty() || m_index <= 0) return;
  --m_index;
  ShowPicture();
  UpdateNotesEnabled();
}

void TdlgEditCfgImg::btnNextClick() {
  if (m_ids.isEmpty() || m_index >= count() - 1) return;
  ++m_index;
  ShowPicture();
  UpdateNotesEnabled();
}

void TdlgEditCfgImg::memNotesExit() {
  if (m_ids.isEmpty() || m_busy) return;
  // m_index still names the picture whose notes were on screen, so the text goes to that record.
  // ShowPicture then reads the record again and shows what was stored.
  EditConfigurationPicture(m_ids.at(m_index), memNotes->toPlainText());
  ShowPicture();
}

void TdlgEditCfgImg::btnDeClick(QObject* sender) {
  if (m_ids.isEmpty()) return;
  // btnDe passes the id of the shown picture, and any other sender passes -1, which is how
  // btndeall asks for the whole configuration. A false result leaves list and view as they are.
  const int id = sender == btnDe ? m_ids.at(m_index) : -1;
  if (!DeleteConfigurationPictures(id, m_cfgId)) return;
  // Remembered because ReloadList may reset the index to 0. Deleting the last of five pictures has
  // index 4; four remain, and qMin(4, 3) selects the new last one.
  const int remembered = m_index;
  ReloadList();
  if (!m_ids.isEmpty()) m_index = qMin(remembered, count() - 1);
  ShowPicture();
  UpdateNotesEnabled();
}

void TdlgEditCfgImg::btnOkClick() { acceptInput(); }

// A popup, such as the notes' context menu, also takes the focus but is left out: storing would
// refill the text and drop the selection the menu is meant for. The event still goes on to the
// base class.
bool TdlgEditCfgImg::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the notes stores them (also when they did not change).
  if (watched == memNotes && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    memNotesExit();
  return EditorDialog::eventFilter(watched, event);
}

void TdlgEditCfgImg::resizeEvent(QResizeEvent* event) {
  EditorDialog::resizeEvent(event);
  fitPicture();
}
