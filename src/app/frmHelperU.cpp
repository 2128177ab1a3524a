/*
 * Translation uses the table loaded at construction and the language cfgLANG holds at the moment
 * of the call, so a language chosen later takes effect without a reload.
 */
#include "app/frmHelperU.h"

#include "app/AppGlobals.h"
#include "app/Folderhelper.h"
#include "app/Settings.h"
#include "platform/FileNames.h"

TfrmHelper* frmHelper = nullptr;

TfrmHelper::TfrmHelper() {
  gProjectDir = DefaultProjectFolder();
  // Without the file the table stays empty.
  const QString table = FileNames::find(gResDir, QStringLiteral("local._qmx"));
  if (!table.isEmpty()) m_translations.load(table);
}

TfrmHelper::~TfrmHelper() = default;

QString TfrmHelper::Translate(const QString& text) const {
  return m_translations.translate(text, cfgLANG);
}

QString Translate(const QString& text) {
  if (frmHelper) return frmHelper->Translate(text);
  return TranslationTable().translate(text, cfgLANG);
}
