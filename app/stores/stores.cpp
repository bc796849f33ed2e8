/*
 * Keeps the player's records in step with their JSON documents. A load goes through read(), which
 * decodes the document or moves an unusable one aside, and the loader then fills in a default
 * where nothing came back; a save encodes the record and hands it to write(). The two directions
 * share m_unwritable: a failed write enters the document's name there, and loads leave that record
 * alone until a later write succeeds. Scores have to be loaded before the bonus time and before
 * offline growth, since both work on playerscores in memory.
 */
#include "app/stores/stores.hpp"

#include "app/stores/document_error.hpp"
#include "app/stores/documents.hpp"
#include "app/stores/file_exists.hpp"
#include "app/stores/record_codec.hpp"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace fg {
namespace {

const std::string playerscores_document = "playerscores.json";
const std::string gamesettings_document = "gamesettings.json";
const std::string upgradetime_document = "upgradetime.json";
const std::string luckytime_document = "luckytime.json";
const std::string timeremaining_document = "timeremaining.json";
const std::string progressivetimer_document = "progressivetimer.json";
const std::string fbtimer_document = "fbtimer.json";
const std::string user_document = "user.json";
// remove_stale_temporaries() goes by this list, so a new document needs an entry here or its
// leftover temporaries stay in the folder.
const std::string* const all_documents[] = {&playerscores_document,     &gamesettings_document, &upgradetime_document,
                                            &luckytime_document,        &timeremaining_document,
                                            &progressivetimer_document, &fbtimer_document,      &user_document};

// A document may hold any whole number; the difference must not overflow.
std::int64_t seconds_until(std::int64_t finish, std::int64_t now)
{
    // A finish of the lowest 64-bit value with a now of 1 would wrap to the highest one and make a
    // long-expired boost look active. On overflow the result is held at the limit on the true side
    // instead; otherwise 1060 against 1000 gives 60, and a finish already past gives a negative
    // number.
    std::int64_t remaining = 0;
    if (__builtin_sub_overflow(finish, now, &remaining))
        return finish < now ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return remaining;
}

// Looks at the entry itself without following a symbolic link, so a link whose target is gone
// still counts as present. A status that cannot be obtained comes back as `none` and counts as
// absent.
bool entry_exists(const std::filesystem::path& path)
{
    std::error_code ignored;
    const auto type = std::filesystem::symlink_status(path, ignored).type();
    return type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none;
}

} // namespace

// Reads no document: the records hold defaults until their loads run. timeremaining is declared
// before m_clock and so is initialised first, which is why it takes the time from the parameter
// and not from the member. Clock and log are kept by reference and must outlive this object.
Stores::Stores(std::filesystem::path documents_directory, const Clock& clock, OutwardLog& log)
    : timeremaining(TimeRemaining::default_at(clock.now())),
      m_directory(std::move(documents_directory)),
      m_clock(clock),
      m_log(log)
{
}

// An absent and an unusable document both give an empty optional, so the caller picks the default.
// Field faults do not empty it: the record comes back with those fields at their defaults, and
// each document and field pair reaches the console once per run.
template <class Decode>
std::optional<std::invoke_result_t<Decode, const nlohmann::json&, FieldFaults*>> Stores::read(const std::string& document,
                                                                                            Decode decode)
{
    if (!fileExists(document, m_directory)) {
        // Something that is there but cannot be opened is a fault, not a first run.
        if (entry_exists(m_directory / document))
            keep_damaged(document, "the document cannot be opened");
        else
            m_unreadable.erase(document);
        return std::nullopt;
    }
    try {
        FieldFaults faults;
        auto record = decode(loadDocument(document, m_directory), &faults);
        m_unreadable.erase(document);
        for (const FieldFault& fault : faults)
            if (m_faulty_fields.insert(document + "/" + fault.field).second)
                m_log.console(document + ": " + fault.problem);
        return record;
    } catch (const DocumentError& error) {
        keep_damaged(document, error.what());
        return std::nullopt;
    }
}

void Stores::keep_damaged(const std::string& document, const std::string& problem)
{
    const std::string stem = document + ".damaged-" + std::to_string(m_clock.now());
    std::string kept_as = stem;
    // Two faults within one second would share a name, and the rename would replace the earlier
    // copy. With "user.json.damaged-1000" taken, the next becomes "user.json.damaged-1000-2".
    for (int n = 2; entry_exists(m_directory / kept_as); ++n)
        kept_as = stem + "-" + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(m_directory / document, m_directory / kept_as, error);
    // The document stays where it is, so every later load meets it again; report_unreadable()
    // keeps that to one console line.
    if (error) {
        report_unreadable(document, problem + " and cannot be moved aside (" + error.message() + ")");
        return;
    }
    // The name is free again, so a later fault under it is a new one and may be reported.
    m_unreadable.erase(document);
    m_log.console(document + " could not be loaded: " + problem + "; it is kept as " + kept_as +
                  " and the defaults are used");
    drop_old_damaged_copies(document);
    if (m_on_damaged)
        m_on_damaged(document, kept_as);
}

