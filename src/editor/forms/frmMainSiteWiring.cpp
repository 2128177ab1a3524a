// Connections of the SITE tab's controls and record actions to their
// handlers. A handler that fails (a file that cannot be copied, a statement
// that fails) ends in the error box; the program goes on.
#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <exception>
#include <functional>

#include "app/forms/Controls.h"
#include "app/forms/GuardedHandler.h"
#include "app/forms/DeferredIcon.h"
#include "app/forms/GridColumnsFit.h"
#include "app/forms/frmMainU.h"

namespace {

// Double clicks on the log memos of other tabs open them in the viewer.
class MemoDoubleClick final : public QObject {
 public:
  MemoDoubleClick(TfrmMain* window, QPlainTextEdit* memo) : QObject(memo), m_window(window), m_memo(memo) {
    memo->viewport()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      guarded([this] { m_window->memSiteDetailsDblClick(m_memo); });
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TfrmMain* m_window;
  QPlainTextEdit* m_memo;
};

// The SITE grids' icon columns are wide enough for their headers; the name
// column takes the room the others leave it (a name it still cuts is shown
// whole as the cell's hint).
constexpr int kIconWidth = 24;
constexpr int kIconColumn = 36;
constexpr int kNameMinimum = 80;

int siteColumnWidth(const StringGrid*, int, int width) {
  return width == kIconWidth ? kIconColumn : width;
}

}  // namespace

void TfrmMain::wireSiteEditing() {
  using Handler = void (TfrmMain::*)(QObject*);
  struct Binding {
    QPushButton* button;
    Handler handler;
  };
  const Binding visible[] = {
      {btnNewSite, &TfrmMain::btnNewSiteClick},   {btnOpenSite, &TfrmMain::btnOpenSiteClick},
      {btnSaveSite, &TfrmMain::btnSaveSiteClick}, {btnSaveAsSite, &TfrmMain::btnSaveAsSiteClick},
      {btnAddArea, &TfrmMain::btnAddAreaClick},   {btnAddCfg, &TfrmMain::btnAddCfgClick},
      {btnStopElaborating, &TfrmMain::btnStopElaboratingClick}};
  for (const Binding& b : visible)
    connect(b.button, &QPushButton::clicked, this,
            [this, b] { guarded([this, b] { (this->*b.handler)(b.button); }); });
  const Binding actions[] = {
      {btnEditSite, &TfrmMain::btnEditSiteClick},
      {btnEditArea, &TfrmMain::btnEditAreaClick},
      {btnDelArea, &TfrmMain::btnDelAreaClick},
      {btnAddImageArea, &TfrmMain::btnAddImageAreaClick},
      {btnDelImageArea, &TfrmMain::btnDelImageAreaClick},
      {btnCadConverter, &TfrmMain::btnCadConverterClick},
      {btnCfgEdit, &TfrmMain::btnCfgEditClick},
      {btnCfgDel, &TfrmMain::btnCfgDelClick},
      {btnCfgStore, &TfrmMain::btnCfgStoreClick},
      {btnCfgBack, &TfrmMain::btnCfgBackClick},
      {btnCfgImages, &TfrmMain::btnCfgImagesClick},
      {btnCfgReport, &TfrmMain::btnCfgReportClick},
      {btnCfgScreenshot, &TfrmMain::btnCfgScreenshotClick},
      {btnCfgScreenshotDiag, &TfrmMain::btnCfgScreenshotClick}};
  for (const Binding& b : actions)
    bindAction(b.button, [this, b](QObject* sender) {
      guarded([this, b, sender] { (this->*b.handler)(sender); });
    });
  connect(sgAreas, &StringGrid::rowSelected, this,
          [this](int row) { guarded([this, row] { sgAreasSelectCell(sgAreas, row); }); });
  connect(sgCfgs, &StringGrid::rowSelected, this,
          [this](int row) { guarded([this, row] { sgCfgsSelectCell(sgCfgs, row); }); });
  // Only the memos this window has built: a page that is not built yet
  // leaves its member null.
  for (QPlainTextEdit* memo : {memLocLinkQ, memCfgCommLog, memDiagLog})
    if (memo) new MemoDoubleClick(this, memo);
  for (StringGrid* grid : {sgAreas, sgCfgs}) new GridColumnsFit(grid, siteColumnWidth, kNameMinimum);

  // The open options panel offers the screenshot and the map options also
  // as buttons, beside the map's menu.
  auto* row = new QHBoxLayout;
  struct Shown {
    QPushButton* action;
    const char* caption;
    QStyle::StandardPixmap icon;
  };
  for (const Shown& s : {Shown{btnCfgScreenshot, "Screenshot", QStyle::SP_DialogSaveButton},
                         Shown{btnCfgMapOptions, "Edit map", QStyle::SP_FileDialogContentsView}}) {
    QPushButton* action = s.action;
    auto* shown = new QToolButton(pnlAdvancedCfg);
    shown->setObjectName(action->objectName() + QStringLiteral("Shown"));
    shown->setToolTip(action->toolTip());
    shown->setText(QLatin1String(s.caption));
    shown->setIcon(DeferredStandardIcon(s.icon));
    shown->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    shown->setMinimumHeight(34);
    connect(shown, &QToolButton::clicked, action, &QPushButton::click);
    row->addWidget(shown);
  }
  row->addStretch(1);
  if (auto* options = qobject_cast<QBoxLayout*>(pnlAdvancedCfg->layout())) options->addLayout(row);
}
