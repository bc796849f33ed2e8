// The table of sound lengths that the browser build ships in place of the sounds
// themselves, which arrive after the first frame: each sound's length read from its frame
// headers as the game would read the file, keyed by the path the game opens it under.
//   node sound_lengths.js OUT_JSON MOUNT FILE...   ({"MOUNT/NAME.mp3": ms, ...})
#include "platform/audio/mp3_length.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: sound_lengths OUT_JSON MOUNT FILE...\n";
        return 2;
    }
    nlohmann::json table = nlohmann::json::object();
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const int ms = in ? fg::mp3_length_ms(bytes.str()) : 0;
        if (ms <= 0) {
            std::cerr << "sound_lengths: " << argv[i] << " holds no MPEG audio\n";
            return 1;
        }
        table[std::string(argv[2]) + "/" + std::filesystem::path(argv[i]).filename().string()] = ms;
    }
    std::ofstream out(argv[1]);
    out << table.dump(1) << '\n';
    return out ? 0 : 1;
}
