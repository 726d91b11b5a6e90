#pragma once
#include "props/LightBehavior.h"

namespace ward {

// An open fire: a shallow flicker, deeper for `intenseTime` s after every `calmTime` s.
class Fire : public LightBehavior {
public:
    int calmTime = 5;     // seconds
    int intenseTime = 3;  // seconds

    void Start() override;
    void Update() override;
    float UpdateLightSource();

private:
    float changeFireOn = 0;
    float stopChangeFireOn = 0;
};

}  // namespace ward
