// Loaded before everything else (LD_PRELOAD) into the tests that lack the CTest label "threads": the
// first thread such a test starts ends it, with a message that says so. The ThreadSanitizer build runs
// the tests of that label, so a test that runs threads without it would never be checked for races.

#include <pthread.h>
#include <unistd.h>

#include <cstdio>

extern "C" int pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    char program[512] = "a program";
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) program[length] = '\0';
    std::fprintf(stderr,
                 "thread_watch: %s starts a thread, but its test lacks the CTest label \"threads\": "
                 "name the test in the table of tests/CMakeLists.txt.\n",
                 program);
    std::fflush(stderr);
    ::_exit(70);
}
