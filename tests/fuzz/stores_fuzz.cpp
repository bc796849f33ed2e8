// Feeds arbitrary bytes to the document loader as the text of every kind of store
// document. Nothing but DocumentError may escape, and every record that decodes must
// survive being written and read back unchanged.
#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/record_codec.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

using nlohmann::json;

// A fixed time, so that both decodings of the timeremaining document work from the same moment and
// their records can be compared.
constexpr std::int64_t now = 1'700'000'000;

// Decodes, encodes, parses the text and decodes again. Only the first decoding may refuse the
// document: the second stands outside the try, so a DocumentError there escapes and ends the run
// as a failure.
template <class Decode, class Encode>
void check_round_trip(const json& document, Decode decode, Encode encode)
{
    // The optional lets the record outlive the try block without needing a default value first.
    std::optional<decltype(decode(document))> record;
    try {
        record = decode(document);
    } catch (const fg::DocumentError&) {
        return;
    }
    // With replace, dump writes U+FFFD for broken bytes instead of throwing. A record still
    // holding such bytes then reads back different and aborts below.
    const std::string written = encode(*record).dump(-1, ' ', false, json::error_handler_t::replace);
    if (!(decode(fg::parse_document(written)) == *record))
        std::abort();
}

// An overloaded name cannot be passed to a template by itself; the generic lambda picks the
// overload by the record's type.
const auto encode_record = [](const auto& record) { return fg::encode(record); };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    json document;
    try {
        document = fg::parse_document(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const fg::DocumentError&) {
        return 0;
    }
    // The same document goes to each decoder whatever it was meant for, so they also meet fields
    // of other kinds.
    check_round_trip(document, [](const json& d) { return fg::decode_playerscores(d); }, encode_record);
    check_round_trip(document, [](const json& d) { return fg::decode_gamesettings(d); }, encode_record);
    check_round_trip(document, [](const json& d) { return fg::decode_upgradetime(d); }, encode_record);
    check_round_trip(document, [](const json& d) { return fg::decode_luckytime(d); }, encode_record);
    check_round_trip(document, [](const json& d) { return fg::decode_timeremaining(d, now); }, encode_record);
    check_round_trip(document, fg::decode_progressivetimer, encode_record);
    check_round_trip(document, [](const json& d) { return fg::decode_fbtimer(d); }, fg::encode_fbtimer);
    check_round_trip(document, [](const json& d) { return fg::decode_user(d); }, encode_record);
    return 0;
}
