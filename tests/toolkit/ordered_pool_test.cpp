#include "toolkit/ordered_pool.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace vd;

namespace {

// The steps in the order they happened: "r<i>" work begun (on a worker), "t<i>" its turn, "f<i>" finished.
struct PoolRun {
    std::mutex mutex;
    std::vector<std::string> steps;
    std::atomic<int> worked{0};
    void note(std::string step) {
        const std::lock_guard lock(mutex);
        steps.push_back(std::move(step));
    }
};

void run(PoolRun& r, const std::vector<std::string>& list, unsigned threads, std::size_t failing = SIZE_MAX) {
    for_each_listed_text_on_pool(
        list, threads, {},
        [&](unsigned worker, std::size_t i) {
            r.note("r" + std::to_string(i));
            EXPECT_LT(worker, std::max(threads, 1u));
            // Later texts finish their work first, so only the pool puts them back in order.
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 6 : 1));
            ++r.worked;
            if (i == failing) throw Failure("illisible", list[i]);
            return list[i] + "!";
        },
        [&](std::size_t i) { r.note("t" + std::to_string(i)); },
        [&](std::size_t i, const std::string& result) {
            EXPECT_EQ(result, list[i] + "!");
            r.note("f" + std::to_string(i));
        });
}

std::vector<std::string> finished(const PoolRun& r) {
    std::vector<std::string> f;
    for (const std::string& s : r.steps)
        if (s[0] == 'f') f.push_back(s);
    return f;
}

std::size_t at(const PoolRun& r, const std::string& step) {
    return static_cast<std::size_t>(std::find(r.steps.begin(), r.steps.end(), step) - r.steps.begin());
}

}  // namespace

TEST(OrderedPool, FinishesInListOrderAndReadsARepeatedNameOnlyAfterItsFirstTurn) {
    std::vector<std::string> list = {"a", "b", "c", "B", "d", "e", "f", "g", "h", "i", "j", "k"};
    // Longer than the window of two threads.
    for (int n = 12; n < 40; ++n) list.push_back("n" + std::to_string(n));
    for (const unsigned threads : {1u, 2u, 8u}) {
        PoolRun r;
        run(r, list, threads);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < list.size(); ++i) expected.push_back("f" + std::to_string(i));
        EXPECT_EQ(finished(r), expected) << threads;
        EXPECT_EQ(r.worked, 40) << threads;
        // "B" is "b" again: read once "b" is written.
        EXPECT_GT(at(r, "r3"), at(r, "f1")) << threads;
        // The window: never more than sixteen texts a thread read and not finished.
        std::size_t open = 0, most = 0;
        for (const std::string& s : r.steps) {
            if (s[0] == 'r') most = std::max(most, ++open);
            if (s[0] == 'f') --open;
        }
        EXPECT_LE(most, threads == 1 ? 1u : 16u * threads) << threads;
        if (threads == 8) {
            EXPECT_GT(most, 2u);
        }
    }
}

TEST(OrderedPool, AFailureComesOutAtItsTextsTurnNamingTheTextsDone) {
    const std::vector<std::string> list = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (const unsigned threads : {1u, 4u}) {
        PoolRun r;
        try {
            run(r, list, threads, 3);
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_NE(f.what_failed().find("illisible"), std::string::npos);
            EXPECT_NE(f.what_failed().find("textes trait"), std::string::npos);
            EXPECT_NE(f.what_failed().find("3 (a ... c)"), std::string::npos) << f.what_failed();
        }
        EXPECT_EQ(finished(r), (std::vector<std::string>{"f0", "f1", "f2"})) << threads;
        // The failing text had its turn (its progress drawn, say), the texts after it none.
        std::vector<std::string> turns_and_finishes;
        for (const std::string& s : r.steps)
            if (s[0] != 'r') turns_and_finishes.push_back(s);
        EXPECT_EQ(turns_and_finishes, (std::vector<std::string>{"t0", "f0", "t1", "f1", "t2", "f2", "t3"})) << threads;
    }
}

TEST(OrderedPool, WorksOnTheThreadsWithManyAndAtTheTurnWithOne) {
    const std::vector<std::string> list = {"a", "b", "c", "d", "e", "f"};
    for (const unsigned threads : {1u, 4u}) {
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> read_by_caller{0};
        std::vector<std::size_t> done;
        for_each_listed_text_on_pool(
            list, threads, {},
            [&](unsigned, std::size_t i) {
                if (std::this_thread::get_id() == caller) ++read_by_caller;
                return i;
            },
            [](std::size_t) {},
            [&](std::size_t i, std::size_t result) {
                EXPECT_EQ(result, i);
                done.push_back(i);
            });
        EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5})) << threads;
        EXPECT_EQ(read_by_caller, threads == 1 ? 6 : 0) << threads;
    }
}

