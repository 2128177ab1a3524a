#pragma once
// What the stop of both survey dialogs (the energy scan and the link scan)
// does first.
class ProgramTimer;
class QPushButton;

// Ends the dialog's capture before it tells the dongle to stop sensing: the
// capture ring and the capture tick stop, `capturing` is cleared, the clock
// of seconds stops and the Stop button is gone, so that nothing of the
// measurement moves while the stop exchange runs.
void StopScanCapture(bool& capturing, ProgramTimer& seconds, ProgramTimer& capture,
                     QPushButton& stopButton);
