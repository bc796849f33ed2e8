/*
 * Turns loosely typed build settings into a ParseSettings and decides which addresses and header
 * texts may be used. Reading is lenient about details, since a missing or mistyped value becomes
 * an empty string or a default, but a backend that isn't enabled, or has no address left after
 * trimming, yields nothing at all. The address itself is not judged while reading: address_problem
 * does that separately, on whatever url the struct holds.
 */
#include "platform/services/parse/parse_settings.hpp"

#include <algorithm>

namespace fg {

namespace {

std::string text(const nlohmann::json& object, const char* key)
{
    const auto value = object.find(key);
    return value != object.end() && value->is_string() ? value->get<std::string>() : std::string();
}

long milliseconds(const nlohmann::json& object, const char* key, long fallback)
{
    const auto value = object.find(key);
    if (value == object.end() || !value->is_number_integer())
        return fallback;
    const auto ms = value->get<long long>();
    // The range is tested before the cast, so a value too big for a 32-bit long can't be cut
    // short. 1 and 600000 are kept; 0, -5 and 600001 give the fallback.
    return ms > 0 && ms <= 600000 ? static_cast<long>(ms) : fallback;
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The host of "scheme://host[:port]/...", brackets of an IPv6 address kept.
std::string host_of(const std::string& url)
{
    const auto start = url.find("://");
    if (start == std::string::npos)
        return {};
    const std::string rest = url.substr(start + 3);
    // An IPv6 address has colons of its own, so the search for a port would cut it short:
    // "[::1]:1337/parse" gives "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the
    // host is empty.
    if (starts_with(rest, "["))
        return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find_first_of(":/?#"));
}

} // namespace

std::optional<ParseSettings> ParseSettings::from(const nlohmann::json& settings)
{
    const auto backend = settings.find("backend");
    if (backend == settings.end() || !backend->is_object())
        return std::nullopt;
    const auto enabled = backend->find("enabled");
    if (enabled == backend->end() || !enabled->is_boolean() || !enabled->get<bool>())
        return std::nullopt;
    ParseSettings parse;
    parse.url = text(*backend, "url");
    // Trimmed before the emptiness test, so a url of nothing but slashes counts as no address.
    while (!parse.url.empty() && parse.url.back() == '/')
        parse.url.pop_back();
    if (parse.url.empty())
        return std::nullopt;
    parse.application_id = text(*backend, "applicationId");
    parse.rest_api_key = text(*backend, "restApiKey");
    // The struct's own default is passed as the fallback, so a bad value leaves it unchanged.
    parse.connect_timeout_ms = milliseconds(*backend, "connectTimeoutMs", parse.connect_timeout_ms);
    parse.request_timeout_ms = milliseconds(*backend, "requestTimeoutMs", parse.request_timeout_ms);
    return parse;
}

std::optional<std::string> ParseSettings::address_problem() const
{
    if (url.empty())
        return "no backend is enabled in the settings";
    // Bytes beyond ASCII fail too, whether char is signed (they are negative) or unsigned (they
    // are above 0x7f).
    if (!std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return "the backend address holds spaces or control characters";
    if (starts_with(url, "https://") && !host_of(url).empty())
        return std::nullopt;
    if (starts_with(url, "http://")) {
        const std::string host = host_of(url);
        if (host == "127.0.0.1" || host == "localhost" || host == "[::1]")
            return std::nullopt;
        return "the backend address must use https";
    }
    return "the backend address is not an http(s) address";
}

bool header_safe(const std::string& text)
{
    // Unlike in an address, a space is allowed here; empty text passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

} // namespace fg
