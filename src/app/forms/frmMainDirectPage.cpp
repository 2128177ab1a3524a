// The DEVICE DIRECT COMMAND page: the SETTINGS that name one radio device,
// the dongle console and the channel frequencies. Its operations belong to
// the direct device commands.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"

namespace {

// The boxes are made editable before they are filled, so that their pop-up
// list is laid out while still empty, and their items go in as one list.
QComboBox* hexBox(QComboBox* box, int initial) {
  // The entries run from "01" to "FF", padded to two digits and in capitals. Zero is not offered,
  // so the value v stands at index v - 1.
  QStringList items;
  for (int v = 1; v <= 255; ++v)
    items.append(QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper());
  box->setEditable(true);
  box->addItems(items);
  // An initial value of 0x11 is 17, which selects index 16 and shows "11". The value must lie
  // between 1 and 255; 0 would give index -1, which selects nothing.
  box->setCurrentIndex(initial - 1);
  box->setFixedWidth(64);
  return box;
}

// The list starts at 0 and includes last, so the index equals the number shown. As the box is
// editable, its text can also be something typed that is not in the list, and code that reads it
// cannot count on the range.
QComboBox* numberBox(QComboBox* box, int last) {
  QStringList items;
  for (int v = 0; v <= last; ++v) items.append(QString::number(v));
  box->setEditable(true);
  box->addItems(items);
  box->setCurrentIndex(0);
  box->setFixedWidth(80);
  return box;
}

}  // namespace

