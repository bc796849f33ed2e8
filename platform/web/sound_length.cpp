// The browser fetches the sounds after the first frame, but the game times its spins by
// their lengths from the start: the lengths come from a table made from the sound files
// when the build was made (sound_lengths_tool.cpp), read from the frame headers as the
// game would read them. A sound the table lacks is read from its file.
#include "platform/audio/sound_length.hpp"

#include "platform/audio/mp3_length.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fg {

namespace {

constexpr const char* table_file = "/sound-lengths.json";

std::map<std::string, int> read_table()
{
    std::map<std::string, int> table;
    std::ifstream in(table_file);
    const nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (!parsed.is_object())
        return table;
    for (const auto& [path, ms] : parsed.items())
        if (ms.is_number_integer())
            table[path] = ms.get<int>();
    return table;
}

} // namespace

int sound_length_ms(const std::string& path)
{
    static const std::map<std::string, int> table = read_table();
    const auto known = table.find(std::filesystem::path(path).lexically_normal().string());
    if (known != table.end())
        return known->second;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return mp3_length_ms(bytes.str());
}

} // namespace fg
