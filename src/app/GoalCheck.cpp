/*
 * Decides whether a walkthrough goal has reached its ending and words what is missing when it has
 * not. Holds and Missing switch over the same kinds of ending and share the helpers here, so a
 * report looks at the same things as the test; a new kind needs a case in both. Nothing is
 * remembered between calls: each answer comes from the World as it is now and from the context
 * passed in.
 */
#include "app/GoalCheck.h"

#include <cmath>
#include <sstream>

#include "app/FieldProbe.h"
#include "enemies/Enemy.h"
#include "interaction/Interactions.h"
#include "platform/core/World.h"
#include "progression/Management.h"

namespace hw {

namespace {
// The whole line must be equal, not just contain the text. Diagnostic lines are skipped, so the
// engine's own messages cannot fulfil a goal.
bool LoggedSince(World& world, const std::string& text, std::size_t from) {
    const auto& lines = world.log().lines();
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].level != LogLevel::Diag && lines[i].text == text) return true;
    return false;
}

// In the inventory, carried, or taken away (an ammunition box is used up).
bool Taken(World& world, const Ref<GameObject>& target) {
    // A target that is null or switched off counts as taken, which covers objects that vanish when
    // used.
    if (!target || !target->activeInHierarchy()) return true;
    const Transform& t = target->transform();
    if (GameObject* tray = world.FindWithTag("ItemTray"); tray && t.IsChildOf(tray->transform()))
        return true;
    auto* interactions = world.FindObjectOfType<ward::Interactions>();
    return interactions &&
           ((interactions->carriedObject && t.IsChildOf(*interactions->carriedObject)) ||
            (interactions->_PickupObject && t.IsChildOf(*interactions->_PickupObject)));
}

bool Dead(const Ref<GameObject>& target) {
    if (!target || !target->activeInHierarchy()) return true;
    // The target may be the object above the enemy or a part below it, so both directions are
    // searched. Without an Enemy in either, it counts as dead only once it is gone or inactive.
    auto* enemy = target->GetComponentInChildren<ward::Enemy>();
    if (!enemy) enemy = target->GetComponentInParent<ward::Enemy>();
    return enemy && !enemy->alive;
}

// Returns the value found or, failing that, the error text, so Missing can print either one. On an
// error `holds` stays false: a field that cannot be read is a goal not reached yet.
std::string FieldNow(World& world, const GoalEnd& end, bool& holds) {
    holds = false;
    FieldProbe probe;
    if (std::string err = FieldProbe::Find(world, end.text, end.member, probe); !err.empty())
        return err;
    Json found;
    if (std::string err = probe.Read(found); !err.empty()) return err;
    holds = JsonNear(end.value, found, 1e-4);
    return found.dump();
}

// A point written in the goal goes before the target's position. With neither, the player's own
// position is used, which makes the distance 0.
Vector3 WalkPoint(const WalkGoal& goal, const GoalContext& context) {
    if (goal.point) return *goal.point;
    return context.target ? context.target->transform().position() : context.player;
}

// A stream writes 30 as "30", where std::to_string would give "30.000000".
std::string Seconds(float s) {
    std::ostringstream out;
    out << s;
    return out.str();
}
}  // namespace

float GoalCheck::Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

int GoalCheck::CurrentStage(World& world) {
    GameObject* go = world.Find("Management");
    auto* management = go ? go->GetComponent<ward::Management>() : nullptr;
    return management ? management->Stage : -1;
}

// The log is searched too because a stage can be passed between two checks: if the level went
// through 3 and is now at 4, the line for 3 still proves it was reached.
bool GoalCheck::StageReached(World& world, int stage, std::size_t logFrom) {
    return CurrentStage(world) == stage ||
           LoggedSince(world, "Go To Stage " + std::to_string(stage), logFrom);
}

bool GoalCheck::Holds(World& world, const WalkGoal& goal, const GoalContext& context) {
    const GoalEnd& end = goal.end;
    switch (end.kind) {
        case GoalEnd::Kind::Near: {
            const Vector3 to = WalkPoint(goal, context);
            // Distance is measured across the floor, with height judged apart. With end.number 6,
            // a point 3 m off in x and 4 m in z is 5 m away and holds, unless it lies 2 m or more
            // above or below, as on another storey.
            return Flat(context.player, to) <= end.number && std::fabs(context.player.y - to.y) < 2;
        }
        case GoalEnd::Kind::Stage:
            return StageReached(world, static_cast<int>(end.number), context.logFrom);
        case GoalEnd::Kind::Log:
            return LoggedSince(world, end.text, context.logFrom);
        case GoalEnd::Kind::Field: {
            bool holds = false;
            FieldNow(world, end, holds);
            return holds;
        }
        case GoalEnd::Kind::Taken:
            return Taken(world, context.target);
        case GoalEnd::Kind::Dead:
            return Dead(context.target);
        case GoalEnd::Kind::Scene:
            return world.activeScene().name() == end.text;
        case GoalEnd::Kind::NextScene:
            return false;  // only a scene change ends it
        case GoalEnd::Kind::Seconds:
            // goalStart must come from the same unscaled clock, so that slowing or stopping game
            // time does not stretch the wait.
            return world.time().unscaledTime() - context.goalStart >= end.number;
    }
    return false;
}

std::string GoalCheck::Missing(World& world, const WalkGoal& goal, const GoalContext& context) {
    const GoalEnd& end = goal.end;
    const std::string within = " within " + Seconds(goal.limit) + " s";
    switch (end.kind) {
        case GoalEnd::Kind::Near: {
            std::ostringstream s;
            s << "not within " << end.number << " m" << within << " (still "
              << Flat(context.player, WalkPoint(goal, context)) << " m away)";
            return s.str();
        }
        case GoalEnd::Kind::Stage:
            return "stage " + std::to_string(static_cast<int>(end.number)) + " not reached" +
                   within + " (the stage is " + std::to_string(CurrentStage(world)) + ")";
        case GoalEnd::Kind::Log:
            return "no log line \"" + end.text + "\"" + within;
        case GoalEnd::Kind::Field: {
            bool holds = false;
            // The field is read again for the report, so the value shown is the one at the time of
            // the message.
            const std::string found = FieldNow(world, end, holds);
            return end.text + " " + end.member + " is not " + end.value.dump() + within +
                   " (found " + found + ")";
        }
        case GoalEnd::Kind::Taken:
            return goal.target + " not taken" + within;
        case GoalEnd::Kind::Dead:
            return goal.target + " not dead" + within;
        case GoalEnd::Kind::Scene:
            return "scene " + end.text + " not reached" + within + " (the scene is " +
                   world.activeScene().name() + ")";
        case GoalEnd::Kind::NextScene:
            return "no other scene loaded" + within;
        case GoalEnd::Kind::Seconds:
            return "did not end" + within;
    }
    return "not reached";
}

}  // namespace hw
