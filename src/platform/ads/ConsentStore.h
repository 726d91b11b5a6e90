#pragma once
#include <optional>

namespace hw {

// Where the ads SDK keeps the player's advertising consent between runs.
class ConsentStore {
public:
    virtual ~ConsentStore() = default;
    // The stored answer; nothing when none is stored or it cannot be read.
    virtual std::optional<bool> Load() = 0;
    // False when the answer could not be stored.
    virtual bool Save(bool consent) = 0;
};

}  // namespace hw
