#pragma once
#include <QList>
#include <QString>

// The pages of the gateway pre-commissioning wizard as data: each step's
// text, picture and label, where Next and Skip lead, which operation Next
// runs and which controls the page shows. The form only shows what these
// return, so the whole flow is a function of step, method, button and
// settings.
//
// Methods: [A] new devices (steps 1, 12, 13, 14, 15), [B] devices of an old
// network (1, 2, 3, then 10 directly after the automatic un-commissioning or
// 4 to 9 by hand, then 10, 11, 14, 15), [C] the selected network
// un-commissioned through its gateway (1 and 3, labelled as the last step).

constexpr int kPrecStepCount = 15;

enum class PrecButton { Next, Skip };

// What Next runs on a step before the step moves on.
enum class PrecOperation {
  None,
  AutoUncommission,      // step 3: the old gateway and backup node by radio
  UncommissionGateway,   // step 6: address 0 as a gateway
  UncommissionEither,    // step 9: address 0 as a sensor, then as a module
  StartPreCommissioning  // step 15: the wizard closes with a true result
};

// The step's text, each sentence translated by itself; line breaks are CR LF.
QString PrecStepText(int step, bool uncommissionAll, bool cocdiw, int gatewayAddress);
// The hidden picture the page copies: "img4", "img5", "img10", "img12", "img13".
QString PrecStepPicture(int step);
// The resource file of a picture ("gpwiz_img5.svg" ...).
QString PrecPictureFile(const QString& picture);
// "Step <n> of 15"; the page of method [C] reads "Step 15 of 15".
QString PrecStepLabel(int step, bool uncommissionAll);
PrecOperation PrecStepOperation(int step);
// Whether Skip is offered on a step (3, 6 and 9).
bool PrecStepSkippable(int step);
// The step after `step` once its operation succeeded (Next) or was skipped.
int PrecNextStep(int step, PrecButton button, bool freshInstallation, bool sks13gpw);

// What a page shows besides its text and picture.
struct PrecPageControls {
  bool next = true;           // btnNext
  bool skip = false;          // btnSkip
  bool oldNetwork = false;    // pnlautounc, the old network's fields
  bool links = false;         // sglinks, START and Clear
  bool cover = false;         // Panel33 over the report and tool buttons
  bool uncTool = false;       // btnUncTool, the small tool button
  bool uncToolLarge = false;  // btnunc2, over the page text
  bool uncAll = false;        // btnuncall
  bool methods = false;       // the three method buttons (step 1)
};
PrecPageControls PrecControlsFor(int step, bool uncommissionAll);

// A method button pressed on step 1: the step the Next logic then starts
// from, and the wizard's flags.
struct PrecMethodChoice {
  int step = 1;
  bool freshInstallation = true;
  bool uncommissionAll = false;
  bool clearOldNetwork = false;  // every old-network field to no selection
};
// option 1 = [A], 2 = [B], 3 = [C].
PrecMethodChoice PrecMethod(int option, bool cocdiw);

// --- the old network's fields ---------------------------------------------

constexpr int kSyncItems = 255;     // "01" .. "FF"
constexpr int kChannelItems = 17;   // "1" .. "17"
constexpr int kAddressItems = 159;  // "1" .. "159"

// The selected entry of each field, -1 = no selection.
struct OldNetworkFields {
  int sync[3] = {-1, -1, -1};
  int channel[5] = {-1, -1, -1, -1, -1};
  int gateway = -1;
  int backup = -1;
  int type = -1;  // entry of the offered types
};

// Every field selected; channel fields 3 to 5 count only with VDSVER.
bool OldNetworkComplete(const OldNetworkFields& fields, bool vdsver);

// The values the radio operations use: entry + 1 (0 for no selection); the
// backup node's device type from the offered types (-1 none).
struct OldNetwork {
  int sync[3] = {0, 0, 0};
  int channel[5] = {0, 0, 0, 0, 0};
  int gateway = 0;
  int backup = 0;
  int backupType = -1;
};
OldNetwork OldNetworkValues(const OldNetworkFields& fields, const QList<int>& offeredTypes);

// The selected configuration and design as the wizard's Init reads them.
struct PrecConfiguration {
  int channel = 0;
  int backupChannels = 0;  // packed list
  int sync[3] = {0, 0, 0};
  int gatewayAddress = 0;
  int backupAddress = -1;  // the device on slot 1; -1 none
  int backupType = -1;
};
// The fields Init selects: the configuration's sync word (11 22 33 unless
// all three bytes are set), its channels held to at least 1, the gateway's
// address and the slot-1 device as backup node (its type's entry, else
// entry 0); without a slot-1 device the backup fields stay unselected.
OldNetworkFields OldNetworkFromConfiguration(const PrecConfiguration& cfg,
                                             const QList<int>& offeredTypes);

// --- the link table ---------------------------------------------------------

struct PrecLink {
  int link = -1;  // index of the link in the design
  int fatherIndex = -1;
  int childIndex = -1;
  int fatherAddress = 0;
  int childAddress = 0;
  int fatherType = 0;
  int childType = 0;
  int row = 0;  // grid row, 1-based
};
// The loaded design's links in display order (father, then child, primary
// first), at most 256.
QList<PrecLink> PrecLinkTable();
// "R" for an R. Indicator, "S" for a sensor, "M" for every other type.
QString PrecFamilyLetter(int type);
// "#" + the device's label + two blanks + "Address:" + " " + address + " " + letter.
QString PrecLinkEndText(int index, int address, int type);
