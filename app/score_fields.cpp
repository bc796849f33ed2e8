/*
 * Builds the JSON fields of a Score object from the local records; new_score_fields() extends what
 * progress_fields() returns.
 */
#include "app/score_fields.hpp"

#include <cmath>

namespace fg {

// 0.125 gives 12.5, then 13 after adding the half and flooring, and so 0.13.
double rounded_progressive(double progressive) { return std::floor(progressive * 100 + 0.5) / 100; }

nlohmann::json progress_fields(const PlayerScores& p)
{
    return {{"progressive", rounded_progressive(p.progressive)},
            {"totalcredits", p.totalcredits},
            {"levelprogress", p.levelprogress},
            {"level", p.level}};
}

nlohmann::json new_score_fields(const PlayerScores& playerscores, const User& user)
{
    nlohmann::json fields = progress_fields(playerscores);
    fields["username"] = user.name.value_or("");
    fields["userId"] = user.id.value_or("");
    return fields;
}

} // namespace fg
