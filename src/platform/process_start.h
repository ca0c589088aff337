#pragma once
// What every program of the workbench sets before its first window or script line.

namespace vd {

// Ignores SIGXFSZ, so that a file-size limit makes a write fail with its message instead of killing the
// process, and keeps freed memory for reuse: the long commands take and free a buffer of a text's size
// for every text of a list. Where the C library takes it only at a program's start (glibc), the program
// starts itself again once, with `argv`, for the heap to ask for large memory pages.
void prepare_process(char** argv);

}  // namespace vd
