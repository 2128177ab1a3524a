/*
 * Builds the export dialog and hands its outcome back through GetChoice. Four buttons each carry a
 * number into ButtonClick, which stores it and closes the dialog, so the number and not the modal
 * result tells the caller what was asked. The two check boxes have no stored copy and are read
 * straight from the controls. The tag of btnEnlarge1 is the one record of whether the advanced
 * panel is open; arrow, panel and height are derived from it at each toggle.
 */
#include "meshgen/forms/dlgChoose2U.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/forms/Controls.h"
#include "app/forms/FormBuilder.h"
#include "survey/LinkSurveyRecords.h"

namespace {

constexpr int kWidth = 420;

// Auto-default is off because a push button in a QDialog has it on, and Enter could then start an
// export from whichever button had the focus.
QPushButton* choiceButton(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QLatin1String(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setMinimumSize(280, 40);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TdlgChoose2::TdlgChoose2(QWidget* owner) : EditorDialog(owner, QStringLiteral("dlgChoose2")) {
  setWindowTitle(QStringLiteral("Export links to survey"));
  setWindowFlags(windowFlags() | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(8);
  btnOk = choiceButton("btnOk", "Export all links", this);
  Button1 = choiceButton("Button1", "Export only primary links", this);
  Button2 = choiceButton("Button2", "Export only critical links", this);
  btnCancel = choiceButton("btnCancel", "CLOSE", this);
  // Replaces the 280 by 40 minimum set by choiceButton, so that this button fits in the bottom
  // row.
  btnCancel->setMinimumSize(110, 34);
  for (QPushButton* b : {btnOk, Button1, Button2}) layout->addWidget(b, 0, Qt::AlignHCenter);

  QV_MAKE(pnladv, QWidget, this);
  auto* advanced = new QVBoxLayout(pnladv);
  advanced->setContentsMargins(0, 0, 0, 0);
  QV_MAKE(chkdel, QCheckBox, QStringLiteral("Delete all unmeasured area survey links"), pnladv);
  QV_MAKE(cboOverwrite, QCheckBox, QStringLiteral("Overwrite unmeasured area survey links"), pnladv);
  advanced->addWidget(chkdel);
  advanced->addWidget(cboOverwrite);
  layout->addWidget(pnladv);
  layout->addStretch(1);

  auto* bottom = new QHBoxLayout;
  QV_MAKE(btnEnlarge1, QToolButton, this);
  btnEnlarge1->setToolTip(QStringLiteral("Advanced options"));
  btnEnlarge1->setFixedSize(34, 34);
  bottom->addWidget(btnEnlarge1);
  bottom->addStretch(1);
  bottom->addWidget(btnCancel);
  layout->addLayout(bottom);

  // btnOk stands for "all links" here, not for a plain confirmation. CLOSE sends -1, the value
  // m_choice starts with, so it looks the same to the caller as closing the window.
  const std::pair<QPushButton*, int> choices[] = {{btnOk, kExportAllLinks},
                                                  {Button1, kExportPrimaryLinks},
                                                  {Button2, kExportCriticalLinks},
                                                  {btnCancel, -1}};
  for (const auto& [button, choice] : choices) {
    // A plain copy, because C++17 does not let a lambda capture a structured binding. It is
    // captured by value since the clicks come long after this loop has ended.
    const int c = choice;
    connect(button, &QPushButton::clicked, this, [this, c] { ButtonClick(c); });
  }
  connect(btnEnlarge1, &QToolButton::clicked, this, [this] { btnEnlarge1Click(); });
  setFixedWidth(kWidth);
  FormCreate();
  // Starts collapsed.
  setTag(btnEnlarge1, 1);
  // The handler flips the tag, so starting from 1 it ends at 0, with the panel hidden and the
  // arrow pointing down.
  btnEnlarge1Click();
}

void TdlgChoose2::SetOptions(bool deleteUnmeasured, bool overwriteUnmeasured) {
  chkdel->setChecked(deleteUnmeasured);
  cboOverwrite->setChecked(overwriteUnmeasured);
}

// The check boxes are reported for a choice of -1 too, so ticks changed before CLOSE reach the
// caller.
void TdlgChoose2::GetChoice(int& choice, bool& deleteUnmeasured, bool& overwriteUnmeasured) const {
  choice = m_choice;
  deleteUnmeasured = chkdel->isChecked();
  overwriteUnmeasured = cboOverwrite->isChecked();
}

void TdlgChoose2::ButtonClick(int choice) {
  m_choice = choice;
  acceptInput();
}

bool TdlgChoose2::expanded() const { return tagOf(btnEnlarge1) == 1; }

void TdlgChoose2::btnEnlarge1Click() {
  const bool open = !expanded();
  setTag(btnEnlarge1, open ? 1 : 0);
  btnEnlarge1->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
  pnladv->setVisible(open);
  fitHeight();
}

// The form's own heights, or more where the fonts need it.
void TdlgChoose2::fitHeight() {
  // Toggling the panel only marks the layout as outdated. Without this call minimumSize could
  // still describe the previous state. If the collapsed layout then needs 300, the height becomes
  // 300 instead of 275.
  layout()->activate();
  const int wanted = expanded() ? kExpandedHeight : kCollapsedHeight;
  setFixedHeight(std::max(wanted, layout()->minimumSize().height()));
}
