#pragma once
#include <QDate>
#include <QString>

#include "diagnostics/NetworkTable.h"
#include "reports/ReportSiteFields.h"

class ProgressView;
class TfrmReportHelper;

// The diagnostic report: what one stored diagnostic found in the network of
// the selected configuration. The logo and the record sections (site, area,
// configuration, diagnostic with its operation log) on a portrait page; the
// record's picture on a page of its own; then, landscape, LINKS STATUS,
// LINKS INFORMATION (R. Indicators' masters), DEVICES STATUS, the gateway's
// and every node's links in detail and, on request, the raw registers.
//
// The assembly takes values: the main window reads the SITE tab's and the
// record grid's rows into a DiagReportInput. It reads the loaded design
// model, the diagnostic result arrays as they stand (refilled from the
// record when it was selected) and the record's stored registers itself.
// The result tells whether the report is marked: some link or device is not
// reliable (the wizard asks before it goes on).
struct DiagReportInput : ReportSiteFields {
  QString areaName;
  QString cfgName;
  QString cfgModified;
  int recordId = -1;
  QString recordDate;
  QString recordNotes;
  QString recordLog;
  bool recordHasPicture = false;
  QString projectModified;
  // Built for a user: the picture page, LINKS INFORMATION (when the
  // R. Indicator is offered) and the register tables (withRegisters).
  bool forUser = true;
  bool withRegisters = false;
  QDate today;
};

struct DiagReportResult {
  bool marked = false;
  bool picturePage = false;
  bool pictureError = false;  // "Report error." in the picture's place
};

// The record's stored registers: the gateway's 46 values and every slot's
// set, -1 where nothing was stored.
struct DiagRegisterStore {
  int gateway[kGatewayBlockSize];
  DeviceRegisterSet slots[kMaxDevices];
  DiagRegisterStore();
  // The set of a design device, through its slot; nullptr when it has none.
  const DeviceRegisterSet* ofDevice(int d) const;
};
// Slots 0 .. gDeviceCount (at most 49) of the record.
DiagRegisterStore LoadDiagRegisters(int recordId);

// Builds the whole report on `rep`, which the caller created (pdfPrefix
// set): logo, InitReport and every page. Progress goes to `progress` (none
// when null).
DiagReportResult BuildDiagnosticReport(TfrmReportHelper& rep, const DiagReportInput& in,
                                       ProgressView* progress);

namespace DiagReport {

// The sections after the record sections (DiagReportStatus.cpp,
// DiagReportDetail.cpp); each sets result.marked by its rules.
void AddLinksStatus(TfrmReportHelper& rep, DiagReportResult& result);
void AddLinksInformation(TfrmReportHelper& rep);
void AddDevicesStatus(TfrmReportHelper& rep, const DiagRegisterStore& store,
                      DiagReportResult& result);
void AddGatewayLinksDetail(TfrmReportHelper& rep, const DiagRegisterStore& store,
                           DiagReportResult& result);
void AddNodesLinksDetail(TfrmReportHelper& rep, const DiagRegisterStore& store,
                         DiagReportResult& result);
void AddRegisterTables(TfrmReportHelper& rep, const DiagRegisterStore& store);

}  // namespace DiagReport
