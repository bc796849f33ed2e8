// The eight player state records, one per store document, with their defaults.
// Member names are the documents' keys, so a record reads like the file it comes from.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace fg {

// The player's progress ("playerscores.json").
struct PlayerScores {
    double progressive = 200000;   // the jackpot keeps its cents; never rounded here
    std::int64_t totalcredits = 2000;
    double levelprogress = 0;      // share of the level completed, 0 up to 1
    int level = 1;
    double wheelrotation = 0;      // degrees at which the bonus wheel last stopped
    int jackpot = 0;               // 1 once the progressive jackpot has been won
    // Credits that the pull under way has drawn but not yet counted into totalcredits. Saved
    // with the pull, so that a game killed before its spin ends pays them at the next load.
    std::int64_t owedcredits = 0;
    // 1 from the pull that draws a wheel bonus until its press: the machine shows the
    // bonus dialog again at its next entry. Written only while pending.
    int pendingwheel = 0;
    // The collect time that the menu's last bonus collection set, saved with the credits it
    // paid: a timeremaining document older than it is taken for it (written once set).
    std::int64_t bonuscollecttime = 0;

    bool operator==(const PlayerScores&) const = default;
};

// The player's choices ("gamesettings.json"); sound code also reads the in-memory
// SoundFX and GameMusic as a momentary switch.
struct GameSettings {
    bool SoundFX = true;
    bool GameMusic = true;
    bool Notifications = true;

    bool operator==(const GameSettings&) const = default;
};

// The double-payouts boost ("upgradetime.json"). The remaining time is derived from the
// finish time at every load; the boost is active while it is above 0.
struct UpgradeTime {
    std::int64_t doublefinishtime = 0;
    std::int64_t doubleremainingtime = 0;

    bool operator==(const UpgradeTime&) const = default;
};

// The lucky-odds boost ("luckytime.json"), the same in every respect as UpgradeTime.
struct LuckyTime {
    std::int64_t luckyfinishtime = 0;
    std::int64_t luckyremainingtime = 0;

    bool operator==(const LuckyTime&) const = default;
};

// When the main menu's collectable bonus is next ready ("timeremaining.json").
struct TimeRemaining {
    static constexpr std::int64_t bonus_interval = 4 * 60 * 60;

    std::int64_t collecttime = 0;

    // The default depends on the moment of loading: four hours from then.
    static TimeRemaining default_at(std::int64_t now) { return {now + bonus_interval}; }
    bool operator==(const TimeRemaining&) const = default;
};

// The reference point of offline jackpot growth ("progressivetimer.json"). There is no
// default: the store holds it as an optional that stays empty until the document exists.
struct ProgressiveTimer {
    std::int64_t exittime = 0;

    bool operator==(const ProgressiveTimer&) const = default;
};

// Before this moment a Facebook share from the menu pays nothing ("fbtimer.json", a bare number).
using FbTimer = std::int64_t;

// The logged-in account ("user.json"); the empty record means logged out.
struct User {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> scoreId;

    bool logged_in() const { return name.has_value() && id.has_value(); }
    // The progress upload also needs the player's Score object.
    bool can_upload() const { return logged_in() && scoreId.has_value(); }
    bool operator==(const User&) const = default;
};

} // namespace fg
