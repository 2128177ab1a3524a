// The wizard's controls: the picture and step column, the page text with
// the old network's fields and the log of "Un-commission all nodes", the
// progress display and the button row.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/forms/FormBuilder.h"
#include "commissioning/forms/dlgGtwPrecWizardU.h"
#include "platform/ProgramTimer.h"
#include "survey/LocLinkQwizardSteps.h"

namespace {

// Stores the new button in the caller's member and also returns it, so it can be created and added
// to a layout in one expression.
QPushButton* makeButton(QPushButton*& member, const char* name, const QString& caption,
                        QWidget* parent) {
  member = new QPushButton(caption, parent);
  member->setObjectName(QLatin1String(name));
  // Push buttons in a dialog are auto-default unless told otherwise. Without this, Enter could
  // press one of them by accident.
  member->setAutoDefault(false);
  member->setMinimumHeight(34);
  return member;
}

}  // namespace

// Must run before the rest of the constructor, because the signal connections and the first
// ShowStep use the widgets made here. Controls that belong to particular pages mostly start
// hidden, and setControlsForStep shows them when their page comes up.
void TdlgGtwPrecWizard::buildPage() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(12, 10, 12, 10);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);

  // Left: the picture, the step, the method buttons, report and tool.
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  left->addWidget(makePicture(this));
  img->setFixedSize(kWizardPictureWidth, kWizardPictureHeight);
  makePictureHolders({"img4", "img5", "img10", "img12", "img13"});
  left->addWidget(makeStepLabel());
  auto* methods = new QHBoxLayout;
  // The loop walks the addresses of the members, so makeButton can fill the member itself and the
  // object name follows from which member it is. The captions stay empty until ShowStep sets them
  // on step 1.
  for (QPushButton** b : {&btnOption1, &btnOption2, &btnOption3}) {
    const char* name = b == &btnOption1   ? "btnOption1"
                       : b == &btnOption2 ? "btnOption2"
                                          : "btnOption3";
    methods->addWidget(makeButton(*b, name, QString(), this));
    (*b)->setMinimumSize(90, 40);
  }
  left->addLayout(methods);
  left->addStretch(1);
  // The report and tool buttons, with the blank panel that covers them on
  // the first pages.
  auto* tools = new QWidget(this);
  // This strip has no layout: its children are placed by hand, because Panel33 has to lie over the
  // two buttons. REPORT takes x 0 to 150 and TOOL starts at 160.
  tools->setObjectName(QStringLiteral("pnlTools"));
  tools->setFixedSize(kWizardPictureWidth, 40);
  makeButton(btnCfgReport, "btnCfgReport", QStringLiteral("REPORT"), tools);
  btnCfgReport->setToolTip(QStringLiteral("Open report of current configuration"));
  btnCfgReport->setGeometry(0, 3, 150, 34);
  makeButton(btnUncTool, "btnUncTool", QStringLiteral("TOOL"), tools);
  btnUncTool->setToolTip(QStringLiteral("Un-commissioning tool"));
  btnUncTool->setGeometry(160, 3, 150, 34);
  btnUncTool->setVisible(false);
  Panel33 = new QWidget(tools);
  Panel33->setObjectName(QStringLiteral("Panel33"));
  Panel33->setGeometry(0, 0, kWizardPictureWidth, 40);
  Panel33->setAutoFillBackground(true);
  // Keeps the cover above its sibling buttons. Together with the filled background this hides them
  // and takes their clicks while the panel is visible.
  Panel33->raise();
  left->addWidget(tools);

  // Right: the page text with the panels that some pages add.
  auto* right = new QGridLayout;
  top->addLayout(right, 1);
  right->addWidget(makeNotes(), 0, 0);
  // Only the text row takes up spare height; the panels below it keep to what they need.
  right->setRowStretch(0, 1);
  makeButton(btnunc2, "btnunc2", QStringLiteral("Un-commissioning tool"), memNotes);
  // A provisional place over the text. The button is a child of memNotes rather than part of a
  // layout, and placeLargeToolButton moves it into the gap between paragraphs when its page is
  // shown.
  btnunc2->setGeometry(120, 74, 240, 44);
  btnunc2->setVisible(false);
  pnlautounc = new QWidget(this);
  pnlautounc->setObjectName(QStringLiteral("pnlautounc"));
  buildOldNetworkPanel(pnlautounc);
  right->addWidget(pnlautounc, 1, 0);
  pnluncall = new QWidget(this);
  pnluncall->setObjectName(QStringLiteral("pnluncall"));
  auto* uncLayout = new QVBoxLayout(pnluncall);
  uncLayout->setContentsMargins(0, 0, 0, 0);
  memuncall = new QPlainTextEdit(pnluncall);
  memuncall->setObjectName(QStringLiteral("memuncall"));
  memuncall->setReadOnly(true);
  uncLayout->addWidget(memuncall);
  pnluncall->setVisible(false);
  // The log shares grid cell (1, 0) with the old network's fields and is stacked above them as the
  // later child. Without a filled background the fields would show through.
  pnluncall->setAutoFillBackground(true);
  right->addWidget(pnluncall, 1, 0);  // over the old network's fields
  makeButton(btnuncall, "btnuncall", QStringLiteral("Un-commission all nodes"), this);
  btnuncall->setVisible(false);
  right->addWidget(btnuncall, 2, 0);
  auto* links = new QWidget(this);
  links->setObjectName(QStringLiteral("pnlLinks"));
  buildLinkControls(links);
  right->addWidget(links, 3, 0);

  // Bottom: progress, CLOSE, Skip and Next.
  root->addLayout(makeProgressRow(Bar::Position));
  auto* buttons = new QHBoxLayout;
  makeCloseButton();
  makeButton(btnSkip, "btnSkip", QStringLiteral("SKIP"), this);
  btnSkip->setToolTip(QStringLiteral("Next step (SKIP dongle operation)"));
  btnSkip->setVisible(false);
  btnNext = FormBuilder::nextStepButton(this);
  btnNext->setAutoDefault(false);
  buttons->addWidget(btnOk);
  buttons->addSpacing(20);
  // The link buttons go in before the stretch, so they stay beside CLOSE while SKIP and Next keep
  // to the right edge.
  buildLinkButtons(buttons);
  buttons->addStretch(1);
  buttons->addWidget(btnSkip);
  buttons->addWidget(btnNext);
  root->addLayout(buttons);

  tmrunc = new ProgramTimer(this);
  tmrunc->setObjectName(QStringLiteral("tmrunc"));
  tmrflick = new ProgramTimer(this);
  tmrflick->setObjectName(QStringLiteral("tmrflick"));
  // Differs from both intervals that tmrflickTimer switches between, so the first tick after
  // building takes the branch that shows the icon.
  tmrflick->setInterval(100);
}

