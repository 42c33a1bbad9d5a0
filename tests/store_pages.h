#pragma once
// Settings that name the game's store page and the maker's other games, so the menu shows "Rate us" and
// "More games" (the shipped settings name none).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/settings.h"

namespace glimra::testing_support {

inline void UseStorePages(Engine& engine) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("store_pages_" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << R"({"storeLinkAndroid": "https://store.example/app",
                               "moreGamesLink": "https://store.example/more"})";
    engine.SetSettings(
        std::make_unique<Settings>(Settings::Load(file.string(), file.string() + ".none", &engine.log())));
    std::filesystem::remove(file);
}

}  // namespace glimra::testing_support
