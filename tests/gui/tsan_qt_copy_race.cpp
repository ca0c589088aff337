// Built and run by the ThreadSanitizer build only: a race its suppressions must leave reported. One
// thread fills a buffer of ours while the main thread hands the same bytes to Qt, whose QByteArray
// copies them with a memcpy made inside libQt6Core. The writer's flag is a relaxed atomic, which
// orders nothing, so the copy races with the writes. A suppression that hid every access Qt's library
// makes, or one naming a frame of the copy, would hide the race: the test expects its report.

#include <QByteArray>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {
char buffer[64];
std::atomic<bool> written{false};
}  // namespace

int main() {
    std::thread writer([] {
        for (char& c : buffer) c = 'x';
        written.store(true, std::memory_order_relaxed);
    });
    while (!written.load(std::memory_order_relaxed)) std::this_thread::yield();
    const QByteArray copy(buffer, sizeof buffer);
    writer.join();
    std::printf("copied %lld bytes\n", static_cast<long long>(copy.size()));
    return 0;
}
