#include "platform/background_queue.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace vd {

BackgroundQueue::BackgroundQueue(Options options) : options_(options) {
    // Room for every thread at once: starting one never has to grow the vector after the thread runs.
    threads_.reserve(options_.threads);
}

BackgroundQueue::~BackgroundQueue() {
    drop();
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BackgroundQueue::start_thread_if_needed() {
    if (threads_.size() >= options_.threads) return;
    if (!threads_.empty() && waiting_.size() < idle_) return;
    try {
        threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
        // The threads already there take the work; with none, post() does each job itself.
    }
}

void BackgroundQueue::post(Job job) {
    std::unique_lock lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
    start_thread_if_needed();
    if (threads_.empty()) {
        lock.unlock();
        try {
            job();
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            throw;
        }
        return;
    }
    // A limit below a batch would leave the poster waiting for a batch that never wakes a thread.
    const std::size_t limit = options_.limit == 0 ? 0 : std::max(options_.limit, options_.batch);
    if (limit > 0) settled_.wait(lock, [&] { return waiting_.size() < limit || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    waiting_.push_back(std::move(job));
    const bool wake = idle_ > 0 && (waiting_.size() >= options_.batch || flushing_ > 0);
    lock.unlock();
    if (wake) work_.notify_one();
}

void BackgroundQueue::finish() {
    std::unique_lock lock(mutex_);
    ++flushing_;
    // Jobs short of a batch wait for a thread to be woken.
    if (!waiting_.empty()) work_.notify_all();
    settled_.wait(lock, [&] { return waiting_.empty() && busy_ == 0; });
    --flushing_;
    if (failure_) std::rethrow_exception(failure_);
}

void BackgroundQueue::drop() noexcept {
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(mutex_);
        dropped.swap(waiting_);
    }
    settled_.notify_all();  // posters waiting for room
    // Out of the lock: what a job holds may take time to free.
    dropped.clear();
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return busy_ == 0; });
}

void BackgroundQueue::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        work_.wait(lock, [&] { return ending_ || !waiting_.empty(); });
        --idle_;
        if (ending_) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        ++busy_;
        lock.unlock();
        settled_.notify_all();  // room for a poster held by the limit
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            // Whatever a job throws, the thread lives on: the failure goes to the poster.
            failure = std::current_exception();
        }
        job = nullptr;  // what the job holds goes before it counts as done
        lock.lock();
        --busy_;
        if (failure && !failure_) {
            failure_ = std::move(failure);
            waiting_.clear();
        }
        settled_.notify_all();
    }
}

}  // namespace vd
