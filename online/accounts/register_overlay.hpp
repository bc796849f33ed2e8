// The registration overlay: Username, Password and Re-Enter Password, "GO!" to register,
// and the result on the message line. It stays open after any result; the player closes it.
#pragma once
#include "app/game.hpp"
#include "online/accounts/account_form.hpp"
#include "platform/scenes/scene.hpp"

namespace fg {

class RegisterOverlay final : public Scene {
public:
    explicit RegisterOverlay(Game& game);
    void create(Group& view) override;
    void show(Phase phase) override;
    void hide(Phase phase) override;

private:
    void submit();

    Game& m_game;
    AccountForm m_form;
};

} // namespace fg
