// A fresh documents directory, a virtual clock and an outward log for each test.
#pragma once
#include "app/stores/stores.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/outward_log.hpp"

#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fg::test {

// Gives the store tests their common ground: helpers to plant and read raw documents, to load all
// records, and to pick lines out of the log. A test writes files into dir, builds a Stores over
// them with make_stores, moves clock if time matters, and then checks the records, the files and
// the events. Several Stores made in one test share the directory, clock and log, which is how a
// restart is played.
inline void load_all(Stores& stores)
{
    stores.load_playerscores();
    stores.load_gamesettings();
    stores.load_upgradetime();
    stores.load_luckytime();
    stores.load_timeremaining();
    stores.load_progressivetimer();
    stores.load_fbtimer();
    stores.load_user();
}

class StoreTest : public ::testing::Test {
protected:
    static constexpr std::int64_t start = 1'700'000'000;

    Stores make_stores() { return Stores(dir.path(), clock, log); }

    void write_text(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next call reads it.
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }

    std::string read_text(const std::string& name) const
    {
        std::ifstream in(dir.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order; sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> events(const std::string& kind, const std::string& field) const
    {
        std::vector<std::string> values;
        // Reads the pending events without removing them, so repeated calls see them again until a
        // test calls log.take().
        for (const auto& event : log.pending())
            if (event.at("kind") == kind)
                values.push_back(event.at(field).get<std::string>());
        return values;
    }
    std::vector<std::string> console_lines() const { return events("console", "line"); }
    std::vector<std::string> saved_documents() const { return events("save", "document"); }

    TempDir dir;
    VirtualClock clock{start};
    OutwardLog log;
};

} // namespace fg::test
