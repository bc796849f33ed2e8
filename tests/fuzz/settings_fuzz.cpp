// Feeds arbitrary bytes to the settings loader as the text of a settings file. Nothing but
// std::invalid_argument may escape; settings that load are checked, and checking them a
// second time finds nothing more.
#include "platform/core/build_settings.hpp"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json settings;
    try {
        settings = fg::parse_build_settings(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::invalid_argument&) {
        return 0;
    }
    std::vector<std::string> problems;
    const nlohmann::json checked = fg::checked_build_settings(std::move(settings), problems);
    std::vector<std::string> again;
    if (!(fg::checked_build_settings(checked, again) == checked) || !again.empty())
        std::abort();
    (void)checked.dump();
    return 0;
}
