#pragma once
#include <QList>
#include <QString>

// The user-interface languages the About box offers: language 1 (English)
// and every language K (2..32) whose marker file "lang<K>._lang" stands in the
// res folder. Number and name stay together, so a marker file of a language
// the program has no name for can never shift the number that is saved.
struct LanguageOption {
  int number;
  QString name;
};

QList<LanguageOption> OfferedLanguages();
// The name shown for language K ("Language K" for a number without a name).
QString LanguageName(int number);
// The language to preselect: LANG of "usercfg.ini" in the user folder when the
// file exists (a value that is no number: the current language), else the
// current language.
int PreselectedLanguage();
// Writes LANG to "usercfg.ini" in the user folder (created when missing).
bool SaveLanguageChoice(int number);
