// The high scores overlay: the global leaderboard as the service answers it, the
// player's own credits, and whether the score is submitted, with "Login" and "Register"
// for a player without an account.
#pragma once
#include "app/game.hpp"
#include "online/leaderboard/leaderboard_rows.hpp"
#include "platform/scenes/scene.hpp"
#include "platform/display/text.hpp"
#include "platform/widgets/list_view.hpp"

#include <memory>
#include <optional>
#include <string>

namespace fg {

class HighscoresOverlay final : public Scene {
public:
    // Each opening reloads the records and asks for the leaderboard; without a backend in
    // the settings it asks nothing and says that scores need an account server.
    explicit HighscoresOverlay(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;

private:
    // Where the answer finds the list: it dies with the overlay, and an answer that
    // comes later is dropped.
    struct Board {
        std::weak_ptr<ListView> list;
        std::weak_ptr<Text> submission;
        // The upload's outcome when it came before the screen was built.
        std::optional<std::string> submission_text;
    };
    // The progress upload of a logged-in player; the leaderboard is asked for once the
    // server has answered it, so that the player's row holds what "Your Score" shows.
    void submit_then_request();
    static void show_submission(Board& board, const std::string& text);
    void request_leaderboard();
    void reload_user();
    void build_panel(Group& view);
    void build_title(Group& view);
    void build_your_score(Group& view);
    void build_submission(Group& view);
    void build_header(Group& view);
    void build_list(Group& view);
    void build_no_server_note(Group& view);
    static void fill(ListView& list, const std::vector<LeaderboardRow>& rows, TextMeasure& measure, double W);

    Game& m_game;
    std::shared_ptr<Board> m_board;
    bool m_has_server;
    // The record of the opening: "Your Score" and the upload both come from it.
    PlayerScores m_scores;
};

} // namespace fg