// A document damaged again and again must not fill the folder: the newest few copies stay.
void Stores::drop_old_damaged_copies(const std::string& document)
{
    constexpr std::size_t copies_kept = 3;
    const std::string prefix = document + ".damaged-";
    std::vector<std::filesystem::path> copies;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_directory, error))
        if (entry.path().filename().string().starts_with(prefix))
            copies.push_back(entry.path());
    if (copies.size() <= copies_kept)
        return;
    const auto written = [](const std::filesystem::path& path) {
        std::error_code ignored;
        return std::filesystem::last_write_time(path, ignored);
    };
    // Newest first by write time, which the move aside does not change; equal times are ordered by
    // name. A copy whose time cannot be read gets the earliest possible time and is among the
    // first to go. Of five copies, those at positions 3 and 4 are removed.
    std::sort(copies.begin(), copies.end(), [&](const auto& a, const auto& b) {
        return std::pair(written(a), a.filename().string()) > std::pair(written(b), b.filename().string());
    });
    for (std::size_t i = copies_kept; i < copies.size(); ++i) {
        std::error_code ignored;
        std::filesystem::remove(copies[i], ignored);
    }
}

void Stores::report_unreadable(const std::string& document, const std::string& problem)
{
    if (m_unreadable.insert(document).second)
        m_log.console(document + " could not be loaded: " + problem + "; it is ignored");
}

void Stores::write(const std::string& document, const nlohmann::json& value)
{
    try {
        saveDocument(value, document, m_directory);
    } catch (const DocumentError& error) {
        // Besides silencing repeats on the console, this entry is what makes holds_unsaved() true
        // and stops loads from replacing the newer record.
        if (m_unwritable.insert(document).second)
            m_log.console(document + " could not be saved: " + error.what());
        if (!m_save_failure_told && m_on_save_failure) {
            // Set before the call, so that a handler which itself saves and fails is not called
            // again from within. Without a handler the flag stays clear, and one installed later
            // still hears of the next failure.
            m_save_failure_told = true;
            m_on_save_failure(m_directory.string(), error.what());
        }
        return;
    }
    // Loads may read the document again from here on. A fault in it after this good save counts as
    // new.
    m_unwritable.erase(document);
    m_unreadable.erase(document);
    m_log.record("save", {{"document", document}});
}

bool Stores::holds_unsaved(const std::string& document) const { return m_unwritable.contains(document); }

void Stores::load_playerscores()
{
    // Must come before the check below: the hook saves, and if that save fails, the check keeps
    // the settled record instead of reloading the old document over it.
    if (m_before_playerscores_reload)
        m_before_playerscores_reload();
    if (holds_unsaved(playerscores_document))
        return;
    playerscores = read(playerscores_document, decode_playerscores).value_or(PlayerScores{});
}

void Stores::load_gamesettings()
{
    if (holds_unsaved(gamesettings_document))
        return;
    const auto decode = [](const nlohmann::json& document, FieldFaults* faults) {
        return decode_gamesettings(document, faults);
    };
    gamesettings = read(gamesettings_document, decode).value_or(GameSettings{});
}

// The remaining time is derived only from a document, never from the default record.
void Stores::load_upgradetime()
{
    if (holds_unsaved(upgradetime_document))
        return;
    auto record = read(upgradetime_document, decode_upgradetime);
    // Without a document the default stays at 0. Deriving from its finish time of 0 would give a
    // large negative number instead.
    if (record)
        record->doubleremainingtime = seconds_until(record->doublefinishtime, m_clock.now());
    upgradetime = record.value_or(UpgradeTime{});
}

void Stores::load_luckytime()
{
    if (holds_unsaved(luckytime_document))
        return;
    auto record = read(luckytime_document, decode_luckytime);
    if (record)
        record->luckyremainingtime = seconds_until(record->luckyfinishtime, m_clock.now());
    luckytime = record.value_or(LuckyTime{});
}

