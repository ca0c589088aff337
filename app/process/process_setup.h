#pragma once
// What every program of the workbench sets for its process before its first window or script line.
// The core libraries set no process state: this is for the mains alone.

namespace vd {

// Ignores SIGXFSZ, so that a file-size limit makes a write fail with its message instead of killing the
// process, and keeps freed memory for reuse: the long commands take and free a buffer of a text's size
// for every text of a list. Takes out of the environment the huge-page setting of glibc that the
// launchers (make run, bench/run) added for this process alone, marked VIRDALON_HUGE_PAGES=1, so that
// the programs the workbench starts (facmap) get the user's own environment; a GLIBC_TUNABLES that the
// user set stays.
void prepare_process();

}  // namespace vd
