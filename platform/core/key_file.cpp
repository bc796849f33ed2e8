#include "platform/core/key_file.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fg {

namespace {
nlohmann::json read_all(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return nlohmann::json::object();
    auto value = nlohmann::json::parse(in, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}
} // namespace

std::optional<std::string> KeyFile::get(const std::string& key) const
{
    const auto all = read_all(m_path);
    auto it = all.find(key);
    if (it == all.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

void KeyFile::set(const std::string& key, const std::string& value)
{
    auto all = read_all(m_path);
    all[key] = value;
    const std::string temp = m_path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << all.dump();
        if (!out.flush())
            return;
    }
    std::error_code ignored;
    std::filesystem::rename(temp, m_path, ignored);
}

} // namespace fg
