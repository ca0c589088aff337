#include "platform/background_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "support/eventually.h"

using namespace vd;
using namespace std::chrono_literals;
using vd::testing::eventually;

namespace {

// A door that jobs wait at until the test opens it.
class Gate {
public:
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    // True once `n` jobs wait at the door (within ten seconds).
    bool reached_by(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return waiting_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

}  // namespace

// One thread: the jobs run one after another, in the order posted, off the posting thread; jobs short
// of a batch are not left waiting by finish(), and the queue takes jobs again after it.
TEST(BackgroundQueue, OneThreadRunsTheJobsInTheirOrderAndFinishWaitsForThemAll) {
    struct Row {
        const char* name;
        BackgroundQueue::Options options;
        int jobs;
    };
    const Row rows[] = {
        {"one at a time", {}, 500},
        {"in batches, the last one short", {.threads = 1, .limit = 64, .batch = 32}, 500},
        {"fewer than a batch", {.threads = 1, .limit = 0, .batch = 32}, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BackgroundQueue queue(row.options);
        std::vector<int> done;  // touched by the queue's thread only, until finish() returns
        std::vector<std::thread::id> where;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < row.jobs; ++i)
                queue.post([&, i] {
                    done.push_back(i);
                    where.push_back(std::this_thread::get_id());
                });
            queue.finish();
            ASSERT_EQ(done.size(), static_cast<std::size_t>(row.jobs));
            for (int i = 0; i < row.jobs; ++i) ASSERT_EQ(done[i], i);
            done.clear();
        }
        for (const std::thread::id id : where) {
            EXPECT_NE(id, std::this_thread::get_id());
            EXPECT_EQ(id, where.front());
        }
    }
}

// Whatever a job throws, the project's failure or another, the queue lives on and stops: the jobs after
// it are dropped, and the failure comes out of finish() and of every later post, which runs nothing.
// Without a thread the failure comes out of the post that ran the job.
TEST(BackgroundQueue, AFailureStopsTheQueueAndComesOutOfTheNextPostAndFinish) {
    struct Row {
        const char* name;
        unsigned threads;
        std::function<void()> fail;
        std::function<void(const std::exception_ptr&)> check;
    };
    const Row rows[] = {
        {"the project's failure", 1, [] { throw Failure("disque plein", "d:/a.txt"); },
         [](const std::exception_ptr& e) {
             try {
                 std::rethrow_exception(e);
             } catch (const Failure& f) {
                 EXPECT_EQ(f.what_failed(), "disque plein");
             }
         }},
        {"a standard exception", 1, [] { throw std::bad_alloc(); },
         [](const std::exception_ptr& e) { EXPECT_THROW(std::rethrow_exception(e), std::bad_alloc); }},
        {"not an exception class", 1, [] { throw 42; },
         [](const std::exception_ptr& e) {
             try {
                 std::rethrow_exception(e);
             } catch (int value) {
                 EXPECT_EQ(value, 42);
             }
         }},
        {"without a thread", 0, [] { throw std::runtime_error("refus"); },
         [](const std::exception_ptr& e) { EXPECT_THROW(std::rethrow_exception(e), std::runtime_error); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BackgroundQueue queue({.threads = row.threads});
        std::atomic<int> ran{0};
        Gate gate;
        std::exception_ptr thrown;
        if (row.threads > 0) {
            // The failing job and those after it are all waiting before the first of them runs.
            queue.post([&] { gate.pass(); });
            queue.post(row.fail);
            for (int i = 0; i < 10; ++i) queue.post([&] { ++ran; });
            gate.open();
            try {
                queue.finish();
                ADD_FAILURE() << "finish() threw nothing";
            } catch (...) {
                thrown = std::current_exception();
            }
        } else {
            try {
                queue.post(row.fail);
                ADD_FAILURE() << "post() threw nothing";
            } catch (...) {
                thrown = std::current_exception();
            }
        }
        ASSERT_TRUE(thrown);
        row.check(thrown);
        try {
            queue.post([&] { ++ran; });
            ADD_FAILURE() << "a post after the failure threw nothing";
        } catch (...) {
            row.check(std::current_exception());
        }
        EXPECT_ANY_THROW(queue.finish());
        EXPECT_EQ(ran, 0);
    }
}

// Destroying the queue drops the jobs not begun (what they hold is freed) and returns once the job
// under way has ended.
TEST(BackgroundQueue, DestroyingDropsTheJobsNotBegunAndWaitsForTheOneUnderWay) {
    auto queue = std::make_unique<BackgroundQueue>();
    Gate gate;
    std::atomic<bool> ended{false};
    std::atomic<int> ran{0};
    const auto held = std::make_shared<int>(0);
    queue->post([&] {
        gate.pass();
        std::this_thread::sleep_for(20ms);
        ended = true;
    });
    for (int i = 0; i < 10; ++i) queue->post([&ran, held] { ++ran; });
    ASSERT_TRUE(gate.reached_by(1));

    bool ended_when_destroyed = false;
    std::thread destroyer([&] {
        queue.reset();
        ended_when_destroyed = ended;
    });
    // The waiting jobs are dropped while the first one still runs.
    EXPECT_TRUE(eventually([&] { return held.use_count() == 1; }));
    gate.open();
    destroyer.join();
    EXPECT_TRUE(ended_when_destroyed);
    EXPECT_EQ(ran, 0);
}

// With a limit, a poster waits while that many jobs wait; they all run, in order, once the thread moves.
TEST(BackgroundQueue, APosterWaitsWhileTheLimitIsReached) {
    BackgroundQueue queue({.threads = 1, .limit = 4});
    Gate gate;
    std::atomic<int> posted{0};
    std::vector<int> done;
    queue.post([&] { gate.pass(); });
    ASSERT_TRUE(gate.reached_by(1));
    std::thread poster([&] {
        for (int i = 0; i < 10; ++i) {
            queue.post([&done, i] { done.push_back(i); });
            ++posted;
        }
    });
    ASSERT_TRUE(eventually([&] { return posted == 4; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(posted, 4);  // the fifth post waits for room
    gate.open();
    poster.join();
    queue.finish();
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// With several threads, jobs run side by side: four jobs that each wait for the four to have begun end.
TEST(BackgroundQueue, SeveralThreadsRunJobsSideBySide) {
    BackgroundQueue queue({.threads = 4});
    std::atomic<int> begun{0};
    std::atomic<int> met{0};
    for (int i = 0; i < 4; ++i)
        queue.post([&] {
            ++begun;
            if (eventually([&] { return begun == 4; })) ++met;
        });
    queue.finish();
    EXPECT_EQ(met, 4);
}

// Without a thread each job runs at once, on the posting thread.
TEST(BackgroundQueue, WithoutAThreadAJobRunsInItsPost) {
    BackgroundQueue queue({.threads = 0});
    std::thread::id where;
    queue.post([&] { where = std::this_thread::get_id(); });
    EXPECT_EQ(where, std::this_thread::get_id());
    queue.finish();
}
