#pragma once
// The whole application over headless services, its drive letters mapped to scratch folders: what
// the panel tests start before mirroring a window on the offscreen platform.

#include "platform/headless_services.h"
#include "shell/application.h"

#include <filesystem>
#include <initializer_list>
#include <utility>

namespace vd::testing {

struct ScratchApplication {
    using Drive = std::pair<char, std::filesystem::path>;

    explicit ScratchApplication(std::initializer_list<Drive> drives)
        : services(map_and_make(headless, drives)), app(services) {}

    HeadlessServices headless;
    Services& services;
    Application app;

private:
    static Services& map_and_make(HeadlessServices& headless, std::initializer_list<Drive> drives) {
        for (const auto& [letter, folder] : drives) headless.drives.map(letter, folder);
        return headless.make();
    }
};

}  // namespace vd::testing
