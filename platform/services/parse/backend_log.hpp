// The "backend" entries of the outward log, one per call, written alike by every
// backend client. A password never reaches the log: it is not a parameter here, and a
// "password" field is dropped from what is logged.
#pragma once
#include "platform/core/outward_log.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace fg::backend_log {

inline const std::string user_class = "_User";

void login(OutwardLog& log, const std::string& username);
void signup(OutwardLog& log, const std::string& username, const nlohmann::json& fields);
void query(OutwardLog& log, const std::string& class_name, const nlohmann::json& where, std::optional<int> limit);
void create(OutwardLog& log, const std::string& class_name, const nlohmann::json& fields);
void update(OutwardLog& log, const std::string& class_name, const std::string& object_id,
            const nlohmann::json& fields);

} // namespace fg::backend_log
