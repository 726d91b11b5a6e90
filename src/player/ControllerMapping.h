#pragma once
#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/input/KeyCode.h"

namespace ward {

// The gamepad mapping of the gamepad page: two named axes (each may be inverted) or four
// direction buttons, and two fire buttons. The settings hold it for the run and the gamepad
// locomotion gets its copy from the player.
struct ControllerMapping {
    std::string xAxis;
    std::string yAxis;
    bool xAxisInv = false;
    bool yAxisInv = false;
    hw::KeyCode btnFire1 = hw::KeyCode::None;
    hw::KeyCode btnFire2 = hw::KeyCode::None;
    hw::KeyCode btnUp = hw::KeyCode::None;
    hw::KeyCode btnDown = hw::KeyCode::None;
    hw::KeyCode btnLeft = hw::KeyCode::None;
    hw::KeyCode btnRight = hw::KeyCode::None;

    // The mapping's fields, by the names scenes and scripts use, on a component type that
    // carries the mapping.
    template <class T>
    static void Describe(hw::TypeBuilder<T>& t) {
        t.Field("xAxis", &ControllerMapping::xAxis);
        t.Field("yAxis", &ControllerMapping::yAxis);
        t.Field("xAxisInv", &ControllerMapping::xAxisInv);
        t.Field("yAxisInv", &ControllerMapping::yAxisInv);
        t.Field("btnFire1", &ControllerMapping::btnFire1);
        t.Field("btnFire2", &ControllerMapping::btnFire2);
        t.Field("btnUp", &ControllerMapping::btnUp);
        t.Field("btnDown", &ControllerMapping::btnDown);
        t.Field("btnLeft", &ControllerMapping::btnLeft);
        t.Field("btnRight", &ControllerMapping::btnRight);
    }
};

}  // namespace ward
