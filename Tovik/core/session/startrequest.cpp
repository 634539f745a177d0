/*
 * One table translates requests to channel lines and back, so both directions agree, while panel
 * names from the command line are matched separately.
 */
#include "core/session/startrequest.h"

#include <array>
#include <utility>

namespace {

// "activate" is what every earlier version sends for a plain start.
constexpr std::array<std::pair<StartRequest, const char *>, 5> kLines{{
    {StartRequest::Show, "activate"},
    {StartRequest::Hide, "hide"},
    {StartRequest::OpenSettings, "open settings"},
    {StartRequest::OpenNotes, "open notes"},
    {StartRequest::OpenShowcase, "open showcase"},
}};

} // namespace

QByteArray StartRequests::line(StartRequest request)
{
    for (const auto &[known, text] : kLines) {
        if (known == request)
            return QByteArray(text);
    }
    return {};
}

// The whole line must match, case included: "open notes" gives OpenNotes, but "Open notes" or an
// empty line gives nothing.
std::optional<StartRequest> StartRequests::fromLine(const QByteArray &line)
{
    for (const auto &[request, text] : kLines) {
        if (line == text)
            return request;
    }
    return std::nullopt;
}

// Takes the bare name, not the channel text: "notes" gives OpenNotes, which line() then turns into
// "open notes".
std::optional<StartRequest> StartRequests::fromPanelName(const QString &panel)
{
    if (panel == QLatin1String("settings"))
        return StartRequest::OpenSettings;
    if (panel == QLatin1String("notes"))
        return StartRequest::OpenNotes;
    if (panel == QLatin1String("showcase"))
        return StartRequest::OpenShowcase;
    return std::nullopt;
}
