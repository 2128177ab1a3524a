#pragma once
#include <QByteArray>

// --- sniffed lines (diagnostics/SniffDecoder.cpp) ---
// True for a captured line of more than 64 characters without "CRC" (any
// case) whose frame is a Resp3 with a right length byte; `kind` then gets
// the frame's NetStat (0..15), else it is left as it was.
bool CheckCapturedCrc(const QByteArray& line, int& kind);
