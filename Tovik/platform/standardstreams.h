#pragma once

// The three standard descriptors (input, output, error).
namespace StandardStreams {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first thing,
/// before anything opens a file or a socket: otherwise the display connection could take
/// descriptor 2, and the first warning would be written into it.
void openMissing();

} // namespace StandardStreams
