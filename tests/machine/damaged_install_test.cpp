// An install with a missing or damaged frame table still plays: the symbols show the
// placeholder of a missing picture, named once on the console.
#include "tests/machine/machine_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fg {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The shipped resources, linked one by one, with the frame table replaced by `table`
// (or left out when it is empty).
fs::path install_with_frame_table(const fs::path& root, const std::string& table)
{
    const fs::path source = FG_SOURCE_DIR;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "images")
            fs::create_symlink(entry.path(), root / entry.path().filename());
    fs::create_directory(root / "images");
    for (const auto& entry : fs::directory_iterator(source / "images"))
        if (entry.path().filename() != "luckyodds_frames.json")
            fs::create_symlink(entry.path(), root / "images" / entry.path().filename());
    if (!table.empty())
        std::ofstream(root / "images" / "luckyodds_frames.json") << table;
    return root;
}

TEST(DamagedInstall, AMissingOrDamagedFrameTableGivesPlaceholdersNotACrash)
{
    for (const std::string table : {"", "[{\"frame\": 1, \"x\": \"left\"}]", "{\"frame\":", "[]"}) {
        SCOPED_TRACE(table);
        const auto dir = temp_dir();
        const auto install = temp_dir();
        auto options = headless_options(dir);
        options.resource_dir = install_with_frame_table(install, table).string();
        Harness game{options};
        game.tap("play");
        game.advance(3100);
        ASSERT_EQ(game.state()["scene"], "luckyslots");
        game.ok({{"cmd", "screenshot"}, {"path", (dir / "machine.png").string()}});
        spin(game, middle_row(frame::bar1, frame::bar2, frame::bar3));
        game.advance(3000);
        game.tap("back");
        game.advance(500);
        if (game.state()["objects"].contains("interstitialclose"))
            game.tap("interstitialclose");
        game.tap("play");
        game.advance(3100);
        EXPECT_EQ(game.state()["scene"], "luckyslots") << "a second Play builds the machine again";
        game.ok({{"cmd", "screenshot"}, {"path", (dir / "machine2.png").string()}});
        int named = 0;
        for (const auto& e : events_of(game.log(), "console"))
            named += e["line"].get<std::string>().find("luckyodds_frames.json") != std::string::npos;
        EXPECT_EQ(named, 1);
    }
}

} // namespace
} // namespace fg
