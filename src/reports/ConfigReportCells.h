#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/TextFile.h"

// The texts of the configuration report's lines and table cells, as plain
// functions of the values they show. Cell texts follow the report tables'
// conventions: a leading "$g" "$r" "$y" "$b" "$f" colours the text, lines
// are separated by CR LF. Survey rows are rows of the survey grids
// (project/ProjectGrids.h); device cells read the loaded design model.
namespace ConfigReport {

// A text that a table cell prints as it stands: the builder reads a leading
// "?" (fixed-width font) or colour code of a data cell as a mark and drops
// it, so such a text gets a blank in front. For texts of the project (names,
// notes) and "???".
QString Literal(const QString& text);

// --- pages ---
// "yyyy/mm/dd" (translated format) of the day, a blank, and the report
// footer text, or the translation of `fallback` when there is none.
QString FooterText(const QDate& today, const QString& reportFooter,
                   const char* fallback = "Quorvel report");
// The footer of configuration picture number n (from 1): the area name,
// " - CONFIGURATION IMAGE #n : " and the notes on one line shortened to 80
// characters ("/" when there are none).
QString PictureFooter(const QString& areaName, int n, const QString& notes);

// --- configuration texts ---
// "05 [865.9 MHz]" for a radio channel; "???" for a text that is no number
// or a channel outside the frequency table.
QString ChannelText(const QString& channel);
QString ChannelText(int channel);
// "$12:$34:$56", or the translated "The sync word is not assigned." when a
// byte is empty.
QString SyncWordLine(const QString& s1, const QString& s2, const QString& s3);

// --- energy scans (rows of energyScanGridRows) ---
// The cell of one channel: the first four letters of the class's short name,
// "Max:" the strongest level heard, "Mean:" the mean kept in the quality
// byte, in the class's colour (none for an unknown class).
QString EnergyScanCell(int rssi, int quality);
// The table row of scan n (from 1): n, location, date, the 18 channel cells.
QStringList EnergyScanRow(int n, const QStringList& scan);
// The scan has a position on the area picture.
bool ScanPositioned(const QStringList& scan);

// --- link-quality records (rows of linkSurveyGridRows) ---
// The simulated attenuation (hundredths of a dB): "/" for -1 or no number,
// amber with a second line "CRITICAL" from maxAttenuationDb on.
QString SimulatedAttenuationCell(const QString& attenuation, int maxAttenuationDb);
// The quality class's name, green for good, amber for marginal, red for
// every other class.
QString LinkQualityCell(int qualityClass);
// The table row of record n (from 1): n, from, to, date, channel, simulated
// and measured attenuation, quality, notes.
QStringList LinkSurveyRow(int n, const QStringList& record, int maxAttenuationDb);
// Both ends of the record have a position on the area picture.
bool LinkPositioned(const QStringList& record);
// The class the link overlay draws: the record's class, or critical (4) for
// an unknown class whose attenuation reaches maxAttenuationDb.
int LinkOverlayClass(const QStringList& record, int maxAttenuationDb);

// --- design devices (the loaded design model) ---
// The family letter of a type: "R" for an R. Indicator, "S" for the
// sensors, "M" for every other type; never translated.
QString FamilyLetter(int type);
// "12 M", "5 S", "3 R"; an I/O module "I/O 12/13 M".
QString DeviceAddressText(int type, int address);
// "top", "bottom/right" … by orientation value 0..7 (words translated);
// "/" for the types without orientation; "???" for a value outside 0..7.
QString OrientationText(int type, int value);
// Three lines: "#" and the device's label, "Device address:" and its loop
// address, its short type name; "???" for an index outside the design.
QString DeviceCell(int index);
// The DEVICES INFORMATION row of device index d.
QStringList DeviceRow(int d, bool locked);

}  // namespace ConfigReport
