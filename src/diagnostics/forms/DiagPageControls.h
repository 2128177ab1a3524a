#pragma once
// The DIAGNOSTIC page's controls that its runs and its report switch off.
#include <QList>

class QWidget;
class TfrmMain;

// The controls that start an operation: the runs, the record actions and the
// record grid they act on, Save, About, the guide, the dongle manager and the
// screenshot. While a diagnostic or its report runs, none of them may start
// another one.
QList<QWidget*> DiagPageOperationControls(const TfrmMain& w);
