#pragma once

// The three standard descriptors (input, output, error).
namespace StandardStreams {

/// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. Called first thing,
/// before anything opens a file or a socket: otherwise the display connection could take
/// descriptor 2, and the first warning would be written into it.
void openMissing();

/// Makes a write to a pipe whose reader has gone (a launcher's log reader that exited,
/// `tovik 2>&1 | true`) fail with EPIPE instead of ending the program. Programs it starts
/// get the usual behaviour back: a caught signal, unlike an ignored one, is reset by exec.
void surviveClosedPipes();

} // namespace StandardStreams
