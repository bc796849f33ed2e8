// What an HTTP answer of the Parse REST interface means for the caller of a backend
// call. An error comes in two body forms, {"code", "error"} and the server-failure form
// {"message"}; both, like a body that is not JSON, no answer at all, or a success that
// lacks what the caller relies on, read as an error.
#pragma once
#include "platform/services/interfaces/backend_client.hpp"
#include "platform/services/parse/http_worker.hpp"

namespace fg {

enum class ParseCall { login, signup, query, create, update, delete_account };

// Parse's own codes for failures that never reached the service's logic.
inline constexpr int parse_connection_failed = 100;
inline constexpr int parse_invalid_json = 107;
inline constexpr int parse_timeout = 124;
inline constexpr int parse_internal_error = 1;
inline constexpr int parse_invalid_session = 209;

BackendAnswer read_parse_answer(ParseCall call, const HttpResponse& response);

} // namespace fg
