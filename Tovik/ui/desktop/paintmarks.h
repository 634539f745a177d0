#pragma once

class QWidget;

// Timing marks for the benchmarks in bench/: with TOVIK_PAINT_MARKS=1 in the environment the
// program writes "tovik-mark <what> <nanoseconds since the epoch>" lines on stderr at a few
// moments (first owl frame painted, right press, ring menu painted). Otherwise it writes nothing.
namespace PaintMarks {

/// Whether marks were asked for; the environment is read once.
bool enabled();

/// Writes the mark now (when enabled).
void markNow(const char *what);

/// Writes the mark when the event loop is next idle, after the paint under way has been
/// flushed to the window (when enabled).
void markAfterPaint(const char *what);

/// Writes the mark once, after the next paint of `window` or of any widget inside it (when
/// enabled; otherwise installs nothing). A window already watched for `what` is left as it is.
void markFirstPaint(QWidget *window, const char *what);

} // namespace PaintMarks