// Builds the fields that describe the old network. The number lists are filled here, but the
// device types depend on what is offered and are added by Init.
void TdlgGtwPrecWizard::buildOldNetworkPanel(QWidget* panel) {
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 4, 0, 4);
  // Creates one number list, stores it in the given member and returns it for the layout.
  const auto box = [panel](QComboBox*& member, const char* name, int first, int last, bool hex) {
    member = new QComboBox(panel);
    member->setObjectName(QLatin1String(name));
    // Entries are consecutive, so with a first value of 1 the index is the value less one. In hex
    // the value 26 appears as 1A and 10 as 0A, always with two digits.
    for (int v = first; v <= last; ++v)
      member->addItem(hex ? QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper()
                          : QString::number(v));
    // Adding the first item to an empty combo box selects it. Resetting to -1 keeps an untouched
    // list recognisable as not chosen when the fields are read.
    member->setCurrentIndex(-1);
    member->setFixedWidth(hex ? 64 : 60);
    return member;
  };
  const auto label = [panel](const char* text) {
    return FormBuilder::fieldLabel(QLatin1String(text), panel);
  };
  grid->addWidget(label("Sync word:"), 0, 0);
  auto* sync = new QHBoxLayout;
  sync->addWidget(box(cboOtherDcSync1, "cboOtherDcSync1", 1, kSyncItems, true));
  sync->addWidget(box(cboOtherDcSync2, "cboOtherDcSync2", 1, kSyncItems, true));
  sync->addWidget(box(cboOtherDcSync3, "cboOtherDcSync3", 1, kSyncItems, true));
  sync->addStretch(1);
  grid->addLayout(sync, 0, 1);
  grid->addWidget(label("Channels:"), 1, 0);
  auto* channels = new QHBoxLayout;
  channels->addWidget(box(cboOtherDcChannel, "cboOtherDcChannel", 1, kChannelItems, false));
  channels->addWidget(box(cboOtherDcChannel2, "cboOtherDcChannel2", 1, kChannelItems, false));
  // Channels 3 to 5 each get a holder widget, which Init shows or hides with cfgVDSVER. The box
  // inside keeps its own state and selection.
  const auto wrapped = [&](QWidget*& holder, const char* name, QComboBox*& member,
                           const char* boxName) {
    holder = new QWidget(panel);
    holder->setObjectName(QLatin1String(name));
    auto* l = new QHBoxLayout(holder);
    // Without margins the wrapped boxes line up with the two bare ones before them.
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box(member, boxName, 1, kChannelItems, false));
    channels->addWidget(holder);
  };
  wrapped(Panel17, "Panel17", cboOtherDcChannel3, "cboOtherDcChannel3");
  wrapped(Panel23, "Panel23", cboOtherDcChannel4, "cboOtherDcChannel4");
  wrapped(Panel28, "Panel28", cboOtherDcChannel5, "cboOtherDcChannel5");
  channels->addStretch(1);
  grid->addLayout(channels, 1, 1);
  grid->addWidget(label("Gateway address:"), 2, 0);
  grid->addWidget(box(cboOtherDcGtwLoopAdd, "cboOtherDcGtwLoopAdd", 1, kAddressItems, false), 2, 1,
                  Qt::AlignLeft);
  grid->addWidget(label("Backup node address:"), 3, 0);
  grid->addWidget(box(cboOtherDcBkLoopAdd, "cboOtherDcBkLoopAdd", 1, kAddressItems, false), 3, 1,
                  Qt::AlignLeft);
  grid->addWidget(label("Backup node type:"), 4, 0);
  cboOtherTypes = new QComboBox(panel);
  cboOtherTypes->setObjectName(QStringLiteral("cboOtherTypes"));
  cboOtherTypes->setMinimumWidth(200);
  grid->addWidget(cboOtherTypes, 4, 1, Qt::AlignLeft);
  panel->setVisible(false);
}
