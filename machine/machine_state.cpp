/*
 * Gives each machine mode its name as text.
 */
#include "machine/machine_state.hpp"

namespace fg {

std::string_view machine_mode_name(MachineMode mode)
{
    switch (mode) {
    case MachineMode::spinning:
        return "spinning";
    case MachineMode::celebrating:
        return "celebrating";
    case MachineMode::wheel:
        return "wheel";
    // Shares the return below, which also catches a value outside the enum.
    case MachineMode::idle:
        break;
    }
    return "idle";
}

} // namespace fg
