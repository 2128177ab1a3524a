#include "app/Settings.h"

#include "platform/Numbers.h"

// Definitions with their defaults; resetSettings() writes the same values again.
#define QV_DEFINE_SETTING(kind, key, def) QV_SETTING_TYPE_##kind cfg##key{};
QV_SETTINGS_LIST(QV_DEFINE_SETTING)
QV_SETTINGS_LIST_AFTER_LANGUAGE(QV_DEFINE_SETTING)
#undef QV_DEFINE_SETTING

int cfgMAXDISTP_2 = 130;
int cfgBATT0_2 = 255;
bool cfgRFCH[18];
int cfgEXTREG0[256];

namespace {

void setDefault(int& target, const char* text) { target = StrToIntDef(QLatin1String(text), 0); }
void setDefault(bool& target, const char* text) {
  target = StrToIntDef(QLatin1String(text), 0) != 0;
}
void setDefault(double& target, const char* text) {
  target = StrToIntDef(QLatin1String(text), 0) / 10.0;
}
void setDefault(QString& target, const char* text) { target = QLatin1String(text); }

// The hex kind reads its default as hexadecimal digits.
void setHexDefault(int& target, const char* text) {
  int value = 0;
  HexToIntChecked(QLatin1String(text), &value);
  target = value;
}

#define QV_RESET_NUMBER(key, def) setDefault(cfg##key, def);
#define QV_RESET_FLAG(key, def) setDefault(cfg##key, def);
#define QV_RESET_TENTHS(key, def) setDefault(cfg##key, def);
#define QV_RESET_TEXT(key, def) setDefault(cfg##key, def);
#define QV_RESET_HEX(key, def) setHexDefault(cfg##key, def);
#define QV_RESET_SETTING(kind, key, def) QV_RESET_##kind(key, def)

struct InitialValues {
  InitialValues() { resetSettings(); }
};

}  // namespace

void resetSettings() {
  QV_SETTINGS_LIST(QV_RESET_SETTING)
  QV_SETTINGS_LIST_AFTER_LANGUAGE(QV_RESET_SETTING)
  cfgMAXDISTP_2 = 130;
  cfgBATT0_2 = 255;
  for (bool& channel : cfgRFCH) channel = true;
  for (int& length : cfgEXTREG0) length = 0;
}

// A fresh process starts with every default in place.
static InitialValues gInitialValues;
