#pragma once
#include "platform/core/Behaviour.h"

namespace ward {

// An ammunition box: the cartridges the gun takes when it is used.
class objAmmo : public hw::Behaviour {
public:
    int _AmmunitionAmount = 0;  // filled by the spawn-ammunition event
};

}  // namespace ward
