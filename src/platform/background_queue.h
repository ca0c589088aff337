#pragma once
// Work handed to threads of its own, for what the handing thread need not wait for: closing the files
// that commits replaced, removing an old index, an import's writes while the next articles are cut out.
//
// Jobs begin in the order they were posted; with one thread they run one after another in that order.
// The threads start as jobs arrive, up to the number asked. A job that throws, whatever it throws, stops
// the queue: the jobs not begun are dropped, and its failure (the first, when several threads failed) is
// thrown by every later post() and finish(). Destroying the queue drops the jobs not begun and waits for
// those under way: call finish() first to have every job done. When the system refuses the first thread,
// each job runs at once on the posting thread instead.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vd {

class BackgroundQueue {
public:
    using Job = std::function<void()>;

    struct Options {
        // Threads at most; 0: no thread, post() runs each job at once.
        unsigned threads = 1;
        // Jobs waiting at most: post() then waits for room, so that a fast poster holds a bounded
        // amount of work in memory. 0: no limit.
        std::size_t limit = 0;
        // Jobs handed over together: a thread that waits for work is woken once this many jobs wait
        // (or by finish() or drop()), since waking it costs both threads more than a small job.
        std::size_t batch = 1;
    };

    BackgroundQueue() : BackgroundQueue(Options{}) {}
    explicit BackgroundQueue(Options options);
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;
    ~BackgroundQueue();

    // Hands `job` over; waits for room when `limit` jobs wait. Safe on several threads at once.
    // Throws the failure of an earlier job (`job` is then dropped).
    void post(Job job);

    // Returns once every job posted is done; throws the failure of a job, once none is under way.
    // The queue takes jobs again afterwards (unless one failed).
    void finish();

    // Drops the jobs not begun and returns once those under way are done. Throws nothing.
    void drop() noexcept;

private:
    void serve();
    // With the lock held, before a job joins the queue: a thread more when every thread would be busy.
    void start_thread_if_needed();

    const Options options_;
    std::mutex mutex_;
    std::condition_variable work_;     // jobs to do, or the queue ending
    std::condition_variable settled_;  // a job begun or ended, or jobs dropped
    std::deque<Job> waiting_;
    unsigned idle_ = 0;  // threads waiting for work
    unsigned busy_ = 0;  // jobs under way
    unsigned flushing_ = 0;  // calls of finish() waiting: every job posted meanwhile wakes a thread
    bool ending_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> threads_;
};

}  // namespace vd
