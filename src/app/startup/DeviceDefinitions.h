#pragma once
#include <QString>

// The brand's device definitions, read at start-up from "dd_qmx_lang<N>.ini"
// (else "dd_qmx.ini") in the res folder, section = the brand prefix PREBMP:
// the long and short name of each device type (translated), the offsets of
// its address label, and the types the palette offers in palette order, with
// the four flags derived from them (see design/DeviceTypes.h).
//
// A value that is no whole number stops that part of the reading where it
// stands; nothing is ever reported: a brand without a file gets the built-in
// names and an empty palette.

// The definition file for `language`, or "" when neither file exists.
QString DeviceDefinitionFile(int language);

// Reads the file into the device-type tables; false when there was no file.
bool ReadDeviceDefinitions();
