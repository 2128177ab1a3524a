// Where the operations of the main window that the subsystems provide are
// defined. A new operation that a later subsystem fills gets a placeholder
// here that keeps the window consistent and shows the user nothing that does
// not exist yet; the subsystem then defines it in its own family file and
// leaves a pointer comment in its place.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "app/MainWindowGlobals.h"
#include "app/Settings.h"
#include "app/StartupRules.h"
#include "app/frmHelperU.h"
#include "app/forms/Controls.h"
#include "app/forms/frmMainU.h"
#include "commissioning/UploadContext.h"
#include "dongle/DongleGlobals.h"
#include "dongle/Qmx2COM.h"
#include "design/DeviceTypes.h"

// pnlDesignClick, btnCfgDeviceIncClick and btnCfgDeviceDecClick:
// editor/forms/frmMainMapTools.cpp.

// --- the enable operations of the configuration pages ----------------------

// EnableDesignControls: editor/forms/frmMainMapTools.cpp.

// EnableCommissioningControls: commissioning/forms/frmMainCommissioningControls.cpp.

// EnableDiagControls: diagnostics/forms/frmMainDiagWiring.cpp.

// ResetCommissioningState: commissioning/forms/frmMainCommissioningControls.cpp.

// --- map -------------------------------------------------------------------

// tbCfgZoomChange: editor/forms/frmMainMapMouse.cpp.

// --- mesh generator, area survey and commissioning, called from the map ----

// SearchNodeLinks: meshgen/forms/frmMainMeshTool.cpp.
// CreateSurveyFromLink and MeasureCfgLinkQuality: survey/forms/frmMainLinkSurveyMap.cpp.
// btnLocLinkQeditClick: survey/forms/frmMainLinkSurveys.cpp.
// ManualDeviceOperations: commissioning/forms/frmMainManualDevice.cpp.

// --- commissioning runs --------------------------------------------------------

// FinishUpload: commissioning/forms/frmMainCommissioningUpload.cpp.

// StopCommissioning, StartCommissioning: commissioning/forms/frmMainCommissioningRun.cpp.
// StopPreCommSensing, PreCommissioningFailed: commissioning/forms/frmMainCommMonitors.cpp.
// btnPreCommClick: commissioning/forms/frmMainPreCommRun.cpp.
// RssiTest: commissioning/forms/frmMainRssiTest.cpp.
// ConfigureModule: commissioning/forms/frmMainModuleConfig.cpp.
// RunPreCommWizard: commissioning/forms/frmMainPreCommWizard.cpp.
// MeasureDeviceLinkQuality: survey/forms/frmMainDeviceLinkQuality.cpp.
// DiagnosticReport: reports/forms/frmMainDiagReport.cpp.

// --- dongle management and remote control ----------------------------------

// btnDongleInfoClick: firmware/forms/frmMainDongleManager.cpp.

// --- bridges to the project database ---------------------------------------

// loadDiagnostics: diagnostics/forms/frmMainDiagRecords.cpp.

// --- bridges to the design model and the area picture ----------------------

// loadDesign, saveUndo and gatewayMapPosition: design/forms/frmMainDesign.cpp.

// --- floor-plan editing ----------------------------------------------------

// SetDiagnosticImage: diagnostics/forms/frmMainDiagRecords.cpp.

// pbPaint: editor/forms/frmMainMapPaint.cpp.

// --- bridges to the dongle link --------------------------------------------

// createDongleLink, addOemInfo, dongleStatusText, dongleFirmwareVersion and
// fillFrequencyMemo: dongle/forms/frmMainDongle.cpp.
// createInfoSegmentEditor: tools/forms/frmMainInfoSegment.cpp.
