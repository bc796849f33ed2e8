// A small file that keeps one text value per key across runs, readable by its owner only
// (it holds the push token and the backend session).
#pragma once
#include <optional>
#include <string>

namespace fg {

class KeyFile {
public:
    explicit KeyFile(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> get(const std::string& key) const;
    // Written at once, atomically; false when the file could not be replaced.
    bool set(const std::string& key, const std::string& value);
    bool erase(const std::string& key);
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace fg
