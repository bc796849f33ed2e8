// libcurl is loaded on the first request; when it cannot be, the reason says which file and
// what to install, rather than the game failing to start.
#include "platform/services/parse/curl_library.hpp"

#include <gtest/gtest.h>

namespace fg {
namespace {

TEST(CurlLibrary, LoadsLibcurlAndNamesWhyAnotherFileWillNotDo)
{
    std::string error;
    EXPECT_TRUE(curl_library(error)) << error;
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"libfennigold-no-such-curl.so", "install libcurl4"},
                          Case{"libm.so.6", "lacks curl_global_init"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_FALSE(load_curl(c.file, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
    }
}

} // namespace
} // namespace fg
