#pragma once
// What every program of the workbench sets for its process before its first window or script line.
// The core libraries set no process state: this is for the mains alone.

namespace vd {

// Ignores SIGXFSZ, so that a file-size limit makes a write fail with its message instead of killing the
// process, and keeps freed memory for reuse: the long commands take and free a buffer of a text's size
// for every text of a list. Leaves the environment as it was, so that the programs the workbench
// starts (facmap) get the user's own.
void prepare_process();

}  // namespace vd
