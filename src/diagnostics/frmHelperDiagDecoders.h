#pragma once
#include <QByteArray>
#include <QStringList>

struct NetworkTable;  // diagnostics/NetworkTable.h

// --- diagnostic answers (diagnostics/frmHelperDiagDecoders.cpp) ---
// Fills the table from the gateway's answer lines (slot lines must name
// the gateway's loop address); false when a line of the answer's own form
// holds no hex text.
bool DecodeNetworkTable(const QByteArray& answer, int gatewayAddress,
                               NetworkTable& table);
// The event-log lines of a packet answer, wrapped at LENLEV, into `lines`
// (at most kMaxPacketLines); incomplete unless the end line confirmed
// every log line. False when the answer has no log or end line, or one
// fails its checks.
constexpr int kMaxPacketLines = 255;
bool DecodePacketReply(const QByteArray& answer, QStringList& lines, bool& incomplete);
