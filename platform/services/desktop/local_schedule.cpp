/*
 * Holds pending notifications in memory and mirrors them to a JSON file. The file is read once, at
 * construction; after that the list in memory is what counts, and each change to it rewrites the
 * whole file through save().
 */
#include "platform/services/desktop/local_schedule.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fg {

namespace {

std::vector<LocalNotification> read_schedule(const std::string& path)
{
    std::vector<LocalNotification> pending;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return pending;
    // Parsing without exceptions turns broken text into a discarded value, which is not an object
    // and so gives an empty schedule.
    const auto document = nlohmann::json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("scheduled") || !document["scheduled"].is_array())
        return pending;
    for (const auto& entry : document["scheduled"]) {
        // One bad entry is skipped and the rest kept. Only "at" is required: {"at": 100} loads
        // with an empty alert and badge 0.
        if (!entry.is_object() || !entry.contains("at") || !entry["at"].is_number_integer())
            continue;
        const auto alert = entry.find("alert");
        const auto badge = entry.find("badge");
        pending.push_back({entry["at"].get<std::int64_t>(),
                           alert != entry.end() && alert->is_string() ? alert->get<std::string>() : "",
                           badge != entry.end() && badge->is_number_integer() ? badge->get<int>() : 0});
    }
    return pending;
}

} // namespace

LocalSchedule::LocalSchedule(std::string documents_dir)
    : m_path((std::filesystem::path(documents_dir) / file_name).string()), m_pending(read_schedule(m_path))
{
}

void LocalSchedule::add(LocalNotification notification)
{
    m_pending.push_back(std::move(notification));
    save();
}

void LocalSchedule::clear()
{
    m_pending.clear();
    save();
}

std::vector<LocalNotification> LocalSchedule::take_due(std::int64_t now)
{
    std::vector<LocalNotification> due;
    // add() appends in call order, so due entries can lie anywhere. With times 50, 20, 90 and
    // `now` 60, 50 and 20 move to the front, are returned as 20, 50, and 90 stays.
    const auto first_later = std::stable_partition(m_pending.begin(), m_pending.end(),
                                                   [now](const LocalNotification& n) { return n.at <= now; });
    // Nothing due means no change, so a caller that polls does not rewrite the file each time.
    if (first_later == m_pending.begin())
        return due;
    due.assign(m_pending.begin(), first_later);
    m_pending.erase(m_pending.begin(), first_later);
    // Stable, so entries with equal times keep the order they were added in.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.at < b.at; });
    save();
    return due;
}

void LocalSchedule::save() const
{
    nlohmann::json scheduled = nlohmann::json::array();
    for (const auto& n : m_pending)
        scheduled.push_back({{"at", n.at}, {"alert", n.alert}, {"badge", n.badge}});
    // Written beside and renamed over, so a run that ends mid-write keeps the old schedule.
    const std::string temporary = m_path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        out << nlohmann::json{{"scheduled", scheduled}}.dump();
        // A write that fails, on a full disk for instance, must not reach the rename. The block
        // then closes the stream before the file is moved.
        if (!out.flush())
            return;
    }
    std::error_code ignored;
    // A failed rename is not reported: the old file stays and the list in memory still holds.
    std::filesystem::rename(temporary, m_path, ignored);
}

} // namespace fg
