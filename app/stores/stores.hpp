// The game's player state: the one in-memory record of each store document, and the
// loads, saves and jackpot bookkeeping that every screen shares. The game context owns
// one Stores; scenes and handlers read and change the records in place.
//
// A load replaces the whole record from its document, or gives the default record when
// the document is absent or unusable. A save writes the record of that instant and
// reports nothing to its caller: the in-memory record stays the working copy whatever
// happens, and while a document's last save has failed, loads keep the newer record in
// memory instead of going back to the stale document.
#pragma once
#include "app/stores/record_codec.hpp"
#include "app/stores/records.hpp"
#include "platform/core/clock.hpp"
#include "platform/core/outward_log.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <type_traits>

namespace fg {

class Stores final {
public:
    Stores(std::filesystem::path documents_directory, const Clock& clock, OutwardLog& log);

    PlayerScores playerscores;
    GameSettings gamesettings;
    UpgradeTime upgradetime;
    LuckyTime luckytime;
    TimeRemaining timeremaining;
    std::optional<ProgressiveTimer> progressivetimer;
    FbTimer fbtimer = 0;
    User user;

    void load_playerscores();
    void load_gamesettings();
    void load_upgradetime();
    void load_luckytime();
    void load_timeremaining();
    // Leaves the record as it is when there is no usable document.
    void load_progressivetimer();
    void load_fbtimer();
    void load_user();

    void save_playerscores();
    void save_gamesettings();
    void save_upgradetime();
    void save_luckytime();
    void save_timeremaining();
    // Nothing to write while the record is still empty.
    void save_progressivetimer();
    void save_fbtimer();
    void save_user();

    // The jackpot's growth while the player was away, a tenth of a credit per second
    // since the last exit stamp; only once "progressivetimer.json" exists.
    void applyOfflineGrowth();
    void stampExitTime();

    // Runs before every reload of playerscores, to book what the game still owes the player
    // and save it, so that the reload cannot take it back.
    void set_before_playerscores_reload(std::function<void()> settle) { m_before_playerscores_reload = std::move(settle); }
    // Told, with the document's name and the name it is now kept under, when a document
    // that cannot be read or parsed has been moved aside (NAME.json.damaged-TIME).
    using DamagedDocument = std::function<void(const std::string& document, const std::string& kept_as)>;
    void set_on_damaged_document(DamagedDocument tell) { m_on_damaged = std::move(tell); }
    // Told once per run, with the folder and the system's reason, when a save first fails.
    using SaveFailure = std::function<void(const std::string& folder, const std::string& reason)>;
    void set_on_save_failure(SaveFailure tell) { m_on_save_failure = std::move(tell); }

    // Leftovers of saves that a kill interrupted; for the start, before any save.
    void remove_stale_temporaries();

    // All eight records under their store names, as the driver shows them.
    nlohmann::json records_json() const;
    const std::filesystem::path& documents_directory() const { return m_directory; }

private:
    template <class Decode>
    std::optional<std::invoke_result_t<Decode, const nlohmann::json&, FieldFaults*>> read(const std::string& document,
                                                                                        Decode decode);
    bool holds_unsaved(const std::string& document) const;
    void report_unreadable(const std::string& document, const std::string& problem);
    // Moves a document that cannot be used aside, so that no save overwrites it.
    void keep_damaged(const std::string& document, const std::string& problem);
    void drop_old_damaged_copies(const std::string& document);
    bool read_progressivetimer();
    void write(const std::string& document, const nlohmann::json& value);

    std::filesystem::path m_directory;
    const Clock& m_clock;
    OutwardLog& m_log;
    // Documents whose present fault is already on the console; a fault is reported once,
    // not at every one of the many loads and saves that meet it.
    std::set<std::string> m_unreadable;
    std::set<std::string> m_unwritable;
    // "document/field" of every out-of-range value already reported.
    std::set<std::string> m_faulty_fields;
    std::function<void()> m_before_playerscores_reload;
    SaveFailure m_on_save_failure;
    DamagedDocument m_on_damaged;
    bool m_save_failure_told = false;
};

} // namespace fg
