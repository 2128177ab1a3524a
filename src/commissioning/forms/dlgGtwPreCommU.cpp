/*
 * Lets the user choose between the default radio settings and a custom channel with a three-part
 * sync word. SetCommSettings preselects the lists, rgChannelClick keeps them usable only while
 * CUSTOM is chosen, and GetCommSettings turns the selection back into numbers. The OK and CANCEL
 * handlers record in m_state how the dialog ended, and GetCommSettings returns that along with the
 * settings.
 */
#include "commissioning/forms/dlgGtwPreCommU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/forms/TranslateComponents.h"
#include "app/frmHelperU.h"
#include "commissioning/DeviceOperationRules.h"
#include "commissioning/forms/RadioGroup.h"
#include "app/forms/frmHelperStyle.h"

namespace {

QComboBox* list(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

TdlgGtwPreComm::TdlgGtwPreComm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgGtwPreComm"));
  setWindowTitle(QStringLiteral("Gateway Pre-commissioning"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  rgChannel = new RadioGroup(
      QStringLiteral(" Nodes communication settings "),
      {QStringLiteral("CHANNEL 0 - DEFAULT SYNC WORD"), QStringLiteral("CUSTOM:")}, this);
  rgChannel->setObjectName(QStringLiteral("rgChannel"));
  rgChannel->setItemIndex(0);
  lblChannel = new QLabel(QStringLiteral("Channel:"), this);
  lblChannel->setObjectName(QStringLiteral("lblChannel"));
  cboChannel = list(this, "cboChannel");
  fillChannelList(cboChannel);
  lblSync = new QLabel(QStringLiteral("Sync word:"), this);
  lblSync->setObjectName(QStringLiteral("lblSync"));
  cboSync1 = list(this, "cboSync1");
  cboSync2 = list(this, "cboSync2");
  cboSync3 = list(this, "cboSync3");
  for (QComboBox* b : {cboSync1, cboSync2, cboSync3}) fillSyncList(b);
  // The lists show the configuration's word until one is set.
  selectItem(cboSync1, 0x11 - 1);
  // Entries are selected by value less one: 0x22 is 34, so index 33 is chosen.
  selectItem(cboSync2, 0x22 - 1);
  selectItem(cboSync3, 0x33 - 1);
  btnCancel = new QPushButton(QStringLiteral("CANCEL"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setDefault(true);
  for (QPushButton* b : {btnCancel, btnOk}) b->setMinimumSize(115, 38);

  auto* settings = new QGridLayout;
  settings->addWidget(lblChannel, 0, 0);
  settings->addWidget(cboChannel, 0, 1);
  settings->addWidget(lblSync, 1, 0);
  auto* syncRow = new QHBoxLayout;
  for (QComboBox* b : {cboSync1, cboSync2, cboSync3}) syncRow->addWidget(b);
  settings->addLayout(syncRow, 1, 1);
  // Places the fields inside the radio group, behind the first two items of its layout. The cast
  // is unchecked, so RadioGroup must keep using a QVBoxLayout.
  static_cast<QVBoxLayout*>(rgChannel->layout())->insertLayout(2, settings);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rgChannel);
  layout->addLayout(buttons);
  // The dialog follows its contents' size hint and can't be resized by hand, so longer translated
  // captions still fit.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(rgChannel, &RadioGroup::clicked, this, &TdlgGtwPreComm::rgChannelClick);
  connect(btnOk, &QPushButton::clicked, this, &TdlgGtwPreComm::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TdlgGtwPreComm::btnCancelClick);
  // The initial selection was made before the signal was connected, so the lists are brought into
  // the matching disabled state by hand.
  rgChannelClick();
  StyleForm(this);
  ::TranslateComponents(this, nullptr);
}

void TdlgGtwPreComm::SetCommSettings(int channel, int sync1, int sync2, int sync3,
                                     const QString& caption) {
  setWindowTitle(caption.isEmpty() ? Translate(QStringLiteral("Gateway Pre-commissioning"))
                                   : caption);
  const PreCommOpening o = PreCommOpeningFor(channel, sync1, sync2, sync3);
  // The constructor has already selected item 0, so only a custom setting needs a change here.
  if (o.custom) rgChannel->setItemIndex(1);
  selectItem(cboChannel, o.channel - 1);
  selectItem(cboSync1, o.sync[0] - 1);
  selectItem(cboSync2, o.sync[1] - 1);
  selectItem(cboSync3, o.sync[2] - 1);
  // Brings the lists' enabled state in line with the selection without relying on a click signal.
  rgChannelClick();
}

int TdlgGtwPreComm::GetCommSettings(int& channel, int& sync1, int& sync2, int& sync3) const {
  const int sync[3] = {cboSync1->currentIndex(), cboSync2->currentIndex(),
                       cboSync3->currentIndex()};
  // The numbers are filled in whatever the state is, also after CANCEL, so the caller must check
  // the returned state before using them.
  const CommSettings s =
      ChosenCommSettings(rgChannel->itemIndex() != 1, cboChannel->currentIndex(), sync);
  channel = s.channel;
  sync1 = s.sync[0];
  sync2 = s.sync[1];
  sync3 = s.sync[2];
  return m_state;
}

void TdlgGtwPreComm::rgChannelClick() {
  const bool custom = rgChannel->itemIndex() == 1;
  // A disabled list keeps its selection, so returning to CUSTOM brings back the earlier choice.
  for (QComboBox* b : {cboChannel, cboSync1, cboSync2, cboSync3}) b->setEnabled(custom);
}

void TdlgGtwPreComm::btnOkClick() {
  m_state = 1;
  done(QDialog::Accepted);
}

void TdlgGtwPreComm::btnCancelClick() {
  m_state = 2;
  // Calls done() directly because reject() is overridden to come here; calling reject() would
  // recurse without end.
  done(QDialog::Rejected);
}

// Escape abandons the pre-commissioning as CANCEL does.
void TdlgGtwPreComm::reject() { btnCancelClick(); }