// Taking more results than inputs were submitted is a fault of the caller, told as such, on one
// thread as on several; the pool still works afterwards.
TEST(OrderedPool, TakingWithNothingWaitingIsRefused) {
    for (const unsigned threads : {1u, 3u}) {
        OrderedPool<int, int> pool(threads, [](unsigned, int& i) { return 2 * i; });
        EXPECT_THROW(pool.take(), std::logic_error) << threads;
        pool.submit(21);
        EXPECT_EQ(pool.take(), 42) << threads;
        EXPECT_THROW(pool.take(), std::logic_error) << threads;
    }
}

// A free thread takes the heaviest input waiting, and the results still come back in submission order.
TEST(OrderedPool, AFreeThreadTakesTheHeaviestInputWaiting) {
    std::mutex mutex;
    std::condition_variable changed;
    bool first_open = false, second_open = false;
    std::vector<int> started;
    OrderedPool<int, int> pool(2, [&](unsigned, int& input) {
        std::unique_lock lock(mutex);
        started.push_back(input);
        changed.notify_all();
        if (input == 1) changed.wait(lock, [&] { return first_open; });
        if (input == 2) changed.wait(lock, [&] { return second_open; });
        return input * 10;
    });
    pool.submit(1);
    pool.submit(2);
    const auto wait_for_starts = [&](std::size_t n) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return started.size() == n; });
    };
    // Both threads are held by the first two inputs while the others come.
    wait_for_starts(2);
    pool.submit(3, 1);
    pool.submit(4, 5);
    pool.submit(5, 3);
    pool.submit(6, 5);
    {
        const std::lock_guard lock(mutex);
        first_open = true;
    }
    changed.notify_all();
    // One thread free: it takes the waiting inputs one by one.
    wait_for_starts(6);
    {
        const std::lock_guard lock(mutex);
        second_open = true;
    }
    changed.notify_all();
    std::vector<int> results;
    while (pool.in_flight() > 0) results.push_back(pool.take());
    EXPECT_EQ(results, (std::vector<int>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(std::vector<int>(started.begin() + 2, started.end()), (std::vector<int>{4, 6, 5, 3}));
}

// A text heavy enough to keep a thread busy alone at the end (an eighth of a thread's share or more)
// starts ahead of its turn, and everything is finished in list order.
TEST(OrderedPool, AHeavyTextDownTheListStartsFirst) {
    struct Case {
        std::size_t light;  // texts of weight 1, then the heavy one
        std::uintmax_t heavy;
    };
    for (const Case c : {Case{7, 12}, Case{30, 3}}) {
        SCOPED_TRACE(c.heavy);
        std::vector<std::string> names;
        for (std::size_t i = 0; i <= c.light; ++i) names.push_back("t" + std::to_string(i));
        std::vector<std::uintmax_t> weights(c.light, 1);
        weights.push_back(c.heavy);
        // Every light text waits for the heavy one to begin: with two threads that ends at once only
        // when the heavy text is among the first two taken (else both threads wait in vain), whatever
        // the load.
        std::mutex mutex;
        std::condition_variable heavy_begun;
        bool begun = false;
        bool waited_in_vain = false;
        std::vector<std::size_t> finished;
        for_each_listed_text_on_pool(
            names, 2, weights,
            [&](unsigned, std::size_t i) {
                std::unique_lock lock(mutex);
                if (i == c.light) {
                    begun = true;
                    heavy_begun.notify_all();
                } else if (!heavy_begun.wait_for(lock, std::chrono::seconds(5), [&] { return begun; })) {
                    waited_in_vain = begun = true;
                }
                return i;
            },
            [](std::size_t) {}, [&](std::size_t i, std::size_t) { finished.push_back(i); });
        std::vector<std::size_t> in_order(names.size());
        for (std::size_t i = 0; i < in_order.size(); ++i) in_order[i] = i;
        EXPECT_EQ(finished, in_order);
        EXPECT_FALSE(waited_in_vain);
    }
}

// The sizes of the listed texts come from one listing, names matched without regard to case.
TEST(OrderedPool, ListedTextSizesFollowTheList) {
    const std::filesystem::path root = std::filesystem::path(VIRDALON_SCRATCH) / "listed_sizes";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Un.txt.d");
    std::ofstream(root / "Un.TXT", std::ios::binary) << "12345";
    std::ofstream(root / "deux.txt", std::ios::binary) << "12";
    DriveTable drives;
    drives.map('c', root);
    const FileSystem files(drives);
    EXPECT_EQ(listed_text_sizes(files, "c:/", {"deux", "un", "absent", "DEUX"}),
              (std::vector<std::uintmax_t>{2, 5, 0, 2}));
}

TEST(OrderedPool, ThreadsFromTheSetting) {
    struct Case {
        std::optional<std::string> value;
        unsigned cores;
        unsigned threads;
    };
    const Case cases[] = {{std::nullopt, 8, 8}, {"3", 8, 3},   {"1", 8, 1},  {"0", 8, 8}, {"-2", 8, 8},
                          {"quatre", 6, 6},      {"4x", 6, 6}, {"", 6, 6},   {"256", 2, 256}, {"257", 2, 2},
                          {std::nullopt, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(threads_from_setting(c.value, c.cores), c.threads) << c.value.value_or("(none)") << " " << c.cores;
}
