#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "diagnostics/NetworkTable.h"

// The stored diagnostics of a configuration: one `diagnostic` row per run and
// one `diagnostic_device_reg` row per slot whose registers the run read. The
// statements are TfrmHelper members (diagnostics/frmHelperDiagStatements.cpp);
// this header holds what they and the DIAGNOSTIC page share.

// The record grid sgDiagnostic, newest first: 0 id, 1 configuration id,
// 2 date text, 3 notes, 4 type, 5 log, 6 picture flag, 7 running number (the
// newest record has the highest, the oldest 1).
constexpr int kDiagnosticGridColumns = 8;
QList<QStringList> diagnosticGridRows(int cfgId);

// A register row holds 46 register values after id_diag and slot, in the
// order of DeviceRegisterSet's groups (19, 6, 4, 17).
constexpr int kRegisterColumns = 46;

// The gateway block as the register groups of a stored row, and back: values
// 0-18 are registers 1..19, 19-24 registers 30..35, 25-28 register 36 and
// 29-45 register 64.
DeviceRegisterSet gatewayBlockAsRegisters(const int block[kGatewayBlockSize]);

// Removes a run's record and its register rows without asking (a run that
// ended with nothing to keep).
void DiscardDiagnosticRecord(int diagId);

// The result arrays back to "nothing measured": every link not reported (-2)
// without quality (-1), every device's seven values -1.
void resetDiagnosticResults();

// "gtw.txt" lists the sync words whose gateways may receive the diagnostic
// mark, each as ",s1,s2,s3," in decimal. An empty list allows every one.
QString syncWordKey(int sync1, int sync2, int sync3);
bool syncWordListed(const QString& list, int sync1, int sync2, int sync3);
