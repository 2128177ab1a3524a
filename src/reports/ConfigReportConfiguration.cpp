// The configuration report's configuration: its information (status,
// channels, sync word), its pictures, and the saved mesh of every device.
#include <algorithm>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "dongle/RadioTables.h"
#include "project/ProjectPictures.h"
#include "project/ProjectRecords.h"
#include "reports/ConfigReport.h"
#include "reports/ConfigReportCells.h"
#include "reports/frmReportHelperU.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperDeviceStatus.h"
#include "project/frmHelperCfgPictures.h"
#include "design/frmHelperSavedMesh.h"

namespace ConfigReport {

namespace {

// Writes the configuration part of the report onto the helper it is given: the information lines,
// a table and pages for the pictures, and one page per device with its saved mesh.
// AddDetailedInformation walks the loaded design arrays and passes each device's id, with the
// configuration id, to the mesh functions, which load the saved values and print them at once. The
// design model therefore has to be loaded before it runs. Index 0 is the gateway and is printed
// differently from the other devices. AddGatewayBackupLine and AddChannelLines also serve the
// diagnostic report, so a change in their wording or order shows in both.
void addStatus(TfrmReportHelper& rep, bool locked) {
  rep.AddText(Translate(QStringLiteral("Status:")), 3);
  if (!locked) {
    rep.AddText(Translate(QStringLiteral("The configuration is not locked.")), 0);
    return;
  }
  rep.AddText(Translate(QStringLiteral("The configuration is locked.")), 0);
  // Only a locked configuration gets the backup line here; the diagnostic report calls the same
  // function without looking at the lock.
  AddGatewayBackupLine(rep);
}

QString line(const char* label, int value) {
  return QLatin1String(label) + u' ' + QString::number(value);
}
// The value goes through RegisterByteText, unlike in slotLine, which prints the plain decimal
// number.
QString registerLine(const QString& label, int value) {
  return label + QStringLiteral(" = ") + QString::fromLatin1(RegisterByteText(value));
}
// The leading blank indents the entry under the count line that precedes it.
QString slotLine(const char* word, int j, int value) {
  return u' ' + QLatin1String(word) + u'#' + QString::fromLatin1(Pad2(j)) +
         QStringLiteral(" = ") + QString::number(value);
}

// The gateway's saved mesh; entries without a saved row read as none.
void addGatewayMesh(TfrmReportHelper& rep, int deviceId, int cfgId) {
  // Counts start at 0 and array entries at kValNone, so whatever the load leaves untouched prints
  // no list rows and reads as none. The arrays are one longer than their lists because entries are
  // used from index 1.
  int nrChild = 0, onNet = 0;
  int children[33], degrees[9];
  std::fill(children, children + 33, kValNone);
  std::fill(degrees, degrees + 9, kValNone);
  LoadGatewaySaved(deviceId, cfgId, nrChild, onNet, children, degrees);
  rep.AddText(line("Nodes on net:", onNet), 0);
  rep.AddText(line("Nr. Childs:", nrChild), 0);
  // The rows stop at kMaxGatewayChildren even if the loaded count is larger, while the count line
  // above still prints the loaded number.
  for (int j = 1; j <= nrChild && j <= kMaxGatewayChildren; ++j)
    rep.AddText(slotLine("slot", j, children[j]), 0);
  // All eight degrees are printed whatever the number of children; they do not depend on nrChild.
  for (int j = 1; j <= 8; ++j)
    rep.AddText(registerLine(QStringLiteral("Child degree ") + QString::number(j), degrees[j]), 0);
}

void addNodeMesh(TfrmReportHelper& rep, int deviceId, int cfgId) {
  // As for the gateway, the values are preset before the load. Index 0 of each array stays
  // unprinted, so parents[3] holds two parents and descendants[9] holds eight entries.
  int slot = kValNone, nrParent = 0, nrChild = 0, childDegree = kValNone;
  int parents[3], parentDegrees[3], children[5], descendants[9];
  std::fill(parents, parents + 3, kValNone);
  std::fill(parentDegrees, parentDegrees + 3, kValNone);
  std::fill(children, children + 5, kValNone);
  std::fill(descendants, descendants + 9, kValNone);
  LoadNodeSaved(deviceId, cfgId, slot, nrParent, parents, parentDegrees, nrChild,
                           children, descendants, childDegree);
  rep.AddText(line("Slot:", slot), 0);
  rep.AddText(line("Nr. Parent:", nrParent), 0);
  // Each parent is one text of two lines, its slot and its degree, joined by a line break. With
  // nrParent 2 that gives two texts; a larger count is cut at 2, the last index of the arrays.
  for (int j = 1; j <= nrParent && j <= 2; ++j)
    rep.AddText(slotLine("slot", j, parents[j]) + kCrLf + u' ' +
                    registerLine(QStringLiteral("degree#") +
                                     QString::fromLatin1(Pad2(j)),
                                 parentDegrees[j]),
                0);
  rep.AddSpacer(1);
  rep.AddText(line("Nr. Child:", nrChild), 0);
  for (int j = 1; j <= nrChild && j <= kMaxNodeChildren; ++j)
    rep.AddText(slotLine("slot", j, children[j]), 0);
  rep.AddSpacer(1);
  for (int j = 1; j <= 8; ++j)
    rep.AddText(registerLine(QStringLiteral("Descendant ") + QString::number(j), descendants[j]),
                0);
  rep.AddText(QStringLiteral("Child degree: ") +
                  QString::fromLatin1(RegisterByteText(childDegree)),
              0);
}

}  // namespace

void AddGatewayBackupLine(TfrmReportHelper& rep) {
  const int backup = DeviceIndexBySlot(1);
  // A negative index means that no device holds slot 1; the line is then left out without any
  // notice.
  if (backup < 0) return;
  // The label counts devices from 1 while the arrays count from 0: index 4 is shown with the label
  // for 5, but its address is read from gDevAddress[4].
  rep.AddText(Translate(QStringLiteral("Gateway backup node: device")) + QStringLiteral(" #") +
                  AddressLabel(backup + 1) + QStringLiteral(" [") +
                  Translate(QStringLiteral("Address:")) + u' ' +
                  QString::number(gDevAddress[backup]) + u']',
              0);
}

// cfgVDSVER selects between two layouts. When set, one heading covers all channels and each line
// is numbered, the main channel being #1. When not set, the main and the backup channels have
// their own headings and no numbers.
void AddChannelLines(TfrmReportHelper& rep, const QString& mainChannel, const QString& backup) {
  const QString channel = Translate(QStringLiteral("Channel"));
  rep.AddText(Translate(cfgVDSVER ? QStringLiteral("Channels:") : QStringLiteral("Channel:")), 3);
  rep.AddText((cfgVDSVER ? channel + QStringLiteral(" #1: ") : QString()) + ChannelText(mainChannel),
              0);
  if (!cfgVDSVER) rep.AddText(Translate(QStringLiteral("Backup channel:")), 3);
  bool ok = false;
  const int list = backup.trimmed().toInt(&ok);
  if (!ok) {
    rep.AddText(QStringLiteral("???"), 0);
    return;
  }
  int count = 0;
  int channels[5] = {0, 0, 0, 0, 0};
  UnpackChannelList(list, count, channels);
  // The second bound keeps the index inside the five entries of the array. Numbering goes on from
  // the main channel, so i = 0 prints "#2" and i = 4 prints "#6".
  for (int i = 0; i < count && i < 5; ++i)
    rep.AddText((cfgVDSVER ? channel + QStringLiteral(" #") + QString::number(i + 2) +
                                 QStringLiteral(": ")
                           : QString()) +
                    ChannelText(channels[i]),
                0);
}

// Of the values printed here, the gateway backup line under the status is read from the loaded
// design; the others are handed in through `in`.
void AddConfigurationInformation(TfrmReportHelper& rep, const ConfigReportInput& in) {
  rep.AddText(Translate(QStringLiteral("CONFIGURATION INFORMATION")), 1);
  AddLabelValue(rep, "Name:", in.cfg.value(11));
  AddLabelValue(rep, "Last modified date:", in.cfg.value(6));
  AddLabelValue(rep, "Notes:", in.cfgNotes);
  addStatus(rep, in.locked());
  AddChannelLines(rep, in.channel, in.backup);
  rep.AddText(Translate(QStringLiteral("Sync word:")), 3);
  rep.AddText(SyncWordLine(in.sync[0], in.sync[1], in.sync[2]), 0);
}

void AddConfigurationImages(TfrmReportHelper& rep, const ConfigReportInput& in,
                            ConfigReportResult& result) {
  rep.AddSpacer(2);
  rep.AddText(Translate(QStringLiteral("CONFIGURATION IMAGES")), 2);
  // Every picture the configuration holds is printed; each is read from
  // the project again when its page is painted, so the report holds none.
  const QList<int> ids = LoadConfigurationPictures(in.cfgId());
  QList<ConfigurationPicture> pictures;
  QList<QStringList> rows;
  // The pictures are appended in the order of the ids, so one index serves both lists. The notes
  // read here are used twice: in the table row and later in the footer of the picture's page.
  for (int i = 0; i < ids.size(); ++i) {
    pictures.append(ReadConfigurationPicture(ids.at(i), false));
    rows.append({QString::number(i + 1), pictures.last().dateText, Literal(pictures.last().notes)});
  }
  AddTableRows(rep, cfgREPGNH,
               {{Translate(QStringLiteral(">N.")), 24},
                {Translate(QStringLiteral("Date")), 100},
                {u'^' + Translate(QStringLiteral("Info")), 400}},
               rows);
  for (int i = 0; i < ids.size(); ++i) {
    ReportImage image;
    const int id = ids.at(i);
    // The lambda captures the id by value because it is called again after this loop step has
    // ended; a reference would dangle by then.
    if (!image.LoadJpeg(ReportJpeg::stored([id] { return configurationPictureBytes(id); }))) {
      // A picture that cannot be loaded opens no page; the error text goes on the current one and
      // the loop goes on. Numbers stay those of the table: if the second of three fails, the pages
      // are #1 and #3.
      rep.AddText(Translate(QStringLiteral("Report error.")), 0);
      ++result.pictureErrors;
      continue;
    }
    const QSize size = image.pictureSize();
    // The page is opened only after a successful load because its orientation depends on the
    // picture's size. A picture wider than high gets a landscape page, a square one a portrait
    // page.
    rep.NewPage(PictureFooter(in.area.value(3), i + 1, pictures.at(i).notes),
                size.height() < size.width());
    rep.AddPicture(image, true);
    ++result.picturePages;
  }
}

void AddDetailedInformation(TfrmReportHelper& rep, const ConfigReportInput& in,
                            const QString& footer) {
  rep.NewPage(footer, false);
  rep.AddText(Translate(QStringLiteral("CONFIGURATION DETAILED INFORMATION")), 1);
  for (int d = 0; d < gDeviceCount && d < kMaxDevices; ++d) {
    // The first device shares the page opened for the title. Each later one starts its own, so
    // three devices open three pages in all.
    if (d > 0) rep.NewPage(footer, false);
    rep.AddSpacer(1);
    rep.AddText(QStringLiteral("Device #") + AddressLabel(d + 1), 3);
    rep.AddText(QStringLiteral("Type: ") + DeviceTypeName(gDevType[d]), 0);
    rep.AddText(line("Loop Address:", gDevAddress[d]), 0);
    // Only the text of the power level is needed, so no variable is passed for its numeric value.
    rep.AddText(QStringLiteral("Power:  ") + getPowerLevel(gDevPower[d], nullptr) +
                    QStringLiteral(" dBm"),
                0);
    // Saved meshes are looked up by the device's id, not by its index. The gateway has no slot or
    // parents to show, hence a separate function.
    if (d == 0)
      addGatewayMesh(rep, gDevId[d], in.cfgId());
    else
      addNodeMesh(rep, gDevId[d], in.cfgId());
  }
}

}  // namespace ConfigReport
