// The diagnostic report's run: its frame, the record sections and the
// picture page.
#include "reports/DiagReport.h"

#include <exception>

#include "app/AppGlobals.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectRecords.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/frmReportHelperU.h"
#include "diagnostics/frmHelperDiagStatements.h"
#include "project/frmHelperDiagRecords.h"

// Assembles the diagnostic report from the caller's values, the loaded design and the registers
// stored with one diagnostic record. BuildDiagnosticReport sets up the helper, prints the text
// sections on a portrait page, adds the picture page if wanted, and then calls the table sections
// on landscape pages. The registers are loaded once into a DiagRegisterStore, which starts out as
// "nothing stored" and is indexed by slot rather than by device. One result object is passed along
// to collect the marks and picture flags that the caller gets back.
DiagRegisterStore::DiagRegisterStore() {
  std::fill(std::begin(gateway), std::end(gateway), -1);
  for (DeviceRegisterSet& s : slots) s.clear();
}

const DeviceRegisterSet* DiagRegisterStore::ofDevice(int d) const {
  if (d < 0 || d >= kMaxDevices) return nullptr;
  const int slot = gDevSlot[d];
  // The sets are kept by slot, so device 3 sitting in slot 7 is answered with slots[7]. Callers
  // have to handle nullptr, which also covers a device whose slot lies outside the array.
  return slot >= 0 && slot < kMaxDevices ? &slots[slot] : nullptr;
}

DiagRegisterStore LoadDiagRegisters(int recordId) {
  DiagRegisterStore store;
  // The last slot is included: with 10 devices, slots 0 to 10 are read. The limit of kMaxDevices -
  // 1 keeps the index inside the store.
  const int last = qMin(gDeviceCount, kMaxDevices - 1);
  for (int slot = 0; slot <= last; ++slot)
    LoadDiagnosticDeviceReg(recordId, slot, store.gateway, store.slots[slot]);
  return store;
}

namespace {

using ConfigReport::AddLabelValue;

void addRecordSections(TfrmReportHelper& rep, const DiagReportInput& in) {
  rep.AddText(Translate(QStringLiteral("SITE INFORMATION")), 1);
  AddLabelValue(rep, "Database file:", in.projectFile);
  AddLabelValue(rep, "Last modified date:", in.projectModified);
  rep.AddSpacer(1);
  rep.AddText(Translate(QStringLiteral("AREA INFORMATION")), 1);
  AddLabelValue(rep, "Description:", in.areaName);
  rep.AddSpacer(1);
  rep.AddText(Translate(QStringLiteral("CONFIGURATION INFORMATION")), 1);
  AddLabelValue(rep, "Name:", in.cfgName);
  AddLabelValue(rep, "Last modified date:", in.cfgModified);
  AddLabelValue(rep, "Notes:", in.cfgNotes);
  ConfigReport::AddChannelLines(rep, in.channel, in.backup);
  AddLabelValue(rep, "Sync word:",
                u'$' + in.sync[0] + QStringLiteral(":$") + in.sync[1] + QStringLiteral(":$") +
                    in.sync[2]);
  rep.AddSpacer(1);
  // Printed whether or not the configuration is locked; it adds nothing when no device holds slot
  // 1.
  ConfigReport::AddGatewayBackupLine(rep);
  rep.AddSpacer(1);
  rep.AddText(Translate(QStringLiteral("DIAGNOSTIC INFORMATION")), 1);
  AddLabelValue(rep, "Diagnostic date:", in.recordDate);
  AddLabelValue(rep, "Notes:", in.recordNotes);
  rep.AddText(Translate(QStringLiteral("Operation log:")), 3);
  rep.AddText(in.recordLog, 108);
}

// The record's picture on a page of its own, landscape when it is wider
// than high; "Report error." where it would begin when it cannot be read.
void addPicturePage(TfrmReportHelper& rep, int recordId, DiagReportResult& result) {
  PictureLoad load;
  try {
    // An exception is turned into a state that the check below treats like any other unreadable
    // picture, so the rest of the report is still built.
    load = ReadDiagnosticPicture(recordId);
  } catch (const std::exception&) {
    load.state = -1;  // a record that went away reads as no picture
  }
  if (load.state != 1 || load.image.isNull()) {
    rep.AddText(Translate(QStringLiteral("Report error.")), 0);
    result.pictureError = true;
    return;
  }
  ReportImage image;
  // The picture is already decoded here, so the fields are filled directly. Width and height have
  // to be set as well, since the page orientation is taken from them.
  image.picture = load.image;
  image.width = load.image.width();
  image.height = load.image.height();
  rep.NewPage(Translate(QStringLiteral("DIAGNOSTIC IMAGE")), image.width > image.height);
  rep.AddPicture(image, true);
  result.picturePage = true;
}

// Looks for an indicator in the design, linked or not; without one the section on the indicators'
// masters is skipped.
bool hasIndicator() {
  for (int d = 0; d < gDeviceCount && d < kMaxDevices; ++d)
    if (gDevType[d] == kTypeIndicator) return true;
  return false;
}

}  // namespace

DiagReportResult BuildDiagnosticReport(TfrmReportHelper& rep, const DiagReportInput& in,
                                       ProgressView* progress) {
  using namespace DiagReport;
  DiagReportResult result;
  const QString footer =
      ConfigReport::FooterText(in.today, gDiagReportFooter, "Quorvel diagnostic report");
  // The logo has to be loaded before rep.imgLogo is printed on the first page below.
  ConfigReport::LoadLogo(rep);
  rep.InitReport();
  rep.NewPage(footer, false);
  rep.AddPicture(rep.imgLogo, false);
  if (!gDiagReportLogoText.isEmpty()) rep.AddText(gDiagReportLogoText, 0);
  addRecordSections(rep, in);

  ProgressSet(30, progress);
  // Checking recordHasPicture first keeps a record without a picture from printing an error text.
  if (in.forUser && in.recordHasPicture) addPicturePage(rep, in.recordId, result);

  ProgressSet(60, progress);
  // A new page is needed here because the current one is either the portrait text page or the
  // picture's page with its own title as footer.
  rep.NewPage(footer, true);
  AddLinksStatus(rep, result);
  if (in.forUser && gOtype7Set && hasIndicator()) AddLinksInformation(rep);

  ProgressSet(80, progress);
  // The two link sections above do not take the registers. The sections from here on share this
  // one copy, which is not changed after loading.
  const DiagRegisterStore store = LoadDiagRegisters(in.recordId);
  AddDevicesStatus(rep, store, result);
  AddGatewayLinksDetail(rep, store, result);
  AddNodesLinksDetail(rep, store, result);

  if (in.forUser && in.withRegisters) {
    rep.NewPage(footer, true);
    AddRegisterTables(rep, store);
  }
  return result;
}
