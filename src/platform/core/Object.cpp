/*
 * Numbers objects from 1 upward and marks their shared life token dead on destruction.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace hw {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), id_(nextId++) {}

Object::~Object() {
    life_->alive = false;
}

}  // namespace hw
