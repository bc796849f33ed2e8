/*
 * Each step uses a fresh temporary KeyFile on the same path, so a value read back can only have
 * come from disk.
 */
#include "platform/core/key_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fg {
namespace {

TEST(KeyFileTest, KeepsValuesAcrossInstancesAndSurvivesAGarbledFile)
{
    // The process id keeps test runs side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("keyfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "keys.json").string();
    KeyFile(path).set("device_token", "abc");
    EXPECT_EQ(KeyFile(path).get("device_token"), "abc");
    EXPECT_EQ(KeyFile(path).get("other"), std::nullopt);
    // Unparsable content has to read as no value, and the next set must still store over it.
    std::ofstream(path) << "{garbled";
    EXPECT_EQ(KeyFile(path).get("device_token"), std::nullopt);
    KeyFile(path).set("device_token", "def");
    EXPECT_EQ(KeyFile(path).get("device_token"), "def");
    const auto perms = std::filesystem::status(path).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none)
        << "the key file holds the session: its owner's only";
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace fg
