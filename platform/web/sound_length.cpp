// The browser's mixer decodes MP3 with a library of its own and has no decoder to ask for a
// length without a device: lengths are read from the files' frame headers.
#include "platform/audio/sound_length.hpp"

#include "platform/audio/mp3_length.hpp"

#include <fstream>
#include <sstream>

namespace fg {

int sound_length_ms(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return mp3_length_ms(bytes.str());
}

} // namespace fg
