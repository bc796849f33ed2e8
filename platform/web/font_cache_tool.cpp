// The fontconfig cache of the fonts packed with the browser build, made at build time by
// the browser's own fontconfig (run in node): the page then reads the fonts' properties
// from it rather than opening every font before the first frame. The fonts and the
// configuration are copied to where the page has them (/fonts, /etc/fonts/fonts.conf) and
// the cache is written as the page would write it. fontconfig takes a cache for its folder's
// time, made anew on every visit: the page sets the time this sets (page.js).
//   node font_cache.js FONTS_DIR FONTS_CONF OUT_DIR   (absolute paths)
#include <emscripten/emscripten.h>
#include <fontconfig/fontconfig.h>
#include <utime.h>

#include <cerrno>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

// Emscripten's file system makes no hard links, and fontconfig locks the cache it writes
// with one, unless the file system refuses them as this says: then with a folder.
extern "C" int link(const char*, const char*)
{
    errno = EPERM;
    return -1;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: font_cache FONTS_DIR FONTS_CONF OUT_DIR\n";
        return 2;
    }
    EM_ASM({
        FS.mkdir('/host');
        FS.mount(NODEFS, {root : '/'}, '/host');
    });
    const fs::path host = "/host";
    const fs::path cache = "/tmp/fontconfig";
    try {
        fs::create_directories("/fonts");
        fs::create_directories("/etc/fonts");
        for (const auto& font : fs::directory_iterator(host / fs::path(argv[1]).relative_path()))
            fs::copy_file(font.path(), fs::path("/fonts") / font.path().filename());
        fs::copy_file(host / fs::path(argv[2]).relative_path(), "/etc/fonts/fonts.conf");
        const utimbuf folder_time{1, 1};
        utime("/fonts", &folder_time);
        if (!FcInit() || !fs::is_directory(cache)) {
            std::cerr << "font_cache: fontconfig wrote no cache\n";
            return 1;
        }
        const fs::path out = host / fs::path(argv[3]).relative_path();
        fs::remove_all(out);
        fs::create_directories(out);
        for (const auto& file : fs::directory_iterator(cache))
            fs::copy_file(file.path(), out / file.path().filename());
    } catch (const fs::filesystem_error& e) {
        std::cerr << "font_cache: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
