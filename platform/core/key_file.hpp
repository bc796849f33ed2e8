// A small file that keeps one text value per key across runs.
#pragma once
#include <optional>
#include <string>

namespace fg {

class KeyFile {
public:
    explicit KeyFile(std::string path) : m_path(std::move(path)) {}
    std::optional<std::string> get(const std::string& key) const;
    // Written at once, atomically.
    void set(const std::string& key, const std::string& value);

private:
    std::string m_path;
};

} // namespace fg
