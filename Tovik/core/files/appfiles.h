#pragma once

// The folders the program reads and writes, and whole-file I/O on them: one include for the
// many callers that use several of them.
#include "core/files/appfolders.h"
#include "core/files/atomicwrite.h"
#include "core/files/wholefileread.h"
