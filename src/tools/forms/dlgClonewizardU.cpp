/*
 * Copies the identity of one device into another through two gated steps. ReadDeviceA() fixes the
 * device type and fills A's two segments, and WriteDeviceB() later combines them with B's, writes
 * the result and verifies it. btnNextClick() moves on only when the step's radio work returns
 * true, so the write step can rely on m_deviceType and A's segments being valid.
 */
#include "tools/forms/dlgClonewizardU.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/frmHelperU.h"
#include "design/DeviceTypes.h"
#include "dongle/RadioTables.h"
#include "tools/ToolWizardSteps.h"
#include "design/frmHelperDeviceStatus.h"
#include "dongle/frmHelperBanks.h"

namespace {

const QSize kClientSize(358, 524);
constexpr int kChannel = 0;
constexpr int kLoopAddress = 0;

QString operationFailed(const QString& detail) {
  return Translate(QStringLiteral("Operation failed:")) + QLatin1Char(' ') + detail;
}

}  // namespace

TdlgCloneWizard::TdlgCloneWizard(QWidget* owner)
    : TToolWizardFrame(owner, QStringLiteral("dlgClonewizard"), QStringLiteral("Clone mesh device"),
                       kCloneStepCount, kClientSize,
                       {"img2", "img3", "img4", "img5", "img7b", "img9"}, false) {
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Type:"), this);
  label->setObjectName(QStringLiteral("lblOtherTypes"));
  cboOtherTypes = new QComboBox(this);
  cboOtherTypes->setObjectName(QStringLiteral("cboOtherTypes"));
  cboOtherTypes->setMinimumWidth(180);
  label->setBuddy(cboOtherTypes);
  row->addWidget(label);
  row->addWidget(cboOtherTypes);
  row->addStretch(1);
  optionsRow()->addLayout(row);
  connect(btnNext, &QPushButton::clicked, this, &TdlgCloneWizard::btnNextClick);
  FormCreate();
  FillTypes();
  m_step = 1;
  ShowStep();
}

void TdlgCloneWizard::FillTypes() {
  cboOtherTypes->clear();
  for (int k = 0; k < gOfferedTypeCount && k < kPaletteSize; ++k) {
    const int type = gOfferedTypes[k];
    // Entries out of range are left out, so an entry's position in the box can differ from its
    // position in the palette. The type is therefore stored as item data: if the second offered
    // type is skipped, the third sits at index 1 and still yields its own type.
    if (type >= 0 && type < kDeviceTypeCount)
      cboOtherTypes->addItem(DeviceTypeShortName(type), type);
  }
  if (cboOtherTypes->count() > 0) cboOtherTypes->setCurrentIndex(0);
}

int TdlgCloneWizard::chosenType() const {
  return cboOtherTypes->currentIndex() < 0 ? -1 : cboOtherTypes->currentData().toInt();
}

void TdlgCloneWizard::ShowStep() {
  // The type is read from the box only at the read step, so the box is locked after step 1 to keep
  // the choice made there.
  cboOtherTypes->setEnabled(m_step == 1);
  showStepFrame(CloneStepPicture(m_step), CloneStepInstruction(m_step));
}

void TdlgCloneWizard::btnNextClick() {
  if (m_step >= kCloneStepCount) return;
  // The radio work runs only on its own step, and a false result returns before the step is
  // raised.
  if (m_step == kCloneReadStep && !ReadDeviceA()) return;
  if (m_step == kCloneWriteStep && !WriteDeviceB()) return;
  ++m_step;
  if (m_step == kCloneStepCount) btnNext->setVisible(false);
  ShowStep();
}

bool TdlgCloneWizard::ReadDeviceA() {
  beginOperation(false);
  // The guard covers each return below. On a failure it runs after the error box has closed, so
  // the window stays in its working state behind the box.
  const auto restore = qScopeGuard([this] { endOperation(); });
  // Kept in the member because WriteDeviceB() must address B with the same type.
  m_deviceType = chosenType();
  if (m_deviceType < 0) {
    ShowError(operationFailed(Translate(QStringLiteral("Device wrong type!"))));
    return false;
  }
  QString errorText;
  int rssi = -1;
  if (!ReadNodeBanksBC(m_deviceType, kDefaultSync1, kDefaultSync2, kDefaultSync3,
                                  kChannel, kLoopAddress,
                                  Translate(QStringLiteral("Get device info...")), progress(),
                                  errorText, m_aB, m_aC, rssi, false)) {
    ShowError(operationFailed(errorText));
    return false;
  }
  // The read can succeed on a device of another kind, so the type is checked against its segment
  // C. On a mismatch the segments stay filled, but the step does not advance and the next try
  // reads them anew.
  if (!CloneMerge::KindFitsType(m_deviceType, m_aC)) {
    ShowError(operationFailed(Translate(QStringLiteral("Device wrong type!"))));
    return false;
  }
  return true;
}

bool TdlgCloneWizard::WriteDeviceB() {
  beginOperation(false);
  const auto restore = qScopeGuard([this] { endOperation(); });
  QString errorText;
  int rssi = -1;
  // B is read afresh on each try, also after a failed write or verification, so the merge starts
  // from what the device holds now.
  if (!ReadNodeBanksBC(m_deviceType, kDefaultSync1, kDefaultSync2, kDefaultSync3,
                                  kChannel, kLoopAddress,
                                  Translate(QStringLiteral("Get device info...")), progress(),
                                  errorText, m_bB, m_bC, rssi, false)) {
    ShowError(operationFailed(errorText));
    return false;
  }
  // Tested before anything is written, so a device that does not match is left as it was.
  if (!CloneMerge::DevicesMatch(m_aC, m_bC)) {
    ShowError(Translate(
        QStringLiteral("Devices have different OEM code or are not the same type.")));
    return false;
  }
  // The merged segments get arrays of their own, apart from the four segments read from the
  // devices.
  int newB[CloneMerge::kSegmentBytes];
  int newC[CloneMerge::kSegmentBytes];
  CloneMerge::MergeSegments(m_aB, m_aC, m_bB, m_bC, newB, newC);
  // The write shows its own error box.
  if (!WriteNodeBanksBC(m_deviceType, kDefaultSync1, kDefaultSync2, kDefaultSync3,
                                   kChannel, kLoopAddress,
                                   Translate(QStringLiteral("Write device info...")), progress(),
                                   errorText, newB, newC))
    return false;
  // The read-back compares with what was written.
  int checkB[CloneMerge::kSegmentBytes];
  int checkC[CloneMerge::kSegmentBytes];
  // The verifying read, with true as its last argument, takes the expected values in its buffers,
  // where the earlier reads pass false and receive data. Copies are handed over so that newB and
  // newC stay as written.
  std::copy(newB, newB + CloneMerge::kSegmentBytes, checkB);
  std::copy(newC, newC + CloneMerge::kSegmentBytes, checkC);
  if (!ReadNodeBanksBC(m_deviceType, kDefaultSync1, kDefaultSync2, kDefaultSync3,
                                  kChannel, kLoopAddress, Translate(QStringLiteral("Verify...")),
                                  progress(), errorText, checkB, checkC, rssi, true)) {
    ShowError(operationFailed(errorText));
    return false;
  }
  return true;
}
