// Locking a configuration: the mesh the validation has just computed for its
// design is stored with it (one cfg_nodes_saved row per node, one
// cfg_gateway_saved row) and the configuration is marked locked, all in one
// transaction. From then on commissioning, diagnostics and the report read
// the saved mesh, never a new computation.
#include "design/DesignGlobals.h"
#include "project/ProjectDb.h"
#include "project/ProjectRecords.h"
#include "project/ProjectValues.h"
#include "project/frmHelperProject.h"
#include "design/frmHelperSavedMesh.h"

namespace {

// Each column brings its own leading ", ", so the result follows a column name directly:
// numbered("degree_", 1, 2) gives ", degree_1, degree_2".
QByteArray numbered(const char* stem, int from, int to) {
  QByteArray columns;
  for (int i = from; i <= to; ++i) columns += ", " + QByteArray(stem) + QByteArray::number(i);
  return columns;
}

// The first mark stands outside the loop, so only the later ones carry a comma; placeholders(3)
// gives "?, ?, ?".
QByteArray placeholders(int count) {
  QByteArray text = "?";
  for (int i = 1; i < count; ++i) text += ", ?";
  return text;
}

// The 22 marks cover 13 columns written out, 8 descendant columns and child_deg. A new column
// needs a further mark here and a value at the same position in nodeRow.
const QByteArray kNodeInsert =
    "INSERT INTO cfg_nodes_saved (id_cfg, id_device, slot, nr_parent, slot_parent_1, "
    "slot_parent_2, parent_deg_1, parent_deg_2, nr_child, slot_child_1, slot_child_2, "
    "slot_child_3, slot_child_4" +
    numbered("descendant_", 1, 8) + ", child_deg) VALUES (" + placeholders(22) + ")";

// The 44 marks are 4 leading columns, 32 child slots and 8 degrees.
const QByteArray kGatewayInsert =
    "INSERT INTO cfg_gateway_saved (id_device, id_cfg, nr_child, nodes_on_net" +
    numbered("slot_child_", 1, 32) + numbered("degree_", 1, 8) + ") VALUES (" + placeholders(44) +
    ")";

// The values are bound by position, so they follow the column order of kNodeInsert. Node n of the
// validation is device n + 1 of the design, because device 0 is the gateway.
SqlParams nodeRow(int cfgId, int n) {
  SqlParams v{cfgId,
              gDevId[n + 1],
              gValSlot[n],
              gValNrParent[n],
              gValSlotParent[n][1],
              gValSlotParent[n][2],
              gValParentDeg[n][1],
              gValParentDeg[n][2],
              gValNrChild[n]};
  for (int c = 1; c <= kMaxNodeChildren; ++c) v.push_back(gValSlotChild[n][c]);
  for (int w = 1; w <= 8; ++w) v.push_back(gValDescendant[n][w]);
  v.push_back(gValChildDeg[n]);
  return v;
}

// Here the device id comes before the configuration id, the reverse of nodeRow, as kGatewayInsert
// names them.
SqlParams gatewayRow(int cfgId) {
  SqlParams v{gDevId[0], cfgId, gValGwNrChild, gValGwNodesOnNet};
  for (int c = 1; c <= kMaxGatewayChildren; ++c) v.push_back(gValGwSlotChild[c]);
  for (int w = 1; w <= 8; ++w) v.push_back(gValGwDegree[w]);
  return v;
}

}  // namespace

// Takes the mesh from the shared gVal arrays, not from cfgId, so a successful CheckMasters(false)
// for this same design must come first; generator mode leaves the last device out of those arrays.
void LockConfiguration(int cfgId) {
  if (!CheckProjectOpen() || cfgId == kNoId) return;
  {
    ProjectQuery q("SELECT signed FROM configurations WHERE id = ?", {cfgId});
    // A missing configuration and one already signed both stop here, before the inserts could add
    // a second set of rows.
    if (q.count() == 0 || FieldInt(QStringLiteral("signed")) == 1) return;
  }
  ProjectWrite w;
  w.exec("UPDATE configurations SET signed = 1 WHERE id = ?", {cfgId});
  for (int n = 0; n < gValNodeCount; ++n) w.exec(kNodeInsert, nodeRow(cfgId, n));
  w.exec(kGatewayInsert, gatewayRow(cfgId));
  w.touchConfiguration(cfgId);
  w.commit();
}

// A closed project leaves the outputs as they were, just like a missing row. Should several rows
// match, each overwrites the one before and the last wins.
void LoadGatewaySaved(int deviceId, int cfgId, int& nrChild, int& nodesOnNet,
                                  int slotChildren[33], int degrees[9]) {
  if (!IsProjectOpen()) return;
  ProjectQuery q("SELECT * FROM cfg_gateway_saved WHERE id_cfg = ? AND id_device = ?",
                 {cfgId, deviceId});
  for (; !q.eof(); q.next()) {
    nrChild = FieldInt(QStringLiteral("nr_child"));
    nodesOnNet = FieldInt(QStringLiteral("nodes_on_net"));
    for (int c = 1; c <= kMaxGatewayChildren; ++c)
      slotChildren[c] = FieldInt(QStringLiteral("slot_child_%1").arg(c));
    for (int w = 1; w <= 8; ++w) degrees[w] = FieldInt(QStringLiteral("degree_%1").arg(w));
  }
}

// Works like LoadGatewaySaved, so the caller sets defaults before the call. Entry 0 of each array
// stays untouched, because the columns count from 1.
void LoadNodeSaved(int deviceId, int cfgId, int& slot, int& nrParent,
                               int parentSlots[3], int parentDegrees[3], int& nrChild,
                               int childSlots[5], int descendants[9], int& childDegree) {
  if (!IsProjectOpen()) return;
  ProjectQuery q("SELECT * FROM cfg_nodes_saved WHERE id_cfg = ? AND id_device = ?",
                 {cfgId, deviceId});
  for (; !q.eof(); q.next()) {
    slot = FieldInt(QStringLiteral("slot"));
    nrParent = FieldInt(QStringLiteral("nr_parent"));
    for (int p = 1; p <= 2; ++p) {
      parentSlots[p] = FieldInt(QStringLiteral("slot_parent_%1").arg(p));
      parentDegrees[p] = FieldInt(QStringLiteral("parent_deg_%1").arg(p));
    }
    nrChild = FieldInt(QStringLiteral("nr_child"));
    for (int c = 1; c <= kMaxNodeChildren; ++c)
      childSlots[c] = FieldInt(QStringLiteral("slot_child_%1").arg(c));
    for (int w = 1; w <= 8; ++w) descendants[w] = FieldInt(QStringLiteral("descendant_%1").arg(w));
    childDegree = FieldInt(QStringLiteral("child_deg"));
  }
}
