#pragma once
// A process starter for tests: records what would have been started and starts nothing.

#include "platform/process.h"

#include <string>
#include <vector>

namespace vd {

class RecordingProcessStarter final : public ProcessStarter {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };

    // `succeed`: what start() answers, to test a program that cannot be started.
    explicit RecordingProcessStarter(bool succeed = true) : succeed_(succeed) {}

    bool start(const std::string& program, const std::vector<std::string>& arguments) override {
        starts_.push_back({program, arguments});
        return succeed_;
    }

    const std::vector<Start>& starts() const { return starts_; }
    void set_succeed(bool succeed) { succeed_ = succeed; }

private:
    std::vector<Start> starts_;
    bool succeed_;
};

}  // namespace vd
