#pragma once
#include <QString>

// The SITE tab's fields both reports print as shown: the project's file, the
// selected configuration's notes and its radio fields.
struct ReportSiteFields {
  QString projectFile;
  QString cfgNotes;
  QString channel;  // edtCfgChannel
  QString backup;   // edtCfgBkChannel: a packed channel list as a number
  QString sync[3];  // edtCfgSync1..3: two hexadecimal digits, or empty
};
