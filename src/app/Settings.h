#pragma once
#include <QString>

// The program settings: one program-wide value `cfg` + KEY for every key of
// section [GENERAL] of the program INI file, written once at start-up by
// ReadSettings() and read by every subsystem. The list below is in read order;
// each entry is (kind, KEY, default text as it would stand in the file).
//
// Kinds: NUMBER (int, decimal), FLAG (bool, any whole number, 0 = false),
// HEX (int, hexadecimal digits without prefix), TENTHS (double, a whole number
// divided by 10), TEXT (QString as read).
#define QV_SETTINGS_LIST(X)                                                   \
  /* serial link and dongle */                                                \
  X(NUMBER, BAUDR, "300") X(FLAG, SKCOMER, "0") X(NUMBER, COMSTX, "1")        \
  X(NUMBER, COMSTXV, "2") X(FLAG, COMSTXCHK, "0") X(FLAG, COMCHK, "1")        \
  X(NUMBER, COMSTXP, "0") X(TEXT, DCPREF, "X") X(NUMBER, COMSRX, "4")         \
  X(NUMBER, COMPRX, "8") X(HEX, CALIB, "40") X(FLAG, USBSC, "1")              \
  X(NUMBER, FIXCOM, "0") X(TEXT, EXCOM, "") X(NUMBER, DBCRM, "50")            \
  X(NUMBER, DELBWRE, "50") X(NUMBER, TNJC, "62") X(NUMBER, TTNJC, "2")        \
  X(NUMBER, TNJCV, "122") X(NUMBER, TTNJCV, "5") X(NUMBER, TIMFSJ, "3")       \
  X(NUMBER, NPHAS, "0") X(FLAG, SYNCF, "0")                                   \
  /* mesh generator and its dialog */                                         \
  X(NUMBER, MOPTIM, "0") X(FLAG, MBADATT, "0") X(FLAG, TRYWREP, "1")          \
  X(FLAG, BFASLPER, "0") X(FLAG, ADVMH, "0") X(TEXT, MESHR, "")               \
  X(NUMBER, ENVTYPE, "0") X(NUMBER, ENVATT, "20") X(NUMBER, MAXDISTP, "130")  \
  X(NUMBER, MAXDISTN, "13000") X(NUMBER, SATTFM, "42")                        \
  X(NUMBER, MAX2SLP, "96") X(NUMBER, FASSLP, "16")                            \
  /* design, map and user interface */                                        \
  X(FLAG, AUTOLA, "1") X(FLAG, AUTOCWL, "1") X(NUMBER, ITYPWN, "15")          \
  X(NUMBER, ITYPDWN, "4") X(FLAG, HPOW, "1") X(FLAG, EPOWER, "0")             \
  X(FLAG, FREESYNC, "0") X(FLAG, ADSIFA, "1") X(FLAG, DOLDSV, "1")            \
  X(FLAG, OOLDSV, "0") X(FLAG, MAPBR, "1") X(FLAG, SMENU, "0")                \
  X(NUMBER, ZOOMS, "24") X(NUMBER, WHITED, "16777096")                        \
  X(NUMBER, ITGDIMG, "20") X(FLAG, NOLOGO, "0") X(FLAG, HIHELPS, "0")         \
  X(FLAG, HISGHE, "0") X(FLAG, DESGUI, "0") X(FLAG, VDSTOO, "0")              \
  X(FLAG, VDSVER, "0") X(TEXT, PREBMP, "QVL") X(NUMBER, LANG, "0")            \
  /* commissioning and upload */                                              \
  X(FLAG, CHKGTWS, "1") X(FLAG, SKFWCM, "0") X(NUMBER, MINFWV, "0")           \
  X(NUMBER, FDPN, "4") X(NUMBER, LOAP, "2") X(NUMBER, GPCFNP, "0")            \
  X(NUMBER, GPCFGP, "0") X(NUMBER, FC1BM, "0") X(NUMBER, FC1BV, "0")          \
  X(NUMBER, FC0B, "0") X(FLAG, CVZIS, "0") X(NUMBER, DELBWRF, "50")           \
  X(FLAG, ABKGTW, "0") X(FLAG, SGTWTIMS, "0") X(NUMBER, PRECSP, "2")          \
  X(NUMBER, COMMSP, "1") X(FLAG, COCDIW, "1") X(FLAG, SKS13GPW, "0")          \
  X(NUMBER, SPBUL, "11") X(NUMBER, SAVR0, "60")                               \
  /* area survey */                                                           \
  X(NUMBER, PRSTOP, "0") X(NUMBER, PRSTOPM, "2") X(FLAG, PINGR, "0")          \
  X(FLAG, PONGR, "0") X(FLAG, BADVUSF, "0")                                   \
  /* reports and project */                                                   \
  X(NUMBER, REPGNH, "40") X(FLAG, REPDI, "0") X(FLAG, VACUUM, "1")            \
  /* dongle firmware upgrade: the flash a firmware file may occupy */        \
  X(TEXT, FWFLASH, "4400-243FF")                                              \
  /* start-up and modes */                                                    \
  X(FLAG, DUPGRADE, "0") X(FLAG, EXTCOMM, "0") X(FLAG, FASTS, "0")            \
  X(FLAG, STWD, "1") X(FLAG, FILEP, "0") X(NUMBER, USRLVL, "0")               \
  X(FLAG, CINDEX, "0")                                                        \
  /* access words: built-in secrets kept as settings, never logged or shown */ \
  X(TEXT, ADMWORD, "qrvel") X(NUMBER, ACCFIX, "24680")                        \
  X(NUMBER, ACCMUL, "7") X(NUMBER, ACCADD, "1357")                            \
  /* logs, sniffer and diagnostics; the language is chosen after LENLEV */    \
  X(FLAG, DFLOG, "0") X(FLAG, DMLOG, "0") X(NUMBER, MAXFLOGL, "32000")        \
  X(NUMBER, TIMPKS, "120000") X(FLAG, DILOV, "1") X(FLAG, DILOC, "0")         \
  X(NUMBER, GVFAU, "33") X(FLAG, ACC0G, "0") X(FLAG, SGTWLOGC, "0")           \
  X(NUMBER, LENLEV, "80")

