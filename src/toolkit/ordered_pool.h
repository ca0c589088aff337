#pragma once
// A pool of threads for the commands that rewrite the texts of a list one by one. Reading a text, the
// work on it and writing its files aside (see FileStaging) run on the pool; giving the files their names,
// drawing progress and adding up counts stay on the command's thread, in list order, so that every byte
// written and every message is what a run on one thread gives. A text's buffers live only while a thread
// works on it, so memory follows the largest texts, not the corpus.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/settings.h"
#include "toolkit/list_run.h"

namespace vd {

// The number of threads of the long commands: the setting "fils_de_calcul" when it is a whole number
// from 1 (at most 256), else the machine's cores.
unsigned computing_threads(const Settings& settings);

// The same from the setting's value (or its absence) and the machine's cores (0 when unknown).
unsigned threads_from_setting(const std::optional<std::string>& value, unsigned cores);

// Runs `work(worker, input)` for each submitted input on `threads` threads (worker from 0 below
// threads()) and hands the results back in the order of submission. A free thread takes the heaviest
// input waiting (the earliest of equal weight): long work begun early does not keep the others waiting
// at the end. With one thread no thread is started: each input is worked on by take(), on the caller's
// thread. Not to be shared between callers.
template <typename Input, typename Result>
class OrderedPool {
public:
    using Work = std::function<Result(unsigned worker, Input& input)>;

    OrderedPool(unsigned threads, Work work) : work_(std::move(work)), threads_(threads < 1 ? 1 : threads) {
        if (threads_ > 1)
            for (unsigned w = 0; w < threads_; ++w) workers_.emplace_back([this, w] { serve(w); });
    }
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Work not yet begun is dropped; work under way ends before the pool does.
    ~OrderedPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        wake_workers_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    unsigned threads() const { return threads_; }
    // Inputs submitted and not yet taken.
    std::size_t in_flight() const { return order_.size(); }

    void submit(Input input, std::uintmax_t weight = 0) {
        std::vector<std::unique_ptr<Slot>> slots;
        slots.push_back(make_slot(std::move(input), weight));
        enqueue(slots);
    }
    // Submits inputs (with their weights) together: the threads choose among all of them at once, so
    // the heaviest is begun first however the threads happen to be scheduled meanwhile.
    void submit_batch(std::vector<std::pair<Input, std::uintmax_t>>& inputs) {
        if (inputs.empty()) return;
        std::vector<std::unique_ptr<Slot>> slots;
        slots.reserve(inputs.size());
        for (auto& [input, weight] : inputs) slots.push_back(make_slot(std::move(input), weight));
        enqueue(slots);
    }
    // The result of the oldest input not yet taken; its failure is thrown here. Throws
    // std::logic_error when every input submitted has been taken.
    Result take() {
        if (order_.empty()) throw std::logic_error("OrderedPool::take: no input waiting");
        std::unique_ptr<Slot> slot = std::move(order_.front());
        order_.pop_front();
        if (threads_ == 1) {
            if (!slot->done) run(0, *slot);
        } else {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [&] { return slot->done; });
        }
        if (slot->error) std::rethrow_exception(slot->error);
        return std::move(*slot->result);
    }

private:
    struct Slot {
        std::optional<Input> input;
        std::optional<Result> result;
        std::exception_ptr error;
        std::uintmax_t weight = 0;
        bool done = false;
    };

    static std::unique_ptr<Slot> make_slot(Input&& input, std::uintmax_t weight) {
        auto slot = std::make_unique<Slot>();
        slot->input.emplace(std::move(input));
        slot->weight = weight;
        return slot;
    }

    void enqueue(std::vector<std::unique_ptr<Slot>>& slots) {
        const std::size_t first = order_.size();
        for (auto& slot : slots) order_.push_back(std::move(slot));
        if (threads_ == 1) return;
        {
            std::lock_guard lock(mutex_);
            for (std::size_t k = first; k < order_.size(); ++k) waiting_.push_back(order_[k].get());
        }
        if (order_.size() - first == 1)
            wake_workers_.notify_one();
        else
            wake_workers_.notify_all();
    }

    void run(unsigned worker, Slot& slot) {
        std::optional<Result> result;
        std::exception_ptr error;
        try {
            result.emplace(work_(worker, *slot.input));
        } catch (...) {
            error = std::current_exception();
        }
        slot.input.reset();
        if (threads_ == 1) {
            slot.result = std::move(result);
            slot.error = error;
            slot.done = true;
            return;
        }
        std::lock_guard lock(mutex_);
        slot.result = std::move(result);
        slot.error = error;
        slot.done = true;
    }

