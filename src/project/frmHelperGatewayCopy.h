#pragma once
#include <QByteArray>
#include <QString>

class ProgressView;

// --- gateway project copy (project/frmHelperGatewayCopy.cpp) ---
// The open project reduced to one area and configuration, compacted and
// zlib-compressed into at most 5088 bytes; false (no message) when it does
// not fit or anything fails.
bool BuildGatewayCopy(QByteArray& copy, int areaId, int cfgId, bool keepTexts);
// Reads the copy stored in the gateway's EEPROM through the dongle; false
// with the error text ("No project is stored in gateway EEPROM." ...).
bool ReadGatewayCopy(QByteArray& copy, QString& errorText, ProgressView* view);
// Inflates a copy into "recovered_" + date stamp + ".qmx" in the user
// folder; false (and no file) unless the result is a project database.
bool SaveRecoveredProject(const QByteArray& copy, QString& path);
