#pragma once
// Points the settings file of the run at <folder>/virdalon/settings.txt for one test, and puts the
// user's back when it goes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace vd::testing {

class ScratchSettings {
public:
    explicit ScratchSettings(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        std::filesystem::create_directories(folder_ / "virdalon");
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~ScratchSettings() {
        if (old_)
            setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    // Replaces the settings file ("key=value" lines).
    void write(std::string_view text) const {
        std::ofstream(folder_ / "virdalon" / "settings.txt", std::ios::binary) << text;
    }

private:
    std::filesystem::path folder_;
    std::optional<std::string> old_;
};

}  // namespace vd::testing
