#pragma once
#include <QByteArray>
#include <QString>

// --- radio value conversions (app/frmHelperRadioValues.cpp) ---
// Raw RSSI r = -2 x level in dBm (0..251 valid); quality byte = class in
// bits 7-6, value (raw level / 4) in bits 5-0, 255 = no value. Texts marked
// 8-bit hold only digits, "-", "/", "?" and the locale's decimal separator.
int QualityClass(int q);
int QualityValue(int q);
int MakeQuality(int qualityClass, int value);
int QualityValueX4(int q);
int QualityClassOrZero(int q);
QByteArray RssiText(int r);
// Link attenuation (dB, never below 0) from a raw level and the transmit
// power in dBm (-1 = the default power level), and back.
double RssiToDbm(int r, double power);
int DbmToRssi(double attenuation, double power);
QByteArray RssiDbmText(int r, double power);
QByteArray LevelText(double x);
int ClassifyRssi(int r, int cap);
QString QualityShortName(int c);
QString QualityShortName4(int c);
QString QualityName(int c);
QString QualityName4(int c);
QString LinkQualityName(int r);
QByteArray RssiColourCode(int r);
QString UnixTimeText(qint64 t);
