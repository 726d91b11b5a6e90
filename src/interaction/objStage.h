#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ward {

class Management;

// Moves the story when used: to `nextStage`, or on by one when it is 0 or less.
class objStage : public hw::Behaviour {
public:
    int nextStage = 0;
    hw::Ref<Management> myMan;

    void Start() override;
    void Action();
};

}  // namespace ward
