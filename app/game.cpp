#include "app/game.hpp"

namespace fg {

Game::Game(Engine& e)
    : engine(e), stores(e.documents_dir(), e.clock(), e.log()), _W(e.content_area().width),
      _H(e.content_area().height), boosts(e, stores, _W, _H),
      credits(e.loop(), stores.playerscores)
{
    // Whatever reloads playerscores, the credits the player has seen or been dealt stay.
    stores.set_before_playerscores_reload([this] {
        if (!credits.running())
            return;
        settle_credits();
        stores.save_playerscores();
    });
    stores.set_on_save_failure([this](const std::string& folder, const std::string& reason) {
        tell_save_failure(folder, reason);
    });
    stores.set_on_damaged_document([this](const std::string& document, const std::string& kept_as) {
        tell_damaged(document, kept_as);
    });
}

void Game::settle_credits()
{
    if (!credits.running())
        return;
    credits.settle();
    updatescores();
    updatemainmenu();
}

// The game goes on: the records in memory stay the working copy.
void Game::tell_save_failure(const std::string& folder, const std::string& reason)
{
    engine.alerts().show({"Error",
                          "Your progress cannot be saved in " + folder + ": " + reason +
                              ". You can keep playing, but progress made now may be lost when the game ends.",
                          {"OK"}},
                         [](int) {});
}

// One alert names every document found damaged until the player has read it: documents
// found while it is open replace it with one that names them all.
void Game::tell_damaged(const std::string& document, const std::string& kept_as)
{
    Alerts& alerts = engine.alerts();
    if (!alerts.is_open(m_damaged_alert))
        m_damaged.clear();
    alerts.cancel(m_damaged_alert);
    m_damaged.push_back(document + " (kept as " + kept_as + ")");
    std::string names;
    for (const std::string& damaged : m_damaged)
        names += (names.empty() ? "" : ", ") + damaged;
    m_damaged_alert = alerts.show({"Error",
                                   "Saved progress in " + stores.documents_directory().string() +
                                       " could not be read: " + names +
                                       ". The damaged files are kept beside the new ones; the game goes on from the "
                                       "defaults for them.",
                                   {"OK"}},
                                  [](int) {});
}

void Game::updatemainmenu() const
{
    if (m_updatemainmenu)
        m_updatemainmenu();
}

void Game::updatescores() const
{
    if (m_updatescores)
        m_updatescores();
}

} // namespace fg
