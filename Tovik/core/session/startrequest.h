#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a start of the program asks of the owl: shown (a plain start), hidden, or one of its
// panels opened. A later start passes it to the running owl as one line on the single-instance
// channel; the running owl reads that line as untrusted input.
enum class StartRequest { Show, Hide, OpenSettings, OpenNotes, OpenShowcase };

namespace StartRequests {

/// The line that carries `request` on the channel (without its newline).
QByteArray line(StartRequest request);
/// The request a channel line carries; none for anything else.
std::optional<StartRequest> fromLine(const QByteArray &line);
/// The request `--open <panel>` names ("settings", "notes", "showcase"); none for other names.
std::optional<StartRequest> fromPanelName(const QString &panel);

} // namespace StartRequests
