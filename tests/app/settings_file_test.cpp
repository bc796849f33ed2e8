/*
 * Checks which settings file is chosen when none is named: the operator's file, or the one under
 * the game's own resource folder.
 */
#include "app/options.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fg {
namespace {

namespace fs = std::filesystem;

// The operator's file counts only for an installed game, and only where it exists.
TEST(SettingsFile, AnInstalledGameTakesTheOperatorsFileWhereItExists)
{
    // Only the etc folder is created. The installed and checkout folders exist as paths alone, so
    // the choice cannot rest on finding them on disk, and the fallback path is returned without
    // its file being there.
    const fs::path root = testing::temp_dir();
    const fs::path installed = root / "usr" / "share" / "fennigold";
    const fs::path source_tree = root / "checkout";
    const fs::path present = root / "etc" / "settings.json";
    const fs::path absent = root / "etc" / "none.json";
    fs::create_directories(present.parent_path());
    std::ofstream(present) << "{}";

    // The last case gives a source tree an operator's file that does exist, and it must still be
    // passed over.
    const struct {
        fs::path resource_dir;
        fs::path operator_file;
        fs::path expected;
    } cases[] = {
        {installed, present, present},
        {installed, absent, installed / "settings" / "fennigold.json"},
        {installed, root / "etc", installed / "settings" / "fennigold.json"}, // a folder is no file
        {source_tree, present, source_tree / "settings" / "fennigold.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(default_settings_file(c.resource_dir.string(), c.operator_file.string()), c.expected.string())
            << c.resource_dir << " with " << c.operator_file;
}

} // namespace
} // namespace fg
