// Link edits of the selected configuration. The links form a tree of primary
// links headed by the gateway, with at most one secondary (backup) parent
// beside each device's primary parent; AddLink keeps a drawn link within
// those rules, the mesh generator's InsertLink trusts its caller.
#include <cmath>
#include <limits>

#include "app/Settings.h"
#include "app/frmHelperU.h"
#include "design/DesignGlobals.h"
#include "design/DeviceTypes.h"
#include "project/ProjectDb.h"
#include "project/ProjectRecords.h"
#include "design/frmHelperDesign.h"
#include "design/frmHelperLinks.h"
#include "project/frmHelperProject.h"

namespace {

bool canWrite(int cfgId) { return IsProjectOpen() && cfgId != kNoId; }

// dB to the stored hundredths, truncated toward zero; a value no integer
// can hold is stored as "no value".
int hundredths(double db) {
  const double v = std::trunc(db * 100.0);
  if (!std::isfinite(v) || v > std::numeric_limits<int>::max() ||
      v < std::numeric_limits<int>::min())
    return kNoAttenuation;
  return static_cast<int>(v);
}

// What the design holds about one child.
struct ChildLinks {
  bool primary = false;
  bool secondary = false;
  int primaryFather = -1;  // id of the father of its first primary link
};

ChildLinks childLinks(int childId) {
  ChildLinks c;
  for (int i = 0; i < gLinkCount; ++i) {
    if (gLinkChild[i] != childId) continue;
    if (gLinkType[i] == kPrimaryLink) {
      if (!c.primary) c.primaryFather = gLinkFather[i];
      c.primary = true;
    } else {
      c.secondary = true;
    }
  }
  return c;
}

bool linkExists(int fatherId, int childId, int type) {
  for (int i = 0; i < gLinkCount; ++i)
    if (gLinkFather[i] == fatherId && gLinkChild[i] == childId && (type < 0 || gLinkType[i] == type))
      return true;
  return false;
}

int childCount(int fatherId) {
  int n = 0;
  for (int i = 0; i < gLinkCount; ++i)
    if (gLinkFather[i] == fatherId) ++n;
  return n;
}

// Whether device `id` is reached from the device at `from` along the links.
bool isDescendant(int from, int id) {
  const int position = DeviceIndexById(id);
  if (position < 0) return false;
  bool flags[kMaxDevices] = {};
  MarkDesignDescendants(from, flags);
  return flags[position];
}

}  // namespace

