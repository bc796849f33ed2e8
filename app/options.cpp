/*
 * Builds the launch options from the command line, the environment and a settings file.
 * parse_options() first fills in the default folders, lets the arguments replace some of them, and
 * reads the settings file last, so that only the file finally chosen is opened. The helpers report
 * bad input by throwing std::invalid_argument with a message fit for the user.
 */
#include "app/options.hpp"

#include "platform/core/build_settings.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef FG_SOURCE_DIR
#define FG_SOURCE_DIR "."
#endif

namespace fg {

namespace fs = std::filesystem;

#ifndef FG_VERSION
// It is joined to string literals in version(), so a build that sets it must define a quoted text.
#define FG_VERSION "0"
#endif

const char* usage()
{
    return "usage: fennigold [--headless] [--driver] [--data-dir DIR] [--now EPOCH] [--seed N]\n"
           "                 [--platform NAME] [--size WxH] [--settings FILE] [--stats]\n"
           "       fennigold --help | --version\n"
           "\n"
           "  --headless         no window: draw offscreen, silent audio, virtual time\n"
           "  --driver           read JSON commands on stdin, answer JSON lines on stdout\n"
           "  --data-dir DIR     the documents folder (default $XDG_DATA_HOME/fennigold)\n"
           "  --now EPOCH        the wall clock at start, in seconds (headless only)\n"
           "  --seed N           seed of the random source\n"
           "  --platform NAME    the platform name the game sees\n"
           "  --size WxH         the display in pixels, landscape (default 1136x640)\n"
           "  --settings FILE    build settings as JSON (default: the shipped settings;\n"
           "                     an installed game reads " FG_OPERATOR_SETTINGS " where it exists)\n"
           "  --stats            at exit, print the frame figures to stderr\n"
           "  --help             print this and end\n"
           "  --version          print the version and end\n";
}

const char* version() { return "fennigold " FG_VERSION "\n"; }

std::string default_documents_dir()
{
    // An empty variable counts as unset; otherwise the path would become the relative fennigold.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "fennigold").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "fennigold").string();
}

std::string find_resource_dir(const std::string& executable_dir)
{
    const fs::path here(executable_dir);
    // The first folder that holds both images and sounds wins. For an executable in /opt/game/bin
    // the candidates are /opt/game/bin, /opt/game, /opt/game/share/fennigold and then the source
    // folder.
    for (const fs::path& candidate : {here, here.parent_path(), here.parent_path() / "share" / "fennigold",
                                      fs::path(FG_SOURCE_DIR)})
        if (fs::is_directory(candidate / "images") && fs::is_directory(candidate / "sounds"))
            return candidate.string();
    return FG_SOURCE_DIR;
}

std::string default_settings_file(const std::string& resource_dir, const std::string& operator_file)
{
    const fs::path data(resource_dir);
    // Judged by the path's last two names alone: /usr/share/fennigold counts as installed, a
    // source tree called fennigold does not unless its parent is called share.
    const bool installed = data.filename() == "fennigold" && data.parent_path().filename() == "share";
    if (installed && fs::is_regular_file(operator_file))
        return operator_file;
    return (data / "settings" / "fennigold.json").string();
}

std::string executable_dir(const char* argv0)
{
    std::error_code error;
    // On Linux this link names the running file itself. Where it cannot be read, argv0 is resolved
    // against the working directory instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute())
        return self.parent_path().string();
    return fs::absolute(argv0 ? argv0 : ".").parent_path().string();
}

namespace {

long long whole_number(const std::string& option, const std::string& text)
{
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoll stops at the first character it cannot use: for 12x it reports 2 used of 3, so the
    // text is refused. A failed conversion sets used to 0, which differs from any non-empty size;
    // the empty text needs its own test.
    if (used != text.size() || text.empty())
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

void parse_size(const std::string& text, EngineOptions& options)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw std::invalid_argument("--size needs WxH, not \"" + text + "\"");
    // Splitting at the first x leaves 20x30 as the height of 10x20x30, which whole_number()
    // refuses.
    const long long w = whole_number("--size", text.substr(0, x)), h = whole_number("--size", text.substr(x + 1));
    if (w < 16 || h < 16 || w > 16384 || h > 16384)
        throw std::invalid_argument("--size is out of range: " + text);
    // The longer side becomes the width, so 640x1136 and 1136x640 both give a landscape display of
    // 1136 by 640.
    options.display_width = static_cast<int>(std::max(w, h));
    options.display_height = static_cast<int>(std::min(w, h));
}

// Settings are a few kilobytes; anything far larger is not a settings file.
constexpr std::uintmax_t largest_settings_bytes = 1 << 20;

// Only a regular file of a sensible size is read: a directory, a device or a pipe would
// abort, exhaust memory or never end.
std::string settings_text(const std::string& file)
{
    std::error_code error;
    // The type is checked before the file is opened, because opening a pipe for reading can block.
    const auto status = fs::status(file, error);
    if (error || !fs::exists(status))
        throw std::invalid_argument("cannot read the settings file " + file);
    if (!fs::is_regular_file(status))
        throw std::invalid_argument("the settings file " + file + " is not a regular file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || size > largest_settings_bytes)
        throw std::invalid_argument("the settings file " + file + " is larger than " +
                                    std::to_string(largest_settings_bytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::invalid_argument("cannot read the settings file " + file);
    // One byte more than the limit is asked for, so that a file that grew after the size check is
    // still noticed.
    std::string text(largest_settings_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets eofbit and failbit, which is the normal case; only
    // badbit means a read error, and gcount() gives the true length.
    if (in.bad())
        throw std::invalid_argument("cannot read the settings file " + file);
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > largest_settings_bytes)
        throw std::invalid_argument("the settings file " + file + " is larger than " +
                                    std::to_string(largest_settings_bytes) + " bytes");
    return text;
}

nlohmann::json read_settings(const std::string& file)
{
    const std::string text = settings_text(file);
    try {
        return parse_build_settings(text);
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument("the settings file " + file + " cannot be used: " + e.what());
    }
}

} // namespace

LaunchOptions parse_options(const std::vector<std::string>& args, const std::string& executable_dir)
{
    LaunchOptions launch;
    EngineOptions& e = launch.engine;
    e.documents_dir = default_documents_dir();
    e.resource_dir = find_resource_dir(executable_dir);
    std::string settings_file = default_settings_file(e.resource_dir, FG_OPERATOR_SETTINGS);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // a keeps naming the option even after value() has moved i on to its argument, so the
        // messages below name the right option.
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Returns before the settings are read, so help works even with a settings file that
            // cannot be used.
            launch.help = true;
            return launch;
        }
        if (a == "--version") {
            launch.version = true;
            return launch;
        }
        if (a == "--headless")
            e.headless = true;
        else if (a == "--driver")
            launch.driver = true;
        else if (a == "--data-dir")
            e.documents_dir = value();
        else if (a == "--now")
            e.now = whole_number(a, value());
        else if (a == "--seed")
            e.seed = static_cast<std::uint64_t>(whole_number(a, value()));
        else if (a == "--platform")
            e.platform_name = value();
        else if (a == "--size")
            parse_size(value(), e);
        else if (a == "--settings")
            settings_file = value();
        else if (a == "--stats")
            launch.stats = true;
        else
            throw std::invalid_argument("unknown option " + a);
    }
    // Checked after the loop, so that --now may stand before --headless.
    if (e.now && !e.headless)
        throw std::invalid_argument("--now works only with --headless");
    e.settings = read_settings(settings_file);
    return launch;
}

} // namespace fg
