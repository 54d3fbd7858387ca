// Descriptors 0, 1 and 2 held open before a program opens anything, so that
// no file it opens can take their place and receive what is meant for
// standard output or standard error.
#pragma once

namespace lin {

// Fills each of descriptors 0-2 that is closed with an empty file sealed
// against writing: reading it finds the end at once, and writing to it
// (directly or reopened as /dev/stdout) fails, so that output to a closed
// stream is an error the program reports with its status, never silence.
// Every program calls it first in main. Ends the process with status 1 when
// even that cannot be done.
void ensure_standard_descriptors();

}  // namespace lin