// The page has two columns: a settings frame of fixed width and a console that takes the rest.
// LoadDeviceDefinitions may add to the device type box made here, so this has to run before it.
void TfrmMain::buildDirectCommandPage() {
  using namespace FormBuilder;
  auto* page = new QHBoxLayout(tsOther);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(10);

  auto* settings = new ShapeFrame(tsOther);
  // The frame has no member of its own; the object name is the way to find it later.
  settings->setObjectName(QStringLiteral("pnlOtherDcSettings"));
  settings->setFixedWidth(330);
  auto* col = new QVBoxLayout(settings);
  col->setContentsMargins(8, 8, 8, 8);
  col->addWidget(titleLabel(QStringLiteral("SETTINGS"), settings));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(8);
  // The boxes are all created before they are placed. Qt's default tab order follows creation, so
  // the Tab key goes through the sync word, the channel, the address and then the type.
  QV_MAKE(cboOtherDcSync1, QComboBox, settings);
  QV_MAKE(cboOtherDcSync2, QComboBox, settings);
  QV_MAKE(cboOtherDcSync3, QComboBox, settings);
  QV_MAKE(cboOtherDcChannel, QComboBox, settings);
  QV_MAKE(cboOtherDcLoopAdd, QComboBox, settings);
  QV_MAKE(cboOtherDcVtype, QComboBox, settings);
  auto* sync = new QHBoxLayout;
  // hexBox returns the box it was given, so each one is filled and placed in a single step. The
  // three start values show as 11, 22 and 33.
  sync->addWidget(hexBox(cboOtherDcSync1, 0x11));
  sync->addWidget(hexBox(cboOtherDcSync2, 0x22));
  sync->addWidget(hexBox(cboOtherDcSync3, 0x33));
  sync->addStretch(1);
  grid->addWidget(fieldLabel(QStringLiteral("Sync word:"), settings), 0, 0);
  grid->addLayout(sync, 0, 1);
  grid->addWidget(fieldLabel(QStringLiteral("Channel:"), settings), 1, 0);
  // Gives 18 entries, 0 to 17, as the upper bound is included.
  grid->addWidget(numberBox(cboOtherDcChannel, 17), 1, 1, Qt::AlignLeft);
  grid->addWidget(fieldLabel(QStringLiteral("Device address:"), settings), 2, 0);
  // By the same rule this box offers 160 addresses, 0 to 159.
  grid->addWidget(numberBox(cboOtherDcLoopAdd, 159), 2, 1, Qt::AlignLeft);
  grid->addWidget(fieldLabel(QStringLiteral("Device type:"), settings), 3, 0);
  // Unlike the boxes above, this one is not editable, so its choice is always one of its entries.
  // Their order matters to code that goes by index: Module is 0, Sensor is 1, and a type added
  // later comes after them.
  cboOtherDcVtype->addItems({QStringLiteral("Module"), QStringLiteral("Sensor")});
  cboOtherDcVtype->setCurrentIndex(0);
  cboOtherDcVtype->setMinimumWidth(150);
  grid->addWidget(cboOtherDcVtype, 3, 1, Qt::AlignLeft);
  col->addLayout(grid);
  // The presets: the selected configuration, the default identity of an
  // un-commissioned device, and that of a device set to address 0.
  QV_MAKE(btnOtherDcSetAsCurrCfg, QPushButton, settings);
  QV_MAKE(btnOtherDcSetDfCfg, QPushButton, settings);
  QV_MAKE(btnOtherDcSetDfCfgDev, QPushButton, settings);
  btnOtherDcSetAsCurrCfg->setText(QStringLiteral("current configuration"));
  btnOtherDcSetDfCfg->setText(QStringLiteral("default"));
  btnOtherDcSetDfCfgDev->setText(QStringLiteral("backdoor"));
  auto* presets = new QHBoxLayout;
  presets->setSpacing(4);
  presets->addWidget(btnOtherDcSetAsCurrCfg);
  presets->addWidget(btnOtherDcSetDfCfg);
  presets->addWidget(btnOtherDcSetDfCfgDev);
  col->addLayout(presets);
  QV_MAKE(btnOtherDcInfoSegment, QPushButton, settings);
  styleGlyphButton(btnOtherDcInfoSegment, QStringLiteral("INFO SEGMENT"), QString(),
                   DeferredStandardIcon(QStyle::SP_FileDialogDetailedView));
  QV_MAKE(btnOtherDcSendDot, QPushButton, settings);
  styleGlyphButton(btnOtherDcSendDot, QStringLiteral("SEND \".\" to DONGLE"), QString(),
                   DeferredStandardIcon(QStyle::SP_ArrowRight));
  col->addWidget(btnOtherDcInfoSegment);
  col->addWidget(btnOtherDcSendDot);
  col->addSpacing(10);
  col->addWidget(fieldLabel(QStringLiteral("Channel frequencies (MHz):"), settings));
  QV_MAKE(memFreq, QPlainTextEdit, settings);
  memFreq->setReadOnly(true);
  setDesignColour(memFreq, Look::kInputMarker);
  // The frequencies take all the height left in the column, which keeps the fields and buttons
  // above packed at the top.
  col->addWidget(memFreq, 1);
  page->addWidget(settings);

  auto* console = new QVBoxLayout;
  auto* consoleTitle = new QHBoxLayout;
  consoleTitle->addWidget(titleLabel(QStringLiteral("DONGLE CONSOLE"), tsOther), 1);
  QV_MAKE(btnOtherDcClearLog, QPushButton, tsOther);
  styleGlyphButton(btnOtherDcClearLog, QString(), QStringLiteral("Clear log"),
                   DeferredStandardIcon(QStyle::SP_DialogResetButton));
  consoleTitle->addWidget(btnOtherDcClearLog);
  console->addLayout(consoleTitle);
  // This box is not made read-only, in contrast to memFreq, so the user can also type into it.
  QV_MAKE(memOtherDcLog, QPlainTextEdit, tsOther);
  memOtherDcLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  // With the bar always there, the width of the text area does not jump when the log outgrows the
  // view.
  memOtherDcLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont mono(QStringLiteral("Monospace"));
  // A font called Monospace is not installed everywhere. The hint makes Qt look for a typewriter
  // style font instead, so that columns in the output still line up.
  mono.setStyleHint(QFont::TypeWriter);
  memOtherDcLog->setFont(mono);
  setDesignColour(memOtherDcLog, Look::kInputMarker);
  console->addWidget(memOtherDcLog, 1);
  // The settings frame keeps its 330 pixels, and the console takes all further width through this
  // stretch.
  page->addLayout(console, 1);
}
