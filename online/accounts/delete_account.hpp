// Deleting the player's account from the options: a confirmation alert, then the service
// removes the account and its Score; on success the device is logged out and the open
// options are built anew. A failure says so in an "Error" alert and changes nothing here.
#pragma once
#include "app/game.hpp"

namespace fg {

void confirm_account_deletion(Game& game);

} // namespace fg
