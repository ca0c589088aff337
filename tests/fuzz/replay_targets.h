#pragma once
// The fuzz targets the replay runner knows, by name (generated from fuzz/targets.cmake).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

struct ReplayTarget {
    std::string_view name;
    int (*entry)(const std::uint8_t* data, std::size_t size);
};

extern const ReplayTarget replay_targets[];
extern const std::size_t nb_replay_targets;
