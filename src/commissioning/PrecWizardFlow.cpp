/*
 * Turns a wizard step number and a few flags into the page's text, picture, controls and next
 * step, and converts the old network's data between configuration values, field entries and radio
 * values. PrecMethod gives a starting step that has to pass through PrecNextStep before it is a
 * page to show; after that the same number feeds the text, picture, label, control and operation
 * functions. Their step numbers are written out separately, so renumbering a step means changing
 * them together. The current step is not kept here but passed in on each call. The link table is
 * built from the loaded design's global arrays.
 */
#include "commissioning/PrecWizardFlow.h"

#include <QtGlobal>

#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "platform/TextFile.h"
#include "app/frmHelperFormat.h"
#include "app/frmHelperChannelList.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperMeshQueries.h"

namespace {

// The literal itself goes to Translate, so rewording a page also changes the text Translate
// receives. Bytes are read as Latin-1, so a character outside that set would come out garbled.
QString t(const char* text) { return Translate(QString::fromLatin1(text)); }


QString join(const QStringList& parts, const QString& separator) { return parts.join(separator); }

// Shared by both forms of the step 3 page and by step 15.
QString dongleNearGateway() {
  return t("The K-ORB dongle should be close to the gateway before starting the procedure.");
}

QString toolPage() {
  return t("Now you can use the un-commissioning tool to check that all the devices of the "
           "network are active and un-commissioned.") +
         kCrLf.repeated(6) +
         t("You can close the tool and go to the next step when you have checked that all the "
           "devices of the new network are un-commissioned.") +
         kBlankLine +
         t("WARNING: please note that the dongle has a limited communication range and you "
           "should be near to the devices to communicate with them.");
}

// The letters A, B and C stand for options 1, 2 and 3 of PrecMethod, so the order here and the
// cases there have to agree.
QString methodPage() {
  return t("This procedure will help to install devices and to launch a gateway "
           "pre-commissioning.") +
         kBlankLine + t("Please choose your method:") + kBlankLine +
         t("[ A ] Gateway, detectors and modules are fresh and are being installed for the first "
           "time") +
         kBlankLine +
         t("[ B ] You are working on an already configured network: one or more devices are "
           "already installed or configured or were involved in a commissioning process that "
           "completed, failed or was interrupted.") +
         t("In the new configuration, you are reusing the same devices or replacing devices or "
           "changing addresses or adding new devices to the old network.") +
         kBlankLine +
         t("[ C ] You want to un-commission the current selected network automatically through "
           "the gateway") +
         kBlankLine;
}

QString oldNetworkPage() {
  return join({t("If you are working on an already configured network, with devices already "
                 "configured, or the system is partially configured:"),
               t("you must know the SYNC WORD, the CHANNELS and which device is the GATEWAY "
                 "BACKUP NODE of the old network."),
               t("You can find all this information in the configuration REPORT of the old "
                 "network you are working on."),
               t("Identify and mark the GATEWAY BACKUP NODE of the old network to be able to "
                 "locate it later."),
               t("WARNING: DO NOT PROCEED UNLESS YOU KNOW THE OLD NETWORK SYNC WORD, THE "
                 "CHANNELS AND CAN IDENTIFY THE OLD NETWORK GATEWAY BACKUP NODE.")},
              kCrLf);
}

// Step 3 serves two methods: with uncommissionAll it describes the selected network and returns
// early, otherwise it asks for the old network's data.
QString automaticPage(bool uncommissionAll, bool cocdiw) {
  if (uncommissionAll)
    return t("If the current selected network is working normal, you can try to force the "
             "un-commissioning of the network through the gateway.") +
           kCrLf + dongleNearGateway();
  QString text = t("In the next step the gateway and the backup node of the old network will be "
                   "automatically un-commissioned.") +
                 kCrLf +
                 t("You should select the SYNC WORD, CHANNELS, ADDRESSES of gateway and backup "
                   "node of the old network.");
  // With cocdiw set, PrecMethod asks for the old-network fields to be cleared, so a sentence
  // promising defaults from the current configuration would be untrue.
  if (!cocdiw)
    text += QLatin1Char(' ') + t("As default, they are set as the current configuration.");
  return text + kCrLf + dongleNearGateway() + kCrLf +
         t("The procedure takes 3 minutes. If the operation fails you can use the skip button to "
           "perform the manual un-commissioning.");
}

QString backupNodePage() {
  return t("If you are working on an already configured network,") + QLatin1Char(' ') +
         t("find the GATEWAY BACKUP NODE of the old network and:") + kBlankLine +
         t("- Remove device from its base and remove all the batteries.") + kCrLf +
         t("- Wait 120 seconds") + kCrLf + t("- Set its address to") + QStringLiteral(" 0") +
         kCrLf +
         t("- Insert one battery in the position 2 and check for the long green blink of the "
           "device LED") +
         kBlankLine + t("The device will now be programmed as un-commissioned.");
}

QString devicesReadyPage() {
  return t("To proceed with the commissioning, it is necessary to have all the RF devices ready "
           "for the procedure.") +
         kBlankLine + t("Please be sure that:") + kCrLf +
         t("- each device is powered ON with all the batteries fitted and mounted on its base "
           "with the correct address") +
         kBlankLine +
         t("Click on the report button if you need information on devices locations and "
           "addresses.") +
         kBlankLine + t("If you need to change the address of a detector or module already powered:") +
         kCrLf +
         t("- first remove all batteries, change the address, wait 15 seconds and then insert "
           "batteries") +
         kCrLf;
}

QString allReadyPage() {
  return join({t("To proceed with the commissioning, it is necessary to have the gateway and all "
                 "the RF devices ready for the procedure."),
               t("Please ensure that:"),
               t("- each device is powered ON with all the batteries fitted and mounted on its "
                 "base with the correct address"),
               t("- the gateway has the correct address and is mounted on its base (with the "
                 "loop powered)")},
              kCrLf) +
         kBlankLine +
         t("Click on the report button if you need information on devices locations and "
           "addresses.") +
         kBlankLine + t("If you need to change the address of a device already powered:") + kCrLf +
         t("- detector or module: first remove all batteries, change the address, wait 15 "
           "seconds and then insert batteries") +
         kCrLf +
         t("- gateway: first remove it from its base, change the address, wait 15 seconds and "
           "then install it in its base");
}

QString linksPage() {
  return t("Now you can check the communication quality of the links of the configuration.") +
         QLatin1Char(' ') +
         t("Double click on a row to test the link, or click start button to test all links.") +
         kCrLf +
         t("WARNING: please note that the dongle has a limited communication range and you "
           "should be near to the devices to communicate with them.") +
         kCrLf +
         t("Click on the report button if you need information on devices locations and "
           "addresses.");
}

}  // namespace

