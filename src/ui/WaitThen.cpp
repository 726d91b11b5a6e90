/*
 * Delays a callback inside a routine that owns its copy.
 */
#include "ui/WaitThen.h"

namespace ward {

hw::Routine WaitThen(double seconds, std::function<void()> then) {
    co_await hw::Wait(seconds);
    then();
    co_await hw::NextFrame();
}

}  // namespace ward
