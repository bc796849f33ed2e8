/*
 * Opens libcurl at run time and fills a table of function pointers, so the callers reach it
 * through that table and need no link to the library. load_curl opens the file, looks up each
 * function and then runs libcurl's global initialisation; the table is returned only if these
 * steps succeed. curl_library does this once for the usual file and keeps the outcome, good or
 * bad, for later calls.
 */
#include "platform/services/parse/curl_library.hpp"

#include <dlfcn.h>

namespace fg {

namespace {

template <typename Function>
bool find(void* handle, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    // Only the first missing name is kept, as later failures find the text already filled.
    if (!function && error.empty())
        error = std::string("the HTTP library lacks ") + name;
    return function != nullptr;
}

} // namespace

std::optional<CurlLibrary> load_curl(const std::string& file, std::string& error)
{
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails the load instead of
    // a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, which must not be made into a string.
        const char* why = dlerror();
        error = "the HTTP library " + file + " cannot be loaded (" + (why ? why : "no reason given") +
                "); install libcurl4";
        return std::nullopt;
    }
    CurlLibrary c{};
    // find writes only into an empty text, so one left by the caller would hide the missing name.
    error.clear();
    bool all = find(handle, "curl_global_init", c.global_init, error);
    // &= does not short-circuit: the remaining lookups still run after a failure.
    all &= find(handle, "curl_easy_init", c.easy_init, error);
    all &= find(handle, "curl_easy_cleanup", c.easy_cleanup, error);
    all &= find(handle, "curl_easy_setopt", c.easy_setopt, error);
    all &= find(handle, "curl_easy_getinfo", c.easy_getinfo, error);
    all &= find(handle, "curl_easy_strerror", c.easy_strerror, error);
    all &= find(handle, "curl_slist_append", c.slist_append, error);
    all &= find(handle, "curl_slist_free_all", c.slist_free_all, error);
    all &= find(handle, "curl_multi_init", c.multi_init, error);
    all &= find(handle, "curl_multi_cleanup", c.multi_cleanup, error);
    all &= find(handle, "curl_multi_add_handle", c.multi_add_handle, error);
    all &= find(handle, "curl_multi_remove_handle", c.multi_remove_handle, error);
    all &= find(handle, "curl_multi_perform", c.multi_perform, error);
    all &= find(handle, "curl_multi_poll", c.multi_poll, error);
    all &= find(handle, "curl_multi_wakeup", c.multi_wakeup, error);
    all &= find(handle, "curl_multi_info_read", c.multi_info_read, error);
    if (!all) {
        dlclose(handle);
        error += " (" + file + ")";
        return std::nullopt;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = "the HTTP library " + file + " did not start";
        return std::nullopt;
    }
    return c;
}

const CurlLibrary* curl_library(std::string& error)
{
    // Declared before the library because its initialiser writes here. A failure is remembered
    // too: later calls get null and the same reason without another attempt.
    static std::string why;
    static const std::optional<CurlLibrary> loaded = load_curl("libcurl.so.4", why);
    error = why;
    return loaded ? &*loaded : nullptr;
}

} // namespace fg
