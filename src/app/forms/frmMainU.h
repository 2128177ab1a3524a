#pragma once
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

#include "app/ImageList.h"
#include "app/ProgressView.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QSystemTrayIcon;
class QTextEdit;
class ProgramTimer;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class PageControl;
class ShapeFrame;
struct CanvasOp;
struct DirectBoxTexts;  // tools/DirectTarget.h
struct DirectTarget;    // tools/DirectTarget.h
struct EmbeddingSteps;  // tools/HostEmbedding.h
struct MapIcons;
class StringGrid;
class TfrmAbout;
class TfrmHelper;
struct BusyState;
using BusyStateSnapshot = BusyState;
class PaintBox;
struct MapScene;  // editor/map/MapScene.h
class MapCache;   // editor/map/MapCache.h
class ToolGroup;  // editor/forms/ToolGroup.h
enum class MeshToolMode;  // meshgen/MeshToolInput.h
struct SelectedConfiguration;  // commissioning/UploadSteps.h
struct UploadContext;          // commissioning/UploadContext.h
enum UploadMode : int;         // commissioning/UploadContext.h
struct LinkSurveyRequest;      // survey/LinkSurveyRecords.h
enum class LinkSurveyDeletion;  // survey/LinkSurveyRecords.h

// The main window: one window with the tabs SITE, CONFIGURATION MANAGEMENT
// (DESIGN, COMMISSIONING, DIAGNOSTIC), AREA SURVEY (RF ENERGY SCAN, LINKS
// QUALITY) and DEVICE DIRECT COMMAND, a bottom bar, and a hidden panel of
// record-action buttons from which the context menu is built.
//
// One class; its code is split by family into frmMain<Family>.cpp files in
// the forms folder of the subsystem that owns the family. The widgets of each
// page are built in their own file (frmMain<Page>Page.cpp) and later
// subsystems add their controls there. Each operation is defined in the
// family file of the subsystem that provides it, named beside its declaration.
//
// Widgets are public members named as the system names them; every one has
// the same objectName, so tests and the style walker find them by name.
class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The Hint of the main window: the project path the open command takes
  // when it is run without a sender (crash recovery).
  QString hint() const { return m_hint; }
  void setHint(const QString& hint) { m_hint = hint; }

  // --- start-up and shutdown (app/forms/frmMainStartup.cpp) ---
  // The start-up sequence; gAbortStart tells whether the program goes on.
  void FormCreate();
  void FormShow();
  bool FormCloseQuery();
  void FormDestroy();
  void tmrSplashTimer();
  void ShowApplication(bool show);
  void TrayIcon1DblClick();
  void pnlCfgMapResize();
  // Start-up's source of the Ctrl key state and its folder step (tests
  // replace them).
  std::function<bool()> ctrlKeyDown;
  std::function<void()> initFolders;

  // --- pages and tabs (app/forms/frmMainPages.cpp, frmMainTabs.cpp) ---
  bool pcMainChanging();  // the page-change guard of all three page controls
  void pcMainChange(QObject* sender);
  void pcCfgChange(QObject* sender);
  void pcSurveyChange(QObject* sender);
  void UpdateMainTabs();
  void EnableSiteControls(bool enable);
  void pcMainDrawTab(QPainter& painter, int index, const QRect& rect, bool active);
  void pcCfgDrawTab(QPainter& painter, int index, const QRect& rect, bool active);
  void pcSurveyDrawTab(QPainter& painter, int index, const QRect& rect, bool active);
  static void DrawRotatedText(QPainter& painter, const QString& text, int x, int y, int angle,
                              int fontHeight, int fontWidth, bool italic, bool underline,
                              bool strikeOut, const QColor& background, const QColor& textColour,
                              const QString& face);
  void btnAboutClick();
  // True when the wheel event was taken as a zoom step.
  bool FormMouseWheel(int delta);

  // --- string grids (app/forms/frmMainGrids.cpp) ---
  static void InitGrid(StringGrid* grid, int n);
  static void SetGridColumn(StringGrid* grid, int col, const QString& header, int width);
  static void ClearGrid(StringGrid* grid);
  static void ClearGridCells(StringGrid* grid);
  static void SaveGridRow(StringGrid* grid);
  static void RestoreGridRow(StringGrid* grid);
  static bool GridRowHasData(const QObject* control);
  void sgAreasDrawCell(StringGrid* grid, int col, int row, const QRect& rect, bool selected,
                       QPainter& painter);
  static QString sgAreasCellHint(const StringGrid* grid, int col, int row);
  // The width column `col` needs to show its header and every cell whole.
  static int sgAreasCellWidth(const StringGrid* grid, int col);

  // --- device definitions and pictures (app/forms/frmMainDevices.cpp) ---
  void LoadDeviceDefinitions();
  void PreparePictures();

  // --- translation of the window's own texts (app/forms/TranslateComponents.cpp) ---
  void TranslateComponents(QWidget* component = nullptr);

  // --- context menu, zoom and gestures (app/forms/frmMainPopup.cpp, frmMainZoom.cpp) ---
  // Binds a record-action button to its handler; the handler receives the
  // button, or the menu entry when it runs from the context menu (the entry's
  // objectName and toolTip hold the button's name). Buttons without a bound
  // handler are not offered in the context menu.
  using ActionHandler = std::function<void(QObject* sender)>;
  void bindAction(QAbstractButton* button, ActionHandler handler);
  bool hasAction(const QAbstractButton* button) const;
  void sgAreasMouseDown(QObject* sender, const QPoint& globalPos, const QPoint& localPos);
  void sgAreasClick(QObject* sender);
  void sgAreasContextPopup(QObject* sender, const QPoint& globalPos);
  void PopupMenu1Popup(QObject* sender);
  void AddPopupEntry(QAbstractButton* button, bool separator);
  void btnzoom1Click(QObject* sender);
  // One pinch event: begin/end flags, the finger distance; returns Handled.
  bool pbGesture(bool begin, bool end, int distance, bool handled);
  // Feeds the desktop's native pinch (zoom) gestures on the map to pbGesture.
  void wireMapPinch();
  void btnadvtoolsClick();
  void btnCfgMapOptionsClick();
  void tmrslideTimer();

  // --- step-by-step guide and guide documents (app/forms/frmMainGuide.cpp) ---
  void ShowGuideStep();
  void btnGuidePrevClick();
  void btnGuideNextClick();
  void cboShowGuideClick();
  void btnCloseGuideClick();
  QAbstractButton* FindBitBtnByName(QObject* owner, const QString& name);
  void btnShortGuidePdfClick(QObject* sender);
  // How a guide document is opened (tests replace it); false on failure.
  std::function<bool(const QString& path)> openDocument;

  // --- SITE tab: project, areas, configurations (editor/forms/frmMainSite*.cpp) ---
  // ClearAllGrids, UpdateSiteView, btnOpenSiteClick, btnDesignEnlarge1Click
  // and btnAdvancedCfgClick below are defined there too.
  void wireSiteEditing();
  void btnNewSiteClick(QObject* sender);
  void btnSaveSiteClick(QObject* sender);
  void btnSaveAsSiteClick(QObject* sender);
  void btnEditSiteClick(QObject* sender);
  void memSiteDetailsDblClick(QObject* memo);
  void ReloadProject(bool keepRows);
  void showSelectedConfiguration();
  // The selection handlers: false refuses the row (header, or no id).
  bool sgAreasSelectCell(QObject* sender, int row);
  bool sgCfgsSelectCell(QObject* sender, int row);
  void btnAddAreaClick(QObject* sender);
  void btnEditAreaClick(QObject* sender);
  void btnDelAreaClick(QObject* sender);
  void btnAddImageAreaClick(QObject* sender);
  void btnDelImageAreaClick(QObject* sender);
  void btnCadConverterClick(QObject* sender);
  void btnAddCfgClick(QObject* sender);
  void btnCfgEditClick(QObject* sender);
  void btnCfgDelClick(QObject* sender);
  void btnCfgStoreClick(QObject* sender);
  void btnCfgBackClick(QObject* sender);
  void btnStopElaboratingClick(QObject* sender);
  // The lock's mesh check (masters and mesh rules, validation model filled)
  // and the store of the lock with its saved mesh.
  bool checkMeshForLock();
  void lockConfiguration(int cfgId);
  // Configuration pictures and map screenshots (editor/forms/frmMainSitePictures.cpp);
  // showAreaPicture and showMapOptionsDialog below are defined there too.
  void btnCfgImagesClick(QObject* sender);
  void btnCfgScreenshotClick(QObject* sender);
  // The map picture as the picture of the selected diagnostic record; the
  // diagnostics provide it (diagnostics/forms/frmMainDiagRecords.cpp).
  void SetDiagnosticImage();

  // --- reports (reports/forms/frmMainReports.cpp) ---
  // The configuration report of the area and configuration selected on the
  // SITE tab, in the modal preview; returns when the preview is closed.
  // Without sender (the wizards' report buttons) the window's progress
  // display and SITE controls are left alone.
  void btnCfgReportClick(QObject* sender);

  // --- provided by other subsystems: the site view and opening
  // (editor/forms/frmMainSiteProject.cpp), the palette and device count
  // (editor/forms/frmMainMapTools.cpp), link surveys from the map
  // (survey/forms/frmMainLinkSurveyMap.cpp) ---
  void ClearAllGrids();
  void UpdateSiteView(int areaRow, int cfgRow);
  void btnOpenSiteClick(QObject* sender);
  void pnlDesignClick(QObject* sender);
  void btnCfgDeviceIncClick(QObject* sender);
  void btnCfgDeviceDecClick(QObject* sender);
  void EnableDesignControls(bool enable);
  // The result is gBusy (commissioning/forms/frmMainCommissioningControls.cpp).
  bool EnableCommissioningControls(bool enable);
  void EnableDiagControls(bool enable);
  void ResetCommissioningState();
  void tbCfgZoomChange(QObject* sender);
  void btnDesignEnlarge1Click(QObject* sender);
  void btnAdvancedCfgClick(QObject* sender);
  void btnDongleInfoClick(QObject* sender);
  void tmrFilePollingTimer();
  // Bridges to the service module's operations of other subsystems.
  bool projectIsOpen();
  bool checkProjectOpen();
  QString recoverLastSession();
  bool closeProject();
  void markProjectModified();
  void showSiteInfo();
  void loadConfigurations(int areaId);
  void loadLinkSurveys(int areaId);
  void loadEnergyScans(int areaId);
  void loadDiagnostics(int cfgId);
  void loadDesign(int cfgId);
  void saveUndo();
  // The id of the configuration selected in sgCfgs (kNoId when none is).
  int selectedCfgId() const;
  void showAreaPicture();
  // Map position of the gateway (design device 0) of the loaded design.
  QPoint gatewayMapPosition();
  // The paint handler of the map paint box pb.
  void pbPaint(QPainter& painter);
  void createDongleLink();
  // One dongle search; false when no dongle answered. Unset until the dongle
  // search exists: start-up then runs without a dongle and asks nothing.
  std::function<bool()> connectDongle;
  void addOemInfo();
  QString dongleStatusText();
  // The connected dongle's firmware version number (0 when unknown).
  int dongleFirmwareVersion();
  // The map options dialog; its modal result (0 when nothing changed).
  int showMapOptionsDialog();
  void createInfoSegmentEditor();
  void fillFrequencyMemo();

  // --- remote control in file listening mode (tools/forms/frmMainRemote.cpp) ---
  // Starts it when the program folder passes the owner rule; else shows why
  // not and returns false.
  bool StartFileListening();
  void ProcessPollingCommand();
  QByteArray ReadPollingInput();
  bool WritePollingOutput(const QByteArray& answer);
  // Puts the main window into a host window (X11 window ids); 0 or a result code.
  int EmbedInHostWindow(quint64 hostWindow, quint64 appWindow);
  int UndoHostEmbedding();
  // The embedding's steps; tests replace them to inject failures.
  std::function<EmbeddingSteps()> embeddingSteps;
  std::shared_ptr<struct RemoteControlParts> m_remote;

  // --- DEVICE DIRECT COMMAND tab (tools/forms/frmMainDirect*.cpp) ---
  void wireDirectCommands();
  void wireDirectCommandBoxes();
  void wireDirectOperations();
  // The presets of the SETTINGS panel, told apart by the invoking button.
  void btnOtherDcSetAsCurrCfgClick(QObject* sender);
  // The tool launchers: each refuses without a dongle.
  void btnOtherDcLinkSurveyClick(QObject* sender);
  void btnOtherDcLinkSurveyWizClick(QObject* sender);
  void btnOtherDcRestoreWizClick(QObject* sender);
  void btnOtherDcLogWizClick(QObject* sender);
  void btnOtherDcCloneClick(QObject* sender);
  void btnUncToolClick(QObject* sender);
  // The sensing tool: btnOtherSnifferCfg as sender picks the selected
  // configuration's channels when one is selected.
  void btnOtherSnifferClick(QObject* sender);
  void btnOtherSnifferCfgClick(QObject* sender);
  void btnOtherDcInfoSegmentClick(QObject* sender);
  void btnOtherDcSendDotClick(QObject* sender);
  // The direct device operations, dispatched on the sender's operation text.
  void btnOtherDcSetAsUncClick(QObject* sender);
  void EnableDirectCommandControls(bool enable);
  // The device the SETTINGS boxes name, read afresh. False when a box holds
  // text its reader cannot read; with `warn` a warning names that box first.
  bool ReadDirectCommandTarget(DirectTarget* target, bool warn = true);
  DirectBoxTexts directBoxTexts() const;

  // --- dongle console of the tab (tools/forms/frmMainConsole*.cpp) ---
  void wireDongleConsole();
  // Enter with Alt held runs the memo's caret line; true when the key was taken.
  bool memOtherDcLogKeyDown(int key, Qt::KeyboardModifiers shift);
  // No sender: the memo route (the caret line to the dongle); any sender:
  // the command box.
  void btnOtherDcExeClick(QObject* sender);
  void runConsoleBox();
  // Every key the Clear-log button receives remembers whether Shift was
  // held; while it was, a click opens the command box instead of clearing.
  void btnOtherDcClearLogKeyDown(int key, Qt::KeyboardModifiers shift);
  void btnOtherDcClearLogClick(QObject* sender);
  void btnSaveOtherLogClick(QObject* sender);
  // The console line's two steps (tools/ConsoleWords.h) with the tab's
  // device and this window's memo. The shorthand step reads the tab first,
  // for every line: false (warning shown, nothing to send) when a box
  // cannot be read.
  bool ExpandConsoleShorthand(QByteArray& text);
  void RunConsoleWord(QByteArray& text);

  // --- single-device restart (commissioning/forms/frmMainRestartDevice.cpp) ---
  // NODE-WCFG-RESTART of one device; true when the dongle confirmed it. Not
  // interactive: no boxes, no commissioning-log lines but one empty line,
  // the commissioning controls left alone.
  bool RestartDevice(int address, int type, int channel, int s1, int s2, int s3,
                     bool interactive, QString& message);

  // --- design model: undo button and design view (design/forms/frmMainDesign.cpp) ---
  // Undo of the last design edit of the selected configuration.
  void btnDesignUndoClick(QObject* sender);
  // Connects btnDesignUndo and shows the design model's state on this window.
  void wireDesignUndo();

  // --- floor-plan map: drawing (editor/forms/frmMainMapPaint.cpp) ---
  // Draws the whole map onto any painter at a zoom position (1..15, 8 =
  // 1:1), from the loaded design and this window's page and view switches;
  // it draws also while the busy label shows (map images), pbPaint does not.
  void RenderMap(QPainter& painter, int zoomPosition);
  // What the drawing reads of this window: page, view switches, picture size, survey rows.
  MapScene currentMapScene() const;
  // The 24 x 24 status icons of the diagnostic information box (entry 0 = no
  // information); filled by the diagnostics, empty until then.
  ImageList ilDiagCfgCheck{24, 24};
  ImageList ilDiagAlarm{24, 24};
  ImageList ilDiagBattery{24, 24};
  ImageList ilDiagTamper{24, 24};

  // --- floor-plan map: tools and clicks (editor/forms/frmMainMapTools.cpp, frmMainMapClick.cpp) ---
  // The map's tool state as a change of page leaves it: no focused device
  // (all links drawn); no mark and no drag; no picked item, no tool, no mark
  // and no focus.
  void clearMapFocus();
  void clearMapMarks();
  void resetMapTool();
  // Selects or deselects the tool of a tool group (refused while gBusy).
  void bgDesignNodesButtonClicked(ToolGroup* group, int index);
  void RefreshDevicePalette();
  // Sizes the palette's buttons to the largest caption of the offered types
  // in the font the machine has (never below the tool side), and the palette
  // panel with them; DesignPageWidth() is then the DESIGN page's width.
  void FitDevicePalette();
  int DesignPageWidth() const;
  static constexpr int kDesignPageWidth = 214;  // with captions that fit the tool side
  // The Esc key deselects the DESIGN page's tool; true when it did.
  bool FormKeyPress(int key);
  // A single click on the map at (gClickX, gClickY).
  void pbClick();
  // Map edits: the undo snapshot, then the design operation (map coordinates).
  void MapAddDevice(int type, int x, int y);
  void MapAddLink(int first, int second, bool primary);
  void MapAddWall(int x1, int y1, int x2, int y2);
  void MapAddFloor(int x1, int y1, int x2, int y2);
  void MapSetMetricReference(int x1, int y1, int x2, int y2, int lengthCm);
  void MapMoveDevice(int device, int x, int y);
  void MapMoveFloorReference(int floor, int x, int y);
  void MapDeleteDevice(int device);
  void MapDeleteLink(int link);
  void MapDeleteWall(int wall);
  void MapDeleteFloor(int floor);
  void MapDeleteSurveyLink(int record);
  // Invalidates and repaints the map, then lets pending messages run.
  void repaintMap();
  // What the whole map draws now (recorded, nothing drawn), and the repaint
  // of only what differs from such an earlier record (editor/forms/frmMainMapPaint.cpp).
  QVector<CanvasOp> recordMap();
  MapIcons mapIcons() const;
  void repaintMapChanges(const QVector<CanvasOp>& before);

  // --- floor-plan map: mouse, zoom and design commands (editor/forms/frmMainMapMouse.cpp,
  //     frmMainDesignCommands.cpp) ---
  void pbMouseDown(Qt::MouseButton button, int x, int y, const QPoint& globalPos);
  void pbMouseMove(Qt::MouseButtons buttons, int x, int y);
  void pbMouseUp(Qt::MouseButton button, int x, int y);
  void pbDblClick();
  // Editor flows of the double click; MapEditDevice is true when the design changed.
  bool MapEditDevice(int device);
  void MapEditWall(int wall);
  void MapEditFloor(int floor);
  void cboShowNodesInfoClick();
  void cboShowMapClick();
  void cboShowWallsInfoClick();
  void btnCfgDelLinksClick(QObject* sender);
  void btnCfgDelLinksNoRemClick(QObject* sender);
  // The design tools of the DESIGN page, in the order of their tool numbers.
  QList<ToolGroup*> designToolGroups() const;
  // Connects the map's mouse, the tools, the view options and the link commands.
  void wireMapEditor();

  // --- mesh tool (meshgen/forms/frmMainMeshTool.cpp) ---
  // The mesh tool on the selected configuration in the mode given (the
  // action of btnCfgAutoLinks runs a generation); the completion marker it
  // leaves (gMeshToolMarker).
  int btnCfgAutoLinksClick(MeshToolMode mode);
  // The two parents of the design's newest device, from its editor.
  void SearchNodeLinks();
  void wireMeshTool();

  // --- export of the designed links to the area survey (meshgen/forms/frmMainSurveyExport.cpp) ---
  void btnCfgExportToSurveyClick(QObject* sender);

  // --- area survey: LINKS QUALITY page (survey/forms/frmMainLinkSurveys.cpp) ---
  void wireLinkSurveyPage();
  // New record from the button (the editor on an empty record).
  void btnLocLinkQaddClick(QObject* sender);
  // The link path: a record of design link request.link, through the editor
  // or, silent, written at once (survey/forms/frmMainLinkSurveyMap.cpp).
  void btnLocLinkQaddClick(const LinkSurveyRequest& request);
  void btnLocLinkQeditClick(QObject* sender);
  void btnLocLinkQcopyClick(QObject* sender);
  void btnLocLinkQdelClick(LinkSurveyDeletion deletion);
  // A row of sgLocLinkQ selected; false refuses it (header, or no record).
  bool sgLocLinkQSelectCell(QObject* sender, int row);
  // The survey record of a design link (or, negative, of survey row -target):
  // opened in the editor when one matches, else offered to be created;
  // silent (the export) writes it at once, replacing an unmeasured match
  // when replace is set (survey/forms/frmMainLinkSurveyMap.cpp).
  void CreateSurveyFromLink(int target, int silent, int replace);
  // Measures a design link with the link-scan dialog into the page's log;
  // false when refused (no dongle, no sync word), true otherwise.
  bool MeasureCfgLinkQuality(int link, bool commissioning);

  // --- the map's device operations (commissioning/forms/frmMainManualDevice.cpp) ---
  // Commissioning: the device operations of the map; true when the map should be repainted.
  bool ManualDeviceOperations(int device);

  // --- area survey: RF ENERGY SCAN page and the survey wizard (survey/forms/frmMainEnergyScan.cpp) ---
  void wireEnergyScanPage();
  void btnEnergyScanAddClick(QObject* sender);
  void btnEnergyScanEditClick(QObject* sender);
  void btnEnergyScanDelClick(QObject* sender);
  // A press on the scan grid: a channel header switches the channel for later
  // scans; other presses go to the grids' common handling.
  void sgScanLocationsMouseDown(Qt::MouseButton button, const QPoint& globalPos,
                                const QPoint& localPos);
  // --- area survey: the VdS tool (survey/forms/frmMainDeviceLinkQuality.cpp) ---
  // The link-scan dialog in its VdS mode; each automatic commissioning asked
  // for in it runs the pre-commissioning with the btnVDS Tag at 3 or 4 and
  // waits for the run's end (Tag 1 or 2) before the dialog comes back.
  void btnVDSClick(QObject* sender);
  void wireVdsTool();
  // The pre-commissioning run the VdS tool starts; empty = btnPreCommClick.
  // Tests replace it with a stand-in run.
  std::function<void(QObject* sender)> vdsPreCommRun;
  // --- COMMISSIONING page: Stop button and capture state
  //     (commissioning/forms/frmMainCommissioningControls.cpp) ---
  void btnStopPreCommClick(QObject* sender);
  void wireCommissioning();
  // --- configuration upload (commissioning/forms/frmMainCommissioningUpload.cpp) ---
  // The upload run of the device operations: one device, or with allDevices
  // every device of the design; channel and s1..s3 reach the devices now.
  void UploadConfiguration(int deviceIndex, bool restartAfter, bool clearConfiguredMark,
                           bool allDevices, int channel, int s1, int s2, int s3);
  // One device's upload; true when the configuration was uploaded.
  bool UploadConfigurationToDevice(int deviceIndex, bool restartAfter, bool clearConfiguredMark,
                                   int channel, UploadMode mode, int fillByte, int s1, int s2,
                                   int s3, bool askReuseSyncWord);
  // The configuration selected on the SITE tab, as the upload reads it.
  SelectedConfiguration selectedConfiguration() const;
  // The writing step the upload hands its context to; empty = FinishUpload.
  // Tests replace it to read the hand-over.
  std::function<bool(UploadContext& context)> finishUpload;
  // --- DIAGNOSTIC page: records, the one-shot diagnostic and its listening
  //     (diagnostics/forms/frmMainDiag*.cpp) ---
  void wireDiagnostics();
  // A row of sgDiagnostic selected; false refuses it (header, or no record).
  bool sgDiagnosticSelectCell(QObject* sender, int row);
  void btnEditDiagClick(QObject* sender);
  void btnDelDiagClick(QObject* sender);
  void btnDelDiagAllClick(QObject* sender);
  // The one-shot diagnostic of the selected configuration's network. Run
  // without sender (from code, e.g. by a wizard): the caller sets
  // gDiagRunState to 0 first and reads the outcome there afterwards
  // (diagnostics/DiagnosticsGlobals.h); no boxes but the precondition ones,
  // no gateway mark, no event log.
  void btnStartDiagClick(QObject* sender);
  // Shift held on the Start button: the next run asks for the channel.
  void btnStartDiagKeyDown(Qt::KeyboardModifiers modifiers);
  void btnStopDiagClick(QObject* sender);
  // The listening check of the diagnostic (cfgUSBSC 0): dongle sensing on the
  // network, read by tmrCaptureDiagSniffing until a frame tells the state
  // (gDiagSniffState) or 45 s pass.
  bool StartDiagSniffing(int sync1, int sync2, QString& errorText, int channel, int sync3);
  void tmrCaptureDiagSniffingTimer();
  bool StopDiagSniffing();
  ProgramTimer* tmrCaptureDiagSniffing = nullptr;
  // --- continuous diagnostic (diagnostics/forms/frmMainRtDiag*.cpp) ---
  // Joins the selected configuration's network and asks its gateway again
  // and again, showing the LINKS and DEVICES tables in the map's place,
  // until Stop or the first pass that fails.
  void btnrtdiagClick(QObject* sender);
  // The two live tables from the result arrays and the slots' registers
  // 1..19 of the pass (kMaxDevices rows), rendered into their tabs.
  void FillRtDiagTables(const int registers[][19]);
  void pgrtdiagDrawTab(QPainter& painter, int index, const QRect& rect, bool active);
  void panrtdiagSelectionChange(QObject* sender);
  // --- diagnostic report (reports/forms/frmMainDiagReport.cpp) ---
  // With sender: the report of the selected record in the preview. Without
  // sender (code): the record id stands in the Tag of btnDiagReport; the
  // report is built, not shown, and the Tag ends as its reliability mark.
  void btnDiagReportClick(QObject* sender);
  void EnableDiagReportControls(bool enable);
  // --- commissioning runs (commissioning/forms/frmMainCommissioning*.cpp,
  // frmMainCommMonitors.cpp, frmMainPreComm*.cpp) ---
  // The upload's writing step (gateway tables, device record, result).
  bool FinishUpload(UploadContext& context);
  // The ends of the commissioning and pre-commissioning sensing, and the
  // failure end of a pre-commissioning run.
  bool StopCommissioning();
  bool StopPreCommSensing(bool withLog);
  void PreCommissioningFailed(const QString& reason);
  // The pre-commissioning run, started by btnPreComm (through the wizard) and
  // btnPreCommManual (the sender decides how the node settings are chosen).
  void btnPreCommClick(QObject* sender);
  // Empties the commissioning log; a run goes on as it was.
  void btnPreCommClearClick(QObject* sender);
  // The pre-commissioning wizard opened for btnPreComm: dongle check, the
  // wizard shown for the gateway; true when the run should start.
  bool RunPreCommWizard();
  // Commissioning of the nodes, in command or in sensing mode; true when the
  // commissioning sensing runs.
  bool RunCommissioning(int s1, int s2, int s3, int channel, bool commandMode,
                        int startParameter);
  // The RSSI test of one device, or with allDevices of every design device.
  void RssiTest(int deviceIndex, bool allDevices, int channel, int s1, int s2, int s3);
  // Reads, lets the user choose and writes an I/O module's supervision;
  // message holds the reason of a failure.
  void ConfigureModule(int address, int type, int channel, int s1, int s2, int s3,
                       QString& message);
  // --- pre-commissioning and commissioning runs (commissioning/forms/frmMainPreCommRun.cpp,
  //     frmMainCommissioningRun.cpp, frmMainCommMonitors.cpp, frmMainRssiTest.cpp) ---
  // The node settings of a manual pre-commissioning at user level 1, in:
  // the configuration's channel and sync bytes; false when the user cancelled.
  bool ChooseNodeSettings(int& channel, int& s1, int& s2, int& s3);
  // Tests replace the settings' dialog with it (empty = the dialog).
  std::function<bool(int& channel, int& s1, int& s2, int& s3)> nodeSettingsChoice;
  // Pre-commissioning sensing on the nodes' identity; its done end, which
  // goes on to commissioning sensing.
  bool StartPreCommSensing(int s1, int s2, int s3, int channel);
  void PreCommissioningDone(const QString& note);
  // The monitors: one tick each of the two capture timers.
  void tmrCapturePreCommSniffingTimer();
  void tmrCaptureCommSniffingTimer();
  // One RSSI measurement of a design device; true when a level was read.
  bool RssiTestDevice(int deviceIndex, int channel, int s1, int s2, int s3, bool showBoxes);
  // The link between two design devices measured with the link-scan dialog;
  // a negative address2 runs the dialog unattended (its absolute value is the
  // address). See survey/forms for the outputs.
  bool MeasureDeviceLinkQuality(int index1, int index2, int address1, int type1, int address2,
                                int type2, int channel, int s1, int s2, int s3, int commChannel,
                                bool& measured, QString& resultText, int& rssi, int& quality,
                                QLabel* qualityPicture);
  // The diagnostic report of a stored record, built and shown (show) or only
  // built; returns the reliability mark the btnDiagReport Tag also carries.
  int DiagnosticReport(int recordId, bool show);

  // --- widgets ---
  // Frame
  PageControl* pcMain = nullptr;
  QWidget* tsSiteInfo = nullptr;
  QWidget* tsConfiguration = nullptr;
  QWidget* tsSurvey = nullptr;
  QWidget* tsOther = nullptr;
  QWidget* pnlwhere = nullptr;
  QLabel* lblwhere = nullptr;
  QPushButton* btnAbout = nullptr;
  QPushButton* btnShortGuidePdf = nullptr;
  QPushButton* btnDongleInfo = nullptr;
  QLabel* lblDongleStatus = nullptr;
  QLabel* lblProgress = nullptr;
  QProgressBar* pbOperation = nullptr;
  QPushButton* btnSaveSite = nullptr;
  QPushButton* btnSaveAsSite = nullptr;
  QPushButton* btnVDS = nullptr;
  QSystemTrayIcon* TrayIcon1 = nullptr;
  ProgramTimer* tmrSplash = nullptr;
  ProgramTimer* tmrFilePolling = nullptr;
  ProgramTimer* tmrslide = nullptr;
  ProgramTimer* tmrComRead = nullptr;
  QLabel* imgtmp = nullptr;
  QFileDialog* od = nullptr;
  QFileDialog* sd = nullptr;
  QMenu* PopupMenu1 = nullptr;

  // SITE (frmMainSitePage.cpp)
  QWidget* pnlSiteInfo = nullptr;
  QPushButton* btnNewSite = nullptr;
  QPushButton* btnOpenSite = nullptr;
  QPushButton* btnhelp1 = nullptr;
  QPushButton* btnhelp2 = nullptr;
  QPushButton* btnhelp3 = nullptr;
  QLineEdit* edtSiteProject = nullptr;
  QLineEdit* edtDateProject = nullptr;
  QLineEdit* edtModifiedProject = nullptr;
  QPlainTextEdit* memSiteDetails = nullptr;
  QWidget* pnlSiteAreas = nullptr;
  QLabel* lblareas = nullptr;
  ShapeFrame* shareas = nullptr;
  ShapeFrame* sharea1 = nullptr;
  ShapeFrame* sharea2 = nullptr;
  QPushButton* btnAddArea = nullptr;
  StringGrid* sgAreas = nullptr;
  QPlainTextEdit* memAreaDetails = nullptr;
  QPlainTextEdit* memAreaSurveyors = nullptr;
  QWidget* pnlSiteCfg = nullptr;
  QLabel* lblcfgs = nullptr;
  ShapeFrame* shcfgs = nullptr;
  ShapeFrame* shcfg1 = nullptr;
  ShapeFrame* shcfg2 = nullptr;
  QPushButton* btnAddCfg = nullptr;
  StringGrid* sgCfgs = nullptr;
  QPlainTextEdit* memCfgDetails = nullptr;
  QLineEdit* edtcfgch = nullptr;
  QLineEdit* edtCfgChannel = nullptr;
  QLineEdit* edtCfgBkChannel = nullptr;
  QLineEdit* edtCfgSuperframeType = nullptr;
  QLineEdit* edtCfgSync1 = nullptr;
  QLineEdit* edtCfgSync2 = nullptr;
  QLineEdit* edtCfgSync3 = nullptr;

  // CONFIGURATION MANAGEMENT frame (frmMainConfigPage.cpp)
  QSplitter* splCfg = nullptr;
  PageControl* pcCfg = nullptr;
  QWidget* tsCfgDesign = nullptr;
  QWidget* tsCfgCommissioning = nullptr;
  QWidget* tsCfgDiagnostic = nullptr;
  QWidget* pnlCfgMap = nullptr;
  QScrollArea* sbCfg = nullptr;
  QWidget* mapCanvas = nullptr;  // the 4096 x 4096 area inside sbCfg
  QLabel* imgCfgMap = nullptr;
  PaintBox* pb = nullptr;
  QLabel* lblLoadingMap = nullptr;
  QLabel* lblElaborating = nullptr;
  QPushButton* btnStopElaborating = nullptr;
  QWidget* panGuide = nullptr;
  QLabel* lblGuide = nullptr;
  QPlainTextEdit* memGuide = nullptr;
  QLabel* imgGuide = nullptr;
  QPushButton* btnGuidePrev = nullptr;
  QPushButton* btnGuideNext = nullptr;
  QToolButton* btnCloseGuide = nullptr;
  QWidget* pnlCoverGuide = nullptr;
  QCheckBox* cboShowGuide = nullptr;
  QWidget* pnlAdvanced = nullptr;
  QToolButton* btnAdvancedCfg = nullptr;
  QSlider* tbCfgZoom = nullptr;
  QToolButton* btnzoom1 = nullptr;
  QToolButton* btnzoom2 = nullptr;
  QToolButton* btnDesignUndo = nullptr;
  QWidget* pnlAdvancedCfg = nullptr;
  QCheckBox* cboShowGrid = nullptr;
  QCheckBox* cboShowMap = nullptr;
  QCheckBox* cboDesignShowWalls = nullptr;
  QCheckBox* cboShowWallsInfo = nullptr;
  QCheckBox* cboDesignShowLinks = nullptr;
  QCheckBox* cboDesignLocLinksQ = nullptr;
  QCheckBox* cboShowNodesInfo = nullptr;
  QCheckBox* chkCommOnlyDeviceLink = nullptr;

  // DESIGN (frmMainDesignPage.cpp)
  QWidget* pnldevices = nullptr;
  ShapeFrame* shaddDevice = nullptr;
  QWidget* palette = nullptr;  // the four palette places
  QToolButton* btnCfgDeviceDec = nullptr;
  QToolButton* btnCfgDeviceInc = nullptr;
  QLabel* lblDesignTotDevices = nullptr;
  ToolGroup* bgDesignNodes9 = nullptr;
  ToolGroup* bgDesignNodes10 = nullptr;
  ToolGroup* bgDesignNodes11 = nullptr;
  ToolGroup* bgDesignNodes12 = nullptr;
  ShapeFrame* shdesignop = nullptr;
  QToolButton* btnadvtools = nullptr;
  QWidget* pnladvtools = nullptr;
  QPushButton* btnhelp4 = nullptr;
  // DESIGN tools and options (editor/forms/frmMainDesignPage.cpp); the tool
  // groups bgDesignNodes9..12 are the shell's members above.
  ToolGroup* bgDesignNodes = nullptr;
  ToolGroup* bgDesignNodes2 = nullptr;
  ToolGroup* bgDesignNodes3 = nullptr;
  ToolGroup* bgDesignNodes4 = nullptr;
  ToolGroup* bgDesignNodes7 = nullptr;
  ToolGroup* bgDesignNodes8 = nullptr;
  ToolGroup* bgDesignNodes13 = nullptr;
  ToolGroup* bgDesignNodes14 = nullptr;
  QLabel* lblDesignNodes0 = nullptr;
  QLabel* lblDesignNodes1 = nullptr;
  QLabel* lblDesignNodes2 = nullptr;
  QLabel* lblDesignNodes3 = nullptr;
  QCheckBox* cboDesignAlignWalls = nullptr;
  QCheckBox* cboDesignEnableMeas = nullptr;

  // COMMISSIONING (frmMainCommissioningPage.cpp)
  QPlainTextEdit* memCfgCommLog = nullptr;
  QPushButton* btnPreComm = nullptr;
  QPushButton* btnPreCommManual = nullptr;
  QPushButton* btnPreCommClear = nullptr;
  QPushButton* btnStopPreComm = nullptr;
  QToolButton* btnDesignEnlarge2 = nullptr;
  QPushButton* btnhelp5 = nullptr;
  ProgramTimer* tmrCaptureCommSniffing = nullptr;
  ProgramTimer* tmrCapturePreCommSniffing = nullptr;

  // DIAGNOSTIC (frmMainDiagnosticPage.cpp)
  StringGrid* sgDiagnostic = nullptr;
  QPlainTextEdit* memDiagNotes = nullptr;
  QPlainTextEdit* memDiagLog = nullptr;
  QPushButton* btnStartDiag = nullptr;
  QPushButton* btnStopDiag = nullptr;
  QCheckBox* chkDiagLog = nullptr;
  QToolButton* btnDesignEnlarge1 = nullptr;
  QPushButton* btnhelp6 = nullptr;
  QPushButton* btnrtdiag = nullptr;
  // The continuous diagnostic's tables, shown in the map panel's place:
  // sbrtdiag holds the side-tabbed pgrtdiag with LINKS (TabSheet2,
  // panrtdiag2) and DEVICES (TabSheet1, panrtdiag).
  QWidget* sbrtdiag = nullptr;
  PageControl* pgrtdiag = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QTextEdit* panrtdiag = nullptr;
  QTextEdit* panrtdiag2 = nullptr;

  // AREA SURVEY (frmMainSurveyPage.cpp)
  PageControl* pcSurvey = nullptr;
  QWidget* tsSurveyEnergyScan = nullptr;
  QWidget* tsSurveyLinksQ = nullptr;
  StringGrid* sgScanLocations = nullptr;
  QPushButton* btnEnergyScanAdd = nullptr;
  StringGrid* sgLocLinkQ = nullptr;
  QPlainTextEdit* memLocLinkQ = nullptr;
  QPushButton* btnLocLinkQadd = nullptr;
  QPushButton* btnhelp7 = nullptr;
  QPushButton* btnhelp8 = nullptr;

  // DEVICE DIRECT COMMAND (frmMainDirectPage.cpp)
  QComboBox* cboOtherDcSync1 = nullptr;
  QComboBox* cboOtherDcSync2 = nullptr;
  QComboBox* cboOtherDcSync3 = nullptr;
  QComboBox* cboOtherDcChannel = nullptr;
  QComboBox* cboOtherDcLoopAdd = nullptr;
  QComboBox* cboOtherDcVtype = nullptr;
  QPlainTextEdit* memOtherDcLog = nullptr;
  QPlainTextEdit* memFreq = nullptr;
  QPushButton* btnOtherDcSetAsCurrCfg = nullptr;
  QPushButton* btnOtherDcSetDfCfg = nullptr;
  QPushButton* btnOtherDcSetDfCfgDev = nullptr;
  QPushButton* btnOtherDcInfoSegment = nullptr;
  QPushButton* btnOtherDcSendDot = nullptr;
  QPushButton* btnOtherDcClearLog = nullptr;

  // Hidden action panel and glyph holders (frmMainActions.cpp)
  QWidget* Panel3 = nullptr;
  QPushButton* btnEditSite = nullptr;
  QPushButton* btnEditArea = nullptr;
  QPushButton* btnAddImageArea = nullptr;
  QPushButton* btnDelImageArea = nullptr;
  QPushButton* btnCadConverter = nullptr;
  QPushButton* btnDelArea = nullptr;
  QPushButton* btnCfgEdit = nullptr;
  QPushButton* btnCfgImages = nullptr;
  QPushButton* btnCfgReport = nullptr;
  QPushButton* btnCfgStore = nullptr;
  QPushButton* btnCfgBack = nullptr;
  QPushButton* btnCfgDel = nullptr;
  QPushButton* btnEditDiag = nullptr;
  QPushButton* btnDelDiag = nullptr;
  QPushButton* btnDiagReport = nullptr;
  QPushButton* btnDelDiagAll = nullptr;
  QPushButton* btnEnergyScanEdit = nullptr;
  QPushButton* btnEnergyScanDel = nullptr;
  QPushButton* btnLocLinkQedit = nullptr;
  QPushButton* btnLocLinkQdel = nullptr;
  QPushButton* btnLocLinkQcopy = nullptr;
  QPushButton* btnLocLinkQdelAll = nullptr;
  QPushButton* btnCfgAutoLinks = nullptr;
  QPushButton* btnCfgDelLinks = nullptr;
  QPushButton* btnCfgDelLinksNoRem = nullptr;
  QPushButton* btnCfgExportToSurvey = nullptr;
  QPushButton* btnCfgMapOptions = nullptr;
  QPushButton* btnCfgScreenshot = nullptr;
  QPushButton* btnCfgScreenshotDiag = nullptr;
  QPushButton* btnOtherDcSetAsUnc = nullptr;
  QPushButton* btnOtherDcPing = nullptr;
  QPushButton* btnUncTool = nullptr;
  QPushButton* btnOtherDcRestartDev = nullptr;
  QPushButton* btnOtherDcClone = nullptr;
  QPushButton* btnOtherDcModuleMng = nullptr;
  QPushButton* btnOtherDcSounderMng = nullptr;
  QPushButton* btnOtherDcSounderStrobeMng = nullptr;
  QPushButton* btnOtherDcRestoreWiz = nullptr;
  QPushButton* btnOtherDcLogWiz = nullptr;
  QPushButton* btnOtherDcLinkSurvey = nullptr;
  QPushButton* btnOtherDcLinkSurveyWiz = nullptr;
  QPushButton* btnOtherDcExe = nullptr;
  QPushButton* btnSaveOtherLog = nullptr;
  QPushButton* btnOtherDcGetInfo = nullptr;
  QPushButton* btnOtherSniffer = nullptr;
  QPushButton* btnOtherSnifferCfg = nullptr;
  QPushButton* btnOtherDcInfoSegment2 = nullptr;
  QPushButton* btnOtherDcSendDot2 = nullptr;
  QPushButton* btnOtherDcChamber = nullptr;
  QToolButton* btnup1 = nullptr;
  QToolButton* btndown1 = nullptr;
  QToolButton* btntmpconn = nullptr;
  QToolButton* btntmpdisc = nullptr;
  QToolButton* btnTmp1 = nullptr;
  QToolButton* btnTmp2 = nullptr;

  // Image lists
  ImageList ilCfgButton{64, 64};
  ImageList ilCfgDevices{64, 64};
  ImageList ilCfgDevicesSmall{40, 40};
  ImageList ilGrids{24, 24};
  ImageList ilBack{125, 36};

  // The progress display of the main window (lblProgress and pbOperation).
  ProgressView* progress() const { return m_progress; }
  // The splash box while start-up runs (and hidden afterwards).
  TfrmAbout* gSplash = nullptr;
  QAbstractButton* gGuideControl = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildFrame();
  void buildSitePage();
  void buildConfigPage();
  void buildDesignPage();
  void buildCommissioningPage();
  void buildDiagnosticPage();
  void buildRtDiagPanes();
  void buildSurveyPages();
  void buildDirectCommandPage();
  void buildHiddenActions();
  void wireFrame();
  void wireGridsAndMemos();
  void setUpGridColumns();
  // The icon of design tool `index`, as drawn (on red).
  static QIcon toolGlyph(int index);
  // The brand's logo of the tab row; empty when the res folder has none.
  static QString brandLogoPath();
  void applyLayoutStep();
  void drawSideTab(PageControl* control, QPainter& painter, int page, const QRect& rect,
                   bool active);
  void showLoadedPicture();
  void enterConfigurationPage();
  void loadConfigurationIntoPage(int areaId, int cfgId);
  void closeSplash();
  void runUpload(int deviceIndex, bool restartAfter, bool clearConfiguredMark, bool allDevices,
                 int channel, int s1, int s2, int s3);
  void setCfgWidth(int width);
  BusyStateSnapshot busyState() const;

  QString m_hint;
  ProgressView* m_progress = nullptr;
  QHash<const QAbstractButton*, ActionHandler> m_actions;
  bool m_shownOnce = false;
  bool m_startupDone = false;
  QPoint m_lastPopupPos{-1, -1};
  QLabel* m_logo = nullptr;
  std::unique_ptr<TfrmHelper> m_ownHelper;
  // The map as last painted (editor/forms/frmMainMapPaint.cpp).
  std::shared_ptr<MapCache> m_mapCache;
};

// The main window; null before start-up created it.
extern TfrmMain* frmMain;
