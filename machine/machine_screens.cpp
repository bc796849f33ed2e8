/*
 * Registers the factory for the "luckyslots" scene; it captures game and rig by reference, so both
 * must outlive it.
 */
#include "machine/luckyslots.hpp"
#include "screens/registry/screen_registry.hpp"

namespace fg {

void register_machine_screens(Game& game, MachineRig& rig)
{
    game.engine.scenes().register_scene("luckyslots", [&game, &rig] { return std::make_unique<LuckySlots>(game, rig); });
}

} // namespace fg
