#pragma once
#include <QString>

// The check of the one-value dialog: an integer (kind 0) or a real number
// (kind 1) within the bounds, both included; any other kind is free text.
constexpr int kValueInteger = 0;
constexpr int kValueReal = 1;
constexpr int kValueText = 2;

// A real number as the user's locale writes it, or with a point; false for
// a text that is no number.
bool ReadRealInput(const QString& text, double* value);

// "" when the text is accepted, else the warning to show ("Invalid value!" or
// the range message, as in "Please enter a value in range: 1 - 17").
QString CheckValueInput(const QString& text, int kind, int minimum, int maximum);
