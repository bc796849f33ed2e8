// Each subsystem registers its scenes and overlays by name with the scene manager.
#pragma once
#include "app/game.hpp"
#include "machine/machine_state.hpp"

namespace fg {

// mainmenu, levelup, achievements and options.
void register_menu_screens(Game& game);
// shop.
void register_shop_screens(Game& game);
// luckyslots.
void register_machine_screens(Game& game, MachineRig& rig);
// login (also as loginluckyslots), register and highscores.
void register_online_screens(Game& game);

} // namespace fg
