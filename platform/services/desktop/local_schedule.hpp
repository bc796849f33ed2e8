// The local notifications still to come, kept in a small JSON file of the documents
// directory so that they survive the end of a run, as a phone's schedule does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fg {

struct LocalNotification {
    std::int64_t at = 0; // UTC epoch seconds
    std::string alert;
    int badge = 0;
    bool operator==(const LocalNotification&) const = default;
};

class LocalSchedule final {
public:
    static constexpr const char* file_name = "localnotifications.json";
    // Reads the file; an absent or broken one is an empty schedule.
    explicit LocalSchedule(std::string documents_dir);

    const std::vector<LocalNotification>& pending() const { return m_pending; }
    void add(LocalNotification notification);
    void clear();
    // Takes out, in time order, every notification due at or before `now`.
    std::vector<LocalNotification> take_due(std::int64_t now);

private:
    void save() const;
    std::string m_path;
    std::vector<LocalNotification> m_pending;
};

} // namespace fg