// Only step 3 uses uncommissionAll and cocdiw, and only step 7 uses gatewayAddress. Steps 4 to 8
// form one manual sequence: the gateway goes to address 0, is powered and programmed, then gets
// its real address back and is powered again. A step outside 1 to 15 gives an empty text.
QString PrecStepText(int step, bool uncommissionAll, bool cocdiw, int gatewayAddress) {
  switch (step) {
    case 1:
      return methodPage();
    case 2:
      return oldNetworkPage();
    case 3:
      return automaticPage(uncommissionAll, cocdiw);
    case 4:
      return t("Remove the gateway from its base to power it OFF.") + kCrLf +
             t("Set its address to") + QStringLiteral(" 0.");
    case 5:
      return t("Install the gateway on its base and power it ON.") + kBlankLine +
             t("Check for the long green blink of the gateway LED.");
    case 6:
      return t("The gateway will now be programmed as un-commissioned.");
    case 7:
      return t("Remove the gateway from its base to power OFF it.") + kCrLf +
             t("Set its address to") + QLatin1Char(' ') + QString::number(gatewayAddress) +
             QLatin1Char('.');
    case 8:
      return t("Install the gateway on its base and power ON it.") + kBlankLine +
             t("Check for the long green blink of gateway LED.");
    case 9:
      return backupNodePage();
    case 10:
      return devicesReadyPage();
    // One text serves both methods: a fresh installation reaches the tool page as step 13, work on
    // an old network as step 11.
    case 11:
    case 13:
      return toolPage();
    case 12:
      return allReadyPage();
    case 14:
      return linksPage();
    case 15:
      return t("In the next step the gateway pre-commissioning will be performed.") + kBlankLine +
             dongleNearGateway();
    default:
      return QString();
  }
}

QString PrecStepPicture(int step) {
  switch (step) {
    case 4:
      return QStringLiteral("img12");
    case 5:
    case 6:
    case 8:
    case 10:
    case 12:
      return QStringLiteral("img13");
    case 7:
      return QStringLiteral("img10");
    case 9:
      return QStringLiteral("img4");
    default:
      return QStringLiteral("img5");
  }
}

QString PrecPictureFile(const QString& picture) {
  return QStringLiteral("gpwiz_") + picture + QStringLiteral(".svg");
}