void AddLink(int cfgId, int fatherId, int childId, int type, double attenuation) {
  if (!canWrite(cfgId)) return;
  if (gLinkCount >= kMaxLinks || fatherId == childId) return;
  int father = DeviceIndexById(fatherId);
  int child = DeviceIndexById(childId);
  if (father < 0 || child < 0) return;  // not a device of the loaded design
  int fatherType = gDevType[father];
  int childType = gDevType[child];

  auto refuse = [](const char* text) { ShowWarning(QString::fromLatin1(text)); };
  if (fatherType == kTypeGateway && childType == kTypeIndicator)
    return refuse("Gateway cannot be parent of this type of device!");
  if ((fatherType == kTypeIndicator || IsIoModuleType(fatherType) || fatherType == kTypeSounder) &&
      childType == kTypeIndicator)
    return refuse("Invalid link!");
  // An R. Indicator is always the child of its link, whichever way it was drawn.
  if (fatherType == kTypeIndicator) {
    std::swap(fatherId, childId);
    std::swap(father, child);
    std::swap(fatherType, childType);
  }
  if (childId == gDevId[0]) return refuse("Gateway cannot be a child in a link!");
  const bool fromGateway = fatherId == gDevId[0];
  if (fromGateway && childType == kTypeIndicator) return refuse("Invalid link!");

  const ChildLinks links = childLinks(childId);
  if (childType == kTypeIndicator) {
    if (linkExists(fatherId, childId, -1))
      return refuse("Cannot have two links between the same two nodes!");
    if (links.primary && links.secondary)
      return refuse("Not possible to have another link for the node!");
    type = links.primary ? kSecondaryLink : kPrimaryLink;
  }
  if ((type == kPrimaryLink && links.primary) || (type == kSecondaryLink && links.secondary))
    return refuse("Cannot create link (wrong hierarchy)");
  if (childCount(fatherId) >= (fromGateway ? kMaxGatewayChildren : kMaxNodeChildren))
    return refuse("Not possible to have another child for the node!");
  if (type == kSecondaryLink && linkExists(fatherId, childId, kPrimaryLink))
    return refuse("Cannot have two links between the same two nodes!");
  if (type == kSecondaryLink && !links.primary) return refuse("Missing primary parent!");
  if (!fromGateway && isDescendant(child, fatherId))
    return refuse("Not possible to have a parent as the descendant of a child!");

  // A secondary parent that is an ancestor of the child's primary parent
  // would put the backup path above the primary one: the two links change
  // roles, or the link is refused.
  bool switchRoles = false;
  const int primaryFather = links.primaryFather;
  if (type == kSecondaryLink && primaryFather != gDevId[0] && isDescendant(father, primaryFather)) {
    if (!cfgAUTOCWL)
      return refuse(
          "Invalid link: the selected child already has a parent that is descendant of the "
          "selected parent.");
    switchRoles = true;
    type = kPrimaryLink;
  }

  ProjectWrite w;
  if (switchRoles)
    w.exec("UPDATE links SET type = 1 WHERE id_father = ? AND id_child = ? AND id_cfg = ?",
           {primaryFather, childId, cfgId});
  w.exec("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) VALUES (?, ?, ?, ?, ?)",
         {fatherId, childId, type, cfgId, hundredths(attenuation)});
  w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void InsertLink(int cfgId, int fatherId, int childId, int type, double) {
  if (!canWrite(cfgId)) return;
  if (type == -1) {
    LoadDesign(cfgId);
    return;
  }
  ProjectWrite w;
  w.exec("INSERT INTO links (id_father, id_child, type, id_cfg, attenuation) VALUES (?, ?, ?, ?, ?)",
         {fatherId, childId, type, cfgId, kNoAttenuation});
  w.touchConfiguration(cfgId);
  w.commit();
}

void SetLinkAttenuation(int cfgId, int fatherId, int childId, double attenuation) {
  if (!canWrite(cfgId)) return;
  ProjectWrite w;
  w.exec("UPDATE links SET attenuation = ? WHERE id_father = ? AND id_child = ? AND id_cfg = ?",
         {hundredths(attenuation), fatherId, childId, cfgId});
  w.touchConfiguration(cfgId);
  w.commit();
}

void DeleteLinks(int cfgId, int fatherId, int childId, bool reload,
                             bool clearIndicatorMasters) {
  if (!canWrite(cfgId) || gLinkCount == 0) return;
  if (fatherId >= 0) {
    ProjectWrite w;
    if (fatherId != 0 || childId != 0) {
      w.exec("DELETE FROM links WHERE id_father = ? AND id_child = ?", {fatherId, childId});
    } else {
      w.exec("DELETE FROM links WHERE id_cfg = ?", {cfgId});
      if (clearIndicatorMasters)
        w.exec("UPDATE devices SET orientation = 0 WHERE id_cfg = ? AND type = ?",
               {cfgId, kTypeIndicator});
    }
    w.touchConfiguration(cfgId);
    w.commit();
  }
  if (reload) LoadDesign(cfgId);
}

void DeleteLinksExceptType(int cfgId) {
  if (!canWrite(cfgId) || gLinkCount == 0) return;
  ProjectWrite w;
  w.exec("DELETE FROM links WHERE id_cfg = ?1 AND id_child NOT IN "
         "(SELECT id FROM devices WHERE id_cfg = ?1 AND type = ?2)",
         {cfgId, kTypeIndicator});
  w.touchConfiguration(cfgId);
  w.commit();
  LoadDesign(cfgId);
}

void MarkDesignDescendants(int position, bool flags[]) {
  if (position < 0 || position >= gDeviceCount) return;
  const int id = gDevId[position];
  for (int i = 0; i < gLinkCount; ++i) {
    if (gLinkFather[i] != id) continue;
    const int child = DeviceIndexById(gLinkChild[i]);
    if (child < 0 || flags[child]) continue;
    flags[child] = true;
    MarkDesignDescendants(child, flags);
  }
}
