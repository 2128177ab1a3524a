// The main window's side of the dongle link: it creates the one link object,
// shows the dongle console in memOtherDcLog, swaps the dongle button's glyph,
// lends its progress display and log memos to radio operations, tells the
// network join which configuration the SITE page shows, and lists the
// channel frequencies.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "app/frmHelperU.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "dongle/RadioTables.h"
#include "project/ProjectRecords.h"
#include "dongle/frmHelperDongle.h"

namespace {

// The console memo is emptied once a line makes it longer than this.
constexpr int kConsoleMemoLimit = 32768;

// The link lives until the process ends (its port closes with the process).
Qmx2COM* theLink() {
  static Qmx2COM* link = new Qmx2COM;
  return link;
}

std::function<void(const QString&)> appendTo(QPlainTextEdit* memo) {
  QPointer<QPlainTextEdit> target = memo;
  return [target](const QString& line) {
    if (target) target->appendPlainText(line);
  };
}

// The main window's progress display, for as long as the window exists.
class WindowProgress final : public ProgressView {
 public:
  void attach(TfrmMain* window) { m_window = window; }
  void setCaption(const QString& text) override {
    if (ProgressView* view = target()) view->setCaption(text);
  }
  void setPosition(int position) override {
    if (ProgressView* view = target()) view->setPosition(position);
  }
  void repaintNow() override {
    if (ProgressView* view = target()) view->repaintNow();
  }

 private:
  ProgressView* target() const { return m_window ? m_window->progress() : nullptr; }
  QPointer<TfrmMain> m_window;
};

WindowProgress gWindowProgress;
CommandLogMemo gDiagMemo;
CommandLogMemo gCommMemo;

}  // namespace

void TfrmMain::createDongleLink() {
  gDongle = theLink();
  QPointer<TfrmMain> window = this;

  QPointer<QPlainTextEdit> console = memOtherDcLog;
  gDongleConsoleSink = [console](const QString& line) {
    if (!console) return;
    console->appendPlainText(line);
    if (console->toPlainText().size() > kConsoleMemoLimit) console->clear();
  };
  gDongleStateSink = [window](bool connected) {
    if (window)
      window->btnDongleInfo->setIcon((connected ? window->btntmpconn : window->btntmpdisc)->icon());
  };

  gWindowProgress.attach(this);
  gMainProgress = &gWindowProgress;
  gDiagMemo.appendLine = appendTo(memDiagLog);
  gCommMemo.appendLine = appendTo(memCfgCommLog);
  gDiagLogMemo = &gDiagMemo;
  gCommLogMemo = &gCommMemo;

  gSiteRadioSource = [window] {
    SiteRadioSelection selected;
    if (!window) return selected;
    selected.channel = window->edtCfgChannel->text();
    selected.backupChannels = window->edtCfgBkChannel->text();
    const StringGrid* grid = window->sgCfgs;
    const int row = grid->row();
    if (row >= grid->fixedRows() && row < grid->rowCount()) {
      selected.sync1 = grid->cell(3, row);
      selected.sync2 = grid->cell(4, row);
      selected.sync3 = grid->cell(5, row);
    }
    selected.areaId = gridId(window->sgAreas->cell(0, window->sgAreas->row()));
    selected.cfgId = window->selectedCfgId();
    return selected;
  };

  // A search already given (tests) is kept.
  if (!connectDongle) connectDongle = [] { return frmHelper && ConnectDongle(); };
}

void TfrmMain::addOemInfo() {
  if (frmHelper) AddOemInfo();
}

QString TfrmMain::dongleStatusText() {
  return gDongleStatus.isEmpty() ? Translate(QStringLiteral("Dongle is not connected"))
                                 : gDongleStatus;
}

int TfrmMain::dongleFirmwareVersion() { return gDongleFwVersion; }

void TfrmMain::fillFrequencyMemo() {
  QStringList lines;
  for (int channel = 0; channel < kRadioChannels; ++channel)
    lines.append(QStringLiteral("- ") + ChannelFrequencyText(channel));
  memFreq->clear();
  // One paragraph a line, laid out once.
  memFreq->appendPlainText(lines.join(u'\n'));
}
