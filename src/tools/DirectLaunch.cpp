/*
 * Builds the set-up structs for the tools opened from the tab. Text fields pass through decimalOr,
 * which puts a fallback in place of unreadable text, so bad input shows only in the resulting
 * values and flags. CfgSensingSetup builds on ReadCfgRadioIdentity, while the tab's own two
 * set-ups copy their arguments unchecked.
 */
#include "tools/DirectLaunch.h"

#include "app/frmHelperU.h"
#include "platform/Numbers.h"
#include "app/frmHelperChannelList.h"

namespace {

// A decimal text of the SITE tab's fields, or `fallback` when it is none.
int decimalOr(const QString& text, int fallback) {
  int value = fallback;
  if (!StrToIntChecked(text.trimmed(), &value)) return fallback;
  return value;
}

}  // namespace

CfgRadioIdentity ReadCfgRadioIdentity(const SiteRadioSelection& selected) {
  CfgRadioIdentity identity;
  const int channel = decimalOr(selected.channel, -1);
  // A number out of range, such as "18", ends as -1 just like unreadable text.
  identity.channel = channel >= 0 && channel <= kDirectMaxChannel ? channel : -1;
  identity.s1 = decimalOr(selected.sync1, 0);
  identity.s2 = decimalOr(selected.sync2, 0);
  identity.s3 = decimalOr(selected.sync3, 0);
  auto byte = [](int v) { return v >= 1 && v <= 255; };
  // Unreadable bytes were read as 0, so they fail this test too; s1 to s3 keep the numbers read
  // even then.
  identity.syncAssigned = byte(identity.s1) && byte(identity.s2) && byte(identity.s3);
  return identity;
}

LinkSurveySetup DirectLinkSurveySetup(int surveyChannel) {
  LinkSurveySetup setup;
  setup.title = Translate(QStringLiteral("Link quality measurement"));
  setup.surveyChannel = surveyChannel;
  return setup;
}

SensingSetup TabSensingSetup(const DirectTarget& target) {
  SensingSetup setup;
  setup.channels[0] = target.channel;
  setup.count = 1;
  setup.s1 = target.s1;
  setup.s2 = target.s2;
  setup.s3 = target.s3;
  return setup;
}

SensingSetup CfgSensingSetup(const SiteRadioSelection& selected) {
  SensingSetup setup;
  const CfgRadioIdentity identity = ReadCfgRadioIdentity(selected);
  setup.channels[0] = identity.channel < 0 ? 0 : identity.channel;
  int count = 0;
  int backups[5];
  UnpackChannelList(decimalOr(selected.backupChannels, 0), count, backups);
  // Backups follow the main channel: two of them fill entries 1 and 2 and give a count of 3, and
  // later entries stay kSensingNoChannel.
  for (int i = 0; i < count && i < 5; ++i) setup.channels[i + 1] = backups[i];
  setup.count = 1 + count;
  setup.s1 = identity.s1;
  setup.s2 = identity.s2;
  setup.s3 = identity.s3;
  setup.valid = identity.syncAssigned;
  return setup;
}