void Stores::load_timeremaining()
{
    if (holds_unsaved(timeremaining_document))
        return;
    // Taken once, so that a missing document and a missing field count their four hours from the
    // same moment.
    const std::int64_t now = m_clock.now();
    const auto decode = [now](const nlohmann::json& document, FieldFaults* faults) {
        return decode_timeremaining(document, now, faults);
    };
    // With 5000 in the document and a bonuscollecttime of 19400 in the scores, the result is
    // 19400; a bonuscollecttime of 0 leaves the 5000. This works only if playerscores has been
    // loaded already.
    timeremaining = read(timeremaining_document, decode).value_or(TimeRemaining::default_at(now));
    // A collection saves its credits with its collect time first; a game ended before the
    // second save finds the bonus collected all the same.
    timeremaining.collecttime = std::max(timeremaining.collecttime, playerscores.bonuscollecttime);
}

// Tells whether there is a stamp to measure from. True guarantees that progressivetimer holds a
// value, be it from the document or from an unsaved record in memory. When the document gives
// none, the result is false even if memory still holds an older stamp.
bool Stores::read_progressivetimer()
{
    if (holds_unsaved(progressivetimer_document))
        return progressivetimer.has_value();
    const auto decode = [](const nlohmann::json& document, FieldFaults*) { return decode_progressivetimer(document); };
    auto record = read(progressivetimer_document, decode);
    if (!record)
        return false;
    progressivetimer = *record;
    return true;
}

void Stores::load_progressivetimer() { read_progressivetimer(); }

void Stores::load_fbtimer()
{
    if (holds_unsaved(fbtimer_document))
        return;
    fbtimer = read(fbtimer_document, decode_fbtimer).value_or(FbTimer{0});
}

void Stores::load_user()
{
    if (holds_unsaved(user_document))
        return;
    const auto decode = [](const nlohmann::json& document, FieldFaults* faults) { return decode_user(document, faults); };
    user = read(user_document, decode).value_or(User{});
}

void Stores::save_playerscores() { write(playerscores_document, encode(playerscores)); }
void Stores::save_gamesettings() { write(gamesettings_document, encode(gamesettings)); }
void Stores::save_upgradetime() { write(upgradetime_document, encode(upgradetime)); }
void Stores::save_luckytime() { write(luckytime_document, encode(luckytime)); }
void Stores::save_timeremaining() { write(timeremaining_document, encode(timeremaining)); }
void Stores::save_fbtimer() { write(fbtimer_document, encode_fbtimer(fbtimer)); }
void Stores::save_user() { write(user_document, encode(user)); }

void Stores::save_progressivetimer()
{
    if (progressivetimer)
        write(progressivetimer_document, encode(*progressivetimer));
}

// A clock set back while away gives no negative growth: the jackpot only ever grows
// with time, and the new stamp below starts the count afresh.
void Stores::applyOfflineGrowth()
{
    if (!read_progressivetimer())
        return;
    const std::int64_t now = m_clock.now();
    // Converted before subtracting, because the difference of two extreme whole numbers could
    // overflow. A stamp of 1000 and a now of 1600 give 600 seconds, which add 60 to the jackpot.
    const double away = static_cast<double>(now) - static_cast<double>(progressivetimer->exittime);
    playerscores.progressive += std::max(away, 0.0) / 10;
    // Saved before the stamp moves on: a game killed between the two saves counts the same time
    // again at its next start, where the reverse order would lose it. This writes the whole
    // record, so playerscores must have been loaded, or defaults would replace the player's
    // progress.
    save_playerscores();
    progressivetimer->exittime = now;
    save_progressivetimer();
}

void Stores::stampExitTime()
{
    // Creates the record if there was none; its first save is what lets applyOfflineGrowth() begin
    // to pay.
    progressivetimer = ProgressiveTimer{m_clock.now()};
    save_progressivetimer();
}

// A save writes ".NAME.XXXXXX" beside the document and renames it; a game killed in between
// leaves it behind. No save of this run has begun when this runs.
void Stores::remove_stale_temporaries()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_directory, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string* document : all_documents) {
            const std::string prefix = "." + *document + ".";
            // The saving code has its six X's replaced by six other characters, so the length is
            // fixed: ".user.json." has 11, and a leftover of it has 17. The exact length spares
            // other hidden files that merely begin alike.
            if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
                std::error_code ignored;
                std::filesystem::remove(entry.path(), ignored);
            }
        }
    }
}

nlohmann::json Stores::records_json() const
{
    // Shows memory, not the disk, so unsaved changes are included. An empty progressivetimer
    // appears as {}, which keeps its key present.
    return {
        {"playerscores", encode(playerscores)},
        {"gamesettings", encode(gamesettings)},
        {"upgradetime", encode(upgradetime)},
        {"luckytime", encode(luckytime)},
        {"timeremaining", encode(timeremaining)},
        {"progressivetimer", progressivetimer ? encode(*progressivetimer) : nlohmann::json::object()},
        {"fbtimer", encode_fbtimer(fbtimer)},
        {"user", encode(user)},
    };
}

} // namespace fg
