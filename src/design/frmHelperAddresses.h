#pragma once
#include <QString>

// --- address labels and master texts (design/frmHelperAddresses.cpp) ---
// Masters word of an R. Indicator: device numbers in bits 0-7 and 8-15.
void MastersText(int word, QString& masters, QString labels[2], int numbers[2]);
int DeviceNumberOfLabel(const QString& label);  // 2..50, -1 none
bool ParseLabelList(const QString& text, int& word);
