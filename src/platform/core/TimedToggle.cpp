/*
 * Start launches one endless routine that waits, flips the target, counts and then fires the
 * event.
 */
#include "platform/core/TimedToggle.h"

#include "platform/core/TypeRegistry.h"

namespace hw {

HW_REGISTER_COMPONENT(TimedToggle) {
    t.Field("target", &TimedToggle::target);
    t.Field("interval", &TimedToggle::interval);
    t.Field("count", &TimedToggle::count);
    t.Field("onToggle", &TimedToggle::onToggle);
}

void TimedToggle::Start() {
    StartRoutine(Toggle());
}

Routine TimedToggle::Toggle() {
    while (true) {
        // Read again on each pass, so a changed interval applies from the next wait.
        co_await Wait(interval);
        if (target) target->SetActive(!target->activeSelf());
        ++count;
        onToggle.Invoke();
    }
}

}  // namespace hw
