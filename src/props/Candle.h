#pragma once
#include "props/LightBehavior.h"

namespace ward {

// A candle's slow breathing: a 4 % dip over two seconds.
class Candle : public LightBehavior {
public:
    void Update() override;
    float UpdateLightSource() const;
};

}  // namespace ward
