#pragma once

class QWidget;

// --- form styling (app/forms/frmHelperStyle.cpp, forms library) ---
// The program's colours on a form and, recursively, on what it holds.
void StyleForm(QWidget* component);
