/*
 * Prepares stored and measured diagnostics for use elsewhere: it reads the run records of a
 * configuration as grid text, splits a flat gateway block into register groups, resets the shared
 * result arrays and matches sync words against a list. The functions are independent of each
 * other; the result arrays are global, so a reset discards the previous results.
 */
#include "diagnostics/DiagRecords.h"

#include <algorithm>

#include "editor/map/MapGlobals.h"
#include "project/ProjectDb.h"
#include "project/ProjectValues.h"

QList<QStringList> diagnosticGridRows(int cfgId) {
  QList<QStringList> rows;
  ProjectQuery q("SELECT * FROM diagnostic WHERE id_cfg = ? ORDER BY id DESC", {cfgId});
  for (; !q.eof(); q.next()) {
    const TSQLiteTable& t = q.table();
    if (t.fieldIsNull(QStringLiteral("id"))) break;
    // The eighth cell stays empty until the loop below, because the running number depends on the
    // total row count.
    rows.append({QString::number(dbFieldInt(t, QStringLiteral("id"))),
                 QString::number(dbFieldInt(t, QStringLiteral("id_cfg"))),
                 dbFieldDateText(t, QStringLiteral("_date")),
                 dbFieldText(t, QStringLiteral("notes")),
                 QString::number(dbFieldInt(t, QStringLiteral("type"))),
                 dbFieldText(t, QStringLiteral("_log")),
                 dbFieldFlagText(t, QStringLiteral("picture")), QString()});
  }
  // In a grid of R rows (header included) data row i holds R - i.
  const int gridRows = int(rows.size()) + 1;
  // With three records gridRows is 4, so the rows get 3, 2 and 1.
  for (int i = 0; i < rows.size(); ++i) rows[i][7] = QString::number(gridRows - (i + 1));
  return rows;
}

DeviceRegisterSet gatewayBlockAsRegisters(const int block[kGatewayBlockSize]) {
  DeviceRegisterSet set;
  // The end pointers are exclusive, so each group starts where the one before ended: 19 + 6 + 4 +
  // 17 values make 46.
  std::copy(block, block + 19, set.registers1to19);
  std::copy(block + 19, block + 25, set.registers30to35);
  std::copy(block + 25, block + 29, set.register36);
  std::copy(block + 29, block + 46, set.register64);
  return set;
}

void resetDiagnosticResults() {
  // missingLinkLines takes -2 as "not reported", so this value must differ from the -1 used for
  // the other results.
  std::fill(std::begin(gDiagLinkRssi), std::end(gDiagLinkRssi), -2);
  std::fill(std::begin(gDiagLinkQuality), std::end(gDiagLinkQuality), -1);
  for (int* values : {gDiagCfgMismatch, gDiagStatusBit7, gDiagStatusWord, gDiagBattery,
                      gDiagTamper, gDiagReed, gDiagReplyByte4})
    std::fill(values, values + kMaxDevices, -1);
}

// The outer commas make the search match whole numbers: ",1,2,3," is not found in ",11,2,3,".
QString syncWordKey(int sync1, int sync2, int sync3) {
  return QStringLiteral(",%1,%2,%3,").arg(sync1).arg(sync2).arg(sync3);
}

bool syncWordListed(const QString& list, int sync1, int sync2, int sync3) {
  return list.isEmpty() || list.contains(syncWordKey(sync1, sync2, sync3));
}