// Un-commissioning the whole network ends on step 3, so that page is numbered as the last one;
// with the flag off the same page reads "Step 3 of 15".
QString PrecStepLabel(int step, bool uncommissionAll) {
  const int shown = uncommissionAll && step == 3 ? kPrecStepCount : step;
  return t("Step") + QLatin1Char(' ') + QString::number(shown) + QLatin1Char(' ') + t("of") +
         QLatin1Char(' ') + QString::number(kPrecStepCount);
}

// Step 3 gives AutoUncommission whatever the method, but when the whole network is un-commissioned
// PrecControlsFor turns Next off, so that page does not run it through Next.
PrecOperation PrecStepOperation(int step) {
  switch (step) {
    case 3:
      return PrecOperation::AutoUncommission;
    case 6:
      return PrecOperation::UncommissionGateway;
    case 9:
      return PrecOperation::UncommissionEither;
    case 15:
      return PrecOperation::StartPreCommissioning;
    default:
      return PrecOperation::None;
  }
}

// These are the steps that have an operation, except 15, whose operation ends the wizard.
bool PrecStepSkippable(int step) { return step == 3 || step == 6 || step == 9; }

// Each jump sets the step just before its target, because the last line adds 1. Step 3 leads to 10
// with Next but to 4 with Skip, where the work by hand begins. A step of 15 or more comes back
// unchanged, so repeated calls cannot run past the last page.
int PrecNextStep(int step, PrecButton button, bool freshInstallation, bool sks13gpw) {
  if (step >= kPrecStepCount) return step;
  // A successful automatic run has already handled both the gateway and the backup node, which
  // makes the manual steps 4 to 9 unnecessary.
  if (step == 3 && button == PrecButton::Next) step = 9;
  if (step == 11 && !freshInstallation) step = 13;
  // Has to come after the test for step 11, whose result it may move on again: on an old network
  // with sks13gpw, 11 becomes 13, then 14, and the call returns 15. In the other order it would
  // return 14 and show the links page.
  if (step == 13 && sks13gpw) step = 14;
  return step + 1;
}

PrecPageControls PrecControlsFor(int step, bool uncommissionAll) {
  PrecPageControls c;
  c.methods = step == 1;
  c.next = step != 1;
  c.skip = PrecStepSkippable(step);
  c.oldNetwork = step == 3;
  c.links = step == 14;
  c.cover = step <= 3;
  // From step 4 on exactly one of the two tool buttons is shown: the large one on the tool pages
  // 11 and 13, the small one elsewhere.
  c.uncTool = step >= 4 && step != 11 && step != 13;
  c.uncToolLarge = step == 11 || step == 13;
  c.uncAll = step == 3 && uncommissionAll;
  // Comes last because it overrides the values set above: on step 3 Next and Skip would otherwise
  // be on, and the page is left with btnuncall to start the work.
  if (uncommissionAll) {
    c.next = false;
    c.skip = false;
  }
  return c;
}

// The step returned is one before the page wanted, since PrecNextStep is applied to it: 11 leads
// to page 12, 1 to page 2 and 2 to page 3. An option other than 1 or 2 is treated as method C.
PrecMethodChoice PrecMethod(int option, bool cocdiw) {
  PrecMethodChoice m;
  switch (option) {
    case 1:
      m.step = 11;
      m.clearOldNetwork = cocdiw;
      break;
    case 2:
      m.step = 1;
      m.freshInstallation = false;
      m.clearOldNetwork = cocdiw;
      break;
    default:
      m.step = 2;
      m.freshInstallation = false;
      m.uncommissionAll = true;
      break;
  }
  return m;
}

// Works on entries, where 0 is a valid first choice and only negative values mean no selection.
bool OldNetworkComplete(const OldNetworkFields& fields, bool vdsver) {
  for (const int s : fields.sync)
    if (s < 0) return false;
  // Without vdsver only the first two channels are checked, so the other three may still be
  // unselected when this returns true.
  for (int i = 0; i < (vdsver ? 5 : 2); ++i)
    if (fields.channel[i] < 0) return false;
  return fields.gateway >= 0 && fields.backup >= 0 && fields.type >= 0;
}