    void serve(unsigned worker) {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_workers_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
                if (stopping_) return;
                auto heaviest = waiting_.begin();
                for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
                    if ((*it)->weight > (*heaviest)->weight) heaviest = it;
                slot = *heaviest;
                waiting_.erase(heaviest);
            }
            run(worker, *slot);
            done_.notify_all();
        }
    }

    Work work_;
    unsigned threads_;
    std::deque<std::unique_ptr<Slot>> order_;  // the caller's side: submitted, not yet taken

    std::mutex mutex_;
    std::condition_variable wake_workers_;
    std::condition_variable done_;
    std::deque<Slot*> waiting_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;  // last, so that they start once the rest is built
};

// The entries of the texts `folder`/<name>.txt of the list, in list order (nothing for a text not
// found, names compared without regard to case), from one listing of the folder.
std::vector<std::optional<FolderEntry>> listed_text_entries(const FileSystem& files, std::string_view folder,
                                                            const std::vector<std::string>& tab_liste);

// The sizes of the same, 0 for a text not found.
std::vector<std::uintmax_t> listed_text_sizes(const FileSystem& files, std::string_view folder,
                                              const std::vector<std::string>& tab_liste);

// True when the text at `next` has the name (letter case aside) of one of the texts [first, next).
bool name_in_flight(const std::vector<std::string>& tab_liste, std::size_t first, std::size_t next);

// for_each_listed_text on a pool: for each text i of the list, `work(worker, i)` (reading the text,
// working on it, writing its files aside) on one of `threads` threads, in list order but for the texts
// whose weight (by `weights`, the texts' sizes say; none when empty) could keep one thread busy past the
// others: those start first, heaviest first. Then on the caller's thread, in list order, `turn(i)` (what
// a run on one thread does before the text's work, such as drawing progress) and `finish(i, result)`.
// `work` must be safe to run on several threads at once (reading files through a FileSystem and
// staging files are). Results wait for their turn, up to `waiting_per_thread` per thread (sixteen unless
// said): they should be small (staged files, counts), not a text's bytes; a command whose results hold
// a text's bytes asks for fewer, so that their buffers serve again for later texts instead of being
// taken fresh for each. A failure of any of the three steps for text i comes out
// as for_each_listed_text throws it, once every text before i is finished and before any text after it
// is; later texts may have been worked on, never finished. A text is taken ahead only when no text in
// flight has its name (the list may name a text twice: the second turn reads what the first wrote), and
// with one thread not at all: there each text is worked on at its turn, after `turn(i)`. A command
// that leaves nothing half-done when it stops (it writes aside and puts its result in place at the
// end) has its failures thrown as they are (`FailureReport::as_thrown`), without the texts done.
enum class FailureReport { with_texts_done, as_thrown };

template <typename Work, typename Turn, typename Finish>
void for_each_listed_text_on_pool(const std::vector<std::string>& tab_liste, unsigned threads,
                                  const std::vector<std::uintmax_t>& weights, Work&& work, Turn&& turn,
                                  Finish&& finish, FailureReport report = FailureReport::with_texts_done,
                                  std::size_t waiting_per_thread = 16) {
    using Result = std::invoke_result_t<Work&, unsigned, std::size_t>;
    OrderedPool<std::size_t, Result> pool(threads, [&work](unsigned worker, std::size_t& i) { return work(worker, i); });
    // Texts done wait behind a long one for their turn: room for several per thread keeps the threads at
    // work meanwhile, and lets a long text further down the list begin early.
    const std::size_t window = pool.threads() == 1 ? 1 : waiting_per_thread * static_cast<std::size_t>(pool.threads());
    // A text of at least an eighth of a thread's share of the whole: taken in its turn near the end of
    // the list, it could still be under way when the others are done, one thread working alone. Such
    // texts go first, heaviest first; the tail is then at most a small text. The other texts keep list
    // order, so that the texts done at the head of the list take their names while the threads work on.
    std::uintmax_t total = 0;
    for (const std::uintmax_t w : weights) total += w;
    const auto priority = [&](std::size_t i) -> std::uintmax_t {
        if (i >= weights.size()) return 0;
        const std::uintmax_t w = weights[i];
        return w > 0 && w * 8 * pool.threads() >= total ? w : 0;
    };
    std::size_t submitted = 0;
    std::vector<std::pair<std::size_t, std::uintmax_t>> batch;
    const auto step = [&](std::size_t i) {
        // Submitted together, so that a heavy text among them is taken first even when the threads start
        // on the first texts before the caller has submitted the rest.
        batch.clear();
        while (submitted < tab_liste.size() &&
               (submitted <= i ||
                (pool.in_flight() + batch.size() < window && !name_in_flight(tab_liste, i, submitted)))) {
            batch.emplace_back(submitted, priority(submitted));
            ++submitted;
        }
        pool.submit_batch(batch);
        turn(i);
        finish(i, pool.take());
    };
    if (report == FailureReport::as_thrown) {
        for (std::size_t i = 0; i < tab_liste.size(); ++i) step(i);
    } else {
        for_each_listed_text(tab_liste, step);
    }
}

}  // namespace vd
