#pragma once
// What every program of the workbench sets before its first window or script line.

namespace vd {

// Ignores SIGXFSZ, so that a file-size limit makes a write fail with its message instead of killing the
// process, and keeps the memory of large texts for reuse: the long commands hold each text whole in a
// buffer of several megabytes, and the allocator would otherwise map and unmap one for every text (a
// page fault per page each time, and on many threads a lock that the threads wait on).
void prepare_process();

}  // namespace vd