// Read after the language choice, in this order.
#define QV_SETTINGS_LIST_AFTER_LANGUAGE(X)                                    \
  X(FLAG, LANGU, "0") X(NUMBER, RSSITHRLS1, "188")                            \
  X(NUMBER, RSSITHRLS2, "168") X(NUMBER, RSSITHRLS3, "148")                   \
  X(NUMBER, RSSITHRLS4, "60") X(NUMBER, RSSITHRMARG, "182")                   \
  X(NUMBER, RSSITHRPOOR, "162") X(TENTHS, RSSI2ATTP, "250")                   \
  X(NUMBER, MAXATTES, "64") X(NUMBER, BATT0, "230")

#define QV_SETTING_TYPE_NUMBER int
#define QV_SETTING_TYPE_FLAG bool
#define QV_SETTING_TYPE_HEX int
#define QV_SETTING_TYPE_TENTHS double
#define QV_SETTING_TYPE_TEXT QString

#define QV_DECLARE_SETTING(kind, key, def) extern QV_SETTING_TYPE_##kind cfg##key;
QV_SETTINGS_LIST(QV_DECLARE_SETTING)
QV_SETTINGS_LIST_AFTER_LANGUAGE(QV_DECLARE_SETTING)
#undef QV_DECLARE_SETTING

// The second reads of MAXDISTP (default 130) and BATT0 (default 255).
extern int cfgMAXDISTP_2;
extern int cfgBATT0_2;
// RFCH0 to RFCH17: channel j is scanned by the RF energy scan.
extern bool cfgRFCH[18];
// Section [EXTREG0], R0 to R255: lengths of the extended registers.
extern int cfgEXTREG0[256];

// Every setting back to its default (what an empty INI file gives).
void resetSettings();
