// The info-segment editor's radio operations: one segment read or written,
// all four in a row, and the device's restart, on the device the DEVICE
// DIRECT COMMAND tab names at the moment of the press.
#include <QPushButton>
#include <QScopeGuard>

#include "app/UiServices.h"
#include "app/forms/Controls.h"
#include "app/frmHelperU.h"
#include "tools/InfoSegmentModel.h"
#include "tools/forms/dlgInfoSegmentU.h"

namespace {

// Tags below this value read a segment, tags from it upwards write one: tag 2 reads segment 2,
// which is C, and tag 6 writes 6 - 4 = 2, the same segment. buildButtonPanel hands out the tags,
// so the two must change together.
constexpr int kWriteTagBase = 4;

}  // namespace

// beginRun and endRun switch exactly these buttons. Clear, export and import are not in the list
// and stay enabled during a run.
QList<QPushButton*> TdlgInfoSegment::radioButtons() const {
  return {btnGetInfoAll, btnSetInfoAll, btnIsRestart, btnGetInfoA, btnGetInfoB,
          btnGetInfoC,   btnGetInfoD,   btnSetInfoA,  btnSetInfoB, btnSetInfoC,
          btnSetInfoD};
}

// The window's own run is tested before the link, so the segment steps of GET INFO and SET INFO,
// which pass through here again, are not turned away.
bool TdlgInfoSegment::radioAllowed() {
  if (running()) return true;  // a step of this window's own GET or SET INFO
  if (!DongleLinkBusy()) return true;
  ShowWarning(
      QStringLiteral("Another radio operation is using the dongle. Please wait until it ends."));
  return false;
}

// Runs nest: GET INFO raises the depth to 1 and each segment inside it to 2. Only the steps from 0
// to 1 and back touch the buttons, so the end of segment A does not enable them while B to D are
// still to come.
void TdlgInfoSegment::beginRun() {
  if (m_runDepth++ == 0)
    for (QPushButton* b : radioButtons()) b->setEnabled(false);
}

void TdlgInfoSegment::endRun() {
  if (--m_runDepth == 0)
    for (QPushButton* b : radioButtons()) b->setEnabled(true);
}

void TdlgInfoSegment::showRunFailure(const QString& errorText) {
  ShowError(Translate(QStringLiteral("Operation failed or terminated by user!")) +
                       QStringLiteral("\n\n") + errorText);
}

void TdlgInfoSegment::btnGetInfoAClick(QObject* sender) {
  auto* pressed = qobject_cast<QPushButton*>(sender);
  if (!pressed) return;
  if (!radioAllowed()) {
    m_failed = true;
    return;
  }
  if (pressed == btnIsRestart)
    restart();
  else
    segmentOperation(pressed);
}

// The target, the question and the values are settled before beginRun, so the early returns need
// no endRun. A declined question is not a failure and leaves m_failed alone.
void TdlgInfoSegment::segmentOperation(QPushButton* pressed) {
  const int tag = tagOf(pressed);
  if (tag < 0 || tag >= 2 * kWriteTagBase) return;
  const bool writing = tag >= kWriteTagBase;
  const int segment = writing ? tag - kWriteTagBase : tag;
  const QString letter = InfoSegment::SegmentLetter(segment);
  DirectTarget target;
  if (!readTarget || !readTarget(&target)) {
    m_failed = true;
    return;
  }
  int values[InfoSegment::kSegmentBytes];
  if (writing) {
    if (!m_allSegments &&
        AskYesNo(Translate(QStringLiteral("Do you want to write info segment ")) +
                            letter + u'?') != mrYes)
      return;
    int badByte = -1;
    if (!InfoSegment::SegmentValues(m_model->lines(), segment, values, &badByte)) {
      // Nothing of this segment is sent.
      ShowError(Translate(QStringLiteral("Incorrect value!")) + QStringLiteral("\n\n") +
                           Translate(QStringLiteral("Byte")) + u' ' + QString::number(badByte));
      m_failed = true;
      return;
    }
  }
  beginRun();
  const auto end = qScopeGuard([this] { endRun(); });
  QString errorText;
  bool ok;
  if (writing) {
    ok = WriteInfoSegment(target, segment, values, m_progress.get(), errorText);
  } else {
    ok = ReadInfoSegment(target, segment, m_progress.get(), values, errorText);
    // The grid changes only after a successful read. Segment C, number 2, fills the rows from 2 *
    // kSegmentBytes on.
    if (ok) m_model->setValues(segment * InfoSegment::kSegmentBytes, values,
                               InfoSegment::kSegmentBytes);
  }
  if (!ok) {
    showRunFailure(errorText);
    m_failed = true;
  }
}

void TdlgInfoSegment::restart() {
  DirectTarget target;
  if (!readTarget || !readTarget(&target)) return;
  beginRun();
  const auto end = qScopeGuard([this] { endRun(); });
  QString errorText;
  if (!RestartInfoSegmentDevice(target, m_progress.get(), errorText)) showRunFailure(errorText);
}

void TdlgInfoSegment::btnIsRestartClick() { btnGetInfoAClick(btnIsRestart); }

void TdlgInfoSegment::btnGetInfoAllClick() {
  if (!radioAllowed()) return;
  m_failed = false;
  beginRun();
  const auto end = qScopeGuard([this] { endRun(); });
  try {
    // The handler is called directly because beginRun has disabled the buttons, and
    // QPushButton::click() does nothing on a disabled button.
    for (QPushButton* b : {btnGetInfoA, btnGetInfoB, btnGetInfoC, btnGetInfoD}) {
      if (m_failed) break;
      btnGetInfoAClick(b);
    }
  } catch (...) {
    ShowError(QStringLiteral("Operation failed!"));
  }
}

void TdlgInfoSegment::btnSetInfoAllClick() {
  if (!radioAllowed()) return;
  m_failed = false;
  // Set before the one question for all segments; the guard clears it again on a refusal or an
  // exception too, so later single writes ask again.
  m_allSegments = true;
  const auto end = qScopeGuard([this] { m_allSegments = false; });
  try {
    if (AskYesNo(QStringLiteral("Do you want to write all info segments?")) != mrYes)
      return;
    beginRun();
    const auto runEnd = qScopeGuard([this] { endRun(); });
    for (QPushButton* b : {btnSetInfoA, btnSetInfoB, btnSetInfoC, btnSetInfoD}) {
      // A failure at B leaves C and D unsent, while A stays written.
      if (m_failed) break;
      btnGetInfoAClick(b);
    }
  } catch (...) {
    ShowError(QStringLiteral("Operation failed!"));
  }
}
