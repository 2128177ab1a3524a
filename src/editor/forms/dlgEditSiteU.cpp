/*
 * Edits one notes text: SetNotes loads it, OK copies it, and GetNotes returns that copy, which
 * stays empty if the form is cancelled.
 */
#include "editor/forms/dlgEditSiteU.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "app/frmHelperU.h"

namespace {

constexpr int kMemoLength = 1024;

}  // namespace

TdlgEditSite::TdlgEditSite(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgEditSite")) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  lblDetails = new QLabel(QStringLiteral("Notes"), this);
  lblDetails->setObjectName(QStringLiteral("lblDetails"));
  memDetails = new QPlainTextEdit(this);
  memDetails->setObjectName(QStringLiteral("memDetails"));
  inputMemo(memDetails, kMemoLength);
  layout->addWidget(lblDetails);
  layout->addWidget(memDetails, 1);
  layout->addSpacing(6);
  layout->addLayout(buttonRow());
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  resize(480, 340);
  FormCreate();
}

// The caption depends on the mode, so it is set here and not in the constructor. The whole text
// ends up selected, so the first character typed replaces it.
void TdlgEditSite::SetNotes(const QString& notes, int mode) {
  setWindowTitle(Translate(mode == 0 ? QStringLiteral("Edit site notes")
                                     : QStringLiteral("Edit diagnostic notes")));
  lblDetails->setText(Translate(QStringLiteral("Notes")));
  memDetails->setPlainText(notes);
  memDetails->moveCursor(QTextCursor::Start);
  memDetails->selectAll();
}

void TdlgEditSite::btnOkClick() {
  // Taken as typed, without trimming, so blanks and line breaks at the ends survive.
  m_notes = memDetails->toPlainText();
  acceptInput();
}
