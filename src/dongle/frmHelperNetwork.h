#pragma once
#include <QString>

// --- joining and leaving a radio network (dongle/frmHelperNetwork.cpp) ---
// ch0 below 1 takes channels and sync word from the SITE page's configuration.
bool NetJoin(int& joinedChannel, QString& errorText, bool quiet, bool diagLog, bool commLog,
             int ch0, int ch1, int ch2, int ch3, int ch4, int sync1, int sync2, int sync3);
bool NetLeave(QString& errorText);
