// libcurl, loaded the first time a request is sent rather than when the game starts: a game
// whose backend is off never maps the HTTP, TLS and Kerberos libraries it would pull in.
#pragma once
#include <curl/curl.h>

#include <optional>
#include <string>

namespace fg {

struct CurlLibrary {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_info_read) multi_info_read;
};

// libcurl's file, loaded and initialised once per process; null when it cannot be loaded,
// and then `error` says why.
const CurlLibrary* curl_library(std::string& error);
// The library in `file`, loaded and initialised each time it is asked for.
std::optional<CurlLibrary> load_curl(const std::string& file, std::string& error);

} // namespace fg