// Entries count from 0 and values from 1, so entry 16 gives 17 and an unselected -1 gives 0.
// Nothing is checked here; OldNetworkComplete tells whether the fields were all chosen.
OldNetwork OldNetworkValues(const OldNetworkFields& fields, const QList<int>& offeredTypes) {
  OldNetwork n;
  for (int i = 0; i < 3; ++i) n.sync[i] = fields.sync[i] + 1;
  for (int i = 0; i < 5; ++i) n.channel[i] = fields.channel[i] + 1;
  n.gateway = fields.gateway + 1;
  n.backup = fields.backup + 1;
  // The type is a position in the offered list, not a number to add 1 to, so the list must be the
  // one the entry was chosen from. A position outside it leaves backupType at -1.
  if (fields.type >= 0 && fields.type < offeredTypes.size())
    n.backupType = offeredTypes.at(fields.type);
  return n;
}

// The reverse of OldNetworkValues: values become entries by subtracting 1, and the backup type
// becomes its position in the offered list.
OldNetworkFields OldNetworkFromConfiguration(const PrecConfiguration& cfg,
                                             const QList<int>& offeredTypes) {
  OldNetworkFields f;
  // A sync word with even one zero byte is replaced as a whole, never mixed with default bytes: 05
  // 00 07 gives 11 22 33.
  const bool own = cfg.sync[0] != 0 && cfg.sync[1] != 0 && cfg.sync[2] != 0;
  const int defaults[3] = {0x11, 0x22, 0x33};
  for (int i = 0; i < 3; ++i) {
    const int byte = own ? cfg.sync[i] : defaults[i];
    // 0x11 is 17 and becomes entry 16, which OldNetworkValues turns back into 17. A byte outside
    // the list stays unselected, and OldNetworkComplete then returns false.
    f.sync[i] = byte >= 1 && byte <= kSyncItems ? byte - 1 : -1;
  }
  int count = 0;
  int backups[5] = {0, 0, 0, 0, 0};
  UnpackChannelList(cfg.backupChannels, count, backups);
  const int channels[5] = {cfg.channel, backups[0], backups[1], backups[2], backups[3]};
  // Channels are clamped rather than left unselected: 0 becomes channel 1, entry 0, and 20 becomes
  // channel 17, entry 16.
  for (int i = 0; i < 5; ++i) f.channel[i] = qBound(1, channels[i], kChannelItems) - 1;
  if (cfg.gatewayAddress >= 1 && cfg.gatewayAddress <= kAddressItems)
    f.gateway = cfg.gatewayAddress - 1;
  if (cfg.backupAddress >= 1 && cfg.backupAddress <= kAddressItems) {
    f.backup = cfg.backupAddress - 1;
    const int entry = static_cast<int>(offeredTypes.indexOf(cfg.backupType));
    // A type that is not offered selects the first entry, so the field is filled but may show
    // another type than the configuration's.
    f.type = entry >= 0 ? entry : 0;
  }
  return f;
}

QList<PrecLink> PrecLinkTable() {
  // The bound keeps the count within the fixed order array, and a negative count gives an empty
  // table.
  const int count = qBound(0, gLinkCount, kMaxLinks);
  int order[kMaxLinks];
  SortLinks(order, count);
  QList<PrecLink> links;
  for (int i = 0; i < count; ++i) {
    PrecLink l;
    l.link = order[i];
    // Links store device ids, while the design arrays are read by index, so both ends are looked
    // up before any address or type is read.
    l.fatherIndex = DeviceIndexById(gLinkFather[l.link]);
    l.childIndex = DeviceIndexById(gLinkChild[l.link]);
    if (l.fatherIndex < 0 || l.childIndex < 0) continue;  // a link to no device of the design
    l.fatherAddress = gDevAddress[l.fatherIndex];
    l.childAddress = gDevAddress[l.childIndex];
    l.fatherType = gDevType[l.fatherIndex];
    l.childType = gDevType[l.childIndex];
    // Numbered from the links kept so far, so a skipped link leaves no gap: if the second of three
    // is dropped, the third gets row 2, while its link field still holds the design index.
    l.row = static_cast<int>(links.size()) + 1;
    links.append(l);
  }
  return links;
}

// The indicator is tested first, so it gets "R" whatever IsSensorType says of it.
QString PrecFamilyLetter(int type) {
  if (type == kTypeIndicator) return QStringLiteral("R");
  return IsSensorType(type) ? QStringLiteral("S") : QStringLiteral("M");
}

// The index counts from 0 and the label from 1, hence the added 1; the address is printed
// separately as given.
QString PrecLinkEndText(int index, int address, int type) {
  return QLatin1Char('#') + AddressLabel(index + 1) + QStringLiteral("  ") +
         t("Address:") + QLatin1Char(' ') + QString::number(address) + QLatin1Char(' ') +
         PrecFamilyLetter(type);
}
