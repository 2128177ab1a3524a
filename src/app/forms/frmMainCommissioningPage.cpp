// The COMMISSIONING page: the commissioning log and the pre-commissioning
// commands. Its handlers belong to the commissioning.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Colours.h"
#include "app/forms/Controls.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/FormBuilder.h"
#include "app/forms/frmMainU.h"
#include "platform/ProgramTimer.h"

// Lays out one page from top to bottom: a bar with the enlarge and help buttons, the command
// buttons, and a titled log that takes the remaining height. It also makes two timers that belong
// to the form. tsCfgCommissioning is created by buildConfigPage, so that has to run first. Nothing
// is connected or started here; the function only sets the idle state.
void TfrmMain::buildCommissioningPage() {
  using namespace FormBuilder;
  auto* page = new QVBoxLayout(tsCfgCommissioning);
  page->setContentsMargins(6, 6, 6, 6);
  page->setSpacing(6);
  auto* top = new QHBoxLayout;
  QV_MAKE(btnDesignEnlarge2, QToolButton, tsCfgCommissioning);
  btnDesignEnlarge2->setArrowType(Qt::RightArrow);
  btnDesignEnlarge2->setToolTip(QStringLiteral("Enlarge"));
  top->addWidget(btnDesignEnlarge2);
  top->addStretch(1);
  // Made without a parent; it becomes a child of the page once its row is added to the page's
  // layout.
  QV_MAKE(btnhelp5, QPushButton);
  styleHelpButton(btnhelp5, QStringLiteral("Commissioning help"));
  setTag(btnhelp5, 5);
  top->addWidget(btnhelp5);
  page->addLayout(top);

  QV_MAKE(btnPreComm, QPushButton, tsCfgCommissioning);
  styleGlyphButton(btnPreComm, QStringLiteral("Pre-commissioning"),
                   QStringLiteral("Start gateway pre-commissioning wizard"),
                   DeferredStandardIcon(QStyle::SP_MediaPlay));
  QV_MAKE(btnPreCommManual, QPushButton, tsCfgCommissioning);
  styleGlyphButton(btnPreCommManual, QStringLiteral("Manual pre-commissioning"),
                   QStringLiteral("Start gateway pre-commissioning"),
                   DeferredStandardIcon(QStyle::SP_MediaSeekForward));
  // A hidden widget takes no room in a box layout, so at first only the pre-commissioning button
  // is seen in this group.
  btnPreCommManual->setVisible(false);
  QV_MAKE(btnStopPreComm, QPushButton, tsCfgCommissioning);
  styleGlyphButton(btnStopPreComm, QStringLiteral("Stop"), QStringLiteral("Stop"),
                   DeferredStandardIcon(QStyle::SP_MediaStop));
  btnStopPreComm->setVisible(false);
  // Stop is both hidden and disabled, so code that brings it up has to undo both.
  btnStopPreComm->setEnabled(false);
  page->addWidget(btnPreComm);
  page->addWidget(btnPreCommManual);
  page->addWidget(btnStopPreComm);
  auto* logTitle = new QHBoxLayout;
  // The stretch of 1 goes to the label, which pushes the clear button to the right edge.
  logTitle->addWidget(fieldLabel(QStringLiteral("Commissioning log:"), tsCfgCommissioning), 1);
  QV_MAKE(btnPreCommClear, QPushButton, tsCfgCommissioning);
  styleGlyphButton(btnPreCommClear, QString(), QStringLiteral("Clear log"),
                   DeferredStandardIcon(QStyle::SP_DialogResetButton));
  logTitle->addWidget(btnPreCommClear);
  page->addLayout(logTitle);
  QV_MAKE(memCfgCommLog, QPlainTextEdit, tsCfgCommissioning);
  memCfgCommLog->setReadOnly(true);
  // Without wrapping, each log line stays one line on screen and long ones are reached by
  // scrolling sideways.
  memCfgCommLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  setDesignColour(memCfgCommLog, Look::kInputMarker);
  page->addWidget(memCfgCommLog, 1);

  // Only the intervals are set; both timers stay idle until other code starts them.
  QV_MAKE(tmrCaptureCommSniffing, ProgramTimer, this);
  tmrCaptureCommSniffing->setInterval(100);
  QV_MAKE(tmrCapturePreCommSniffing, ProgramTimer, this);
  tmrCapturePreCommSniffing->setInterval(100);
}
