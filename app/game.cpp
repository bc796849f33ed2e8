#include "app/game.hpp"

namespace fg {

Game::Game(Engine& e)
    : engine(e), stores(e.documents_dir(), e.clock(), e.log()), _W(e.content_area().width),
      _H(e.content_area().height), boosts(e, stores, _W, _H),
      credits(e.loop(), stores.playerscores)
{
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
