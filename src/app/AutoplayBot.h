#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "app/BotControls.h"
#include "app/BotProgress.h"
#include "app/BotRoute.h"
#include "app/GoalCheck.h"
#include "app/Walkthrough.h"
#include "platform/core/Ref.h"

namespace hw {

class GameObject;
class World;

// The autoplay bot (--autoplay): plays each scene by its walkthrough (the file beside the
// scene), goal after goal, with input only, in the input mode of the level. It walks over
// the navigation mesh, aims the view, and gives the mode's use command; it says each goal
// reached and ends the run when a walkthrough is done and no other scene follows, or with
// a failure naming the level, the goal and what stopped it.
class AutoplayBot {
public:
    using Say = std::function<void(const std::string&)>;

    // `mode` is the command line's --mode, for scenes that hold no player to ask; the run
    // ends as soon as `untilScene` (when given) is loaded.
    AutoplayBot(World& world, const std::string& mode, Say say, std::string untilScene = {});

    // Once a frame, before the frame's input snapshot.
    void Frame();
    bool done() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // The run stopped before the bot was done (a frame limit).
    void Stopped();

    static constexpr float kReach = 1.5f;  // m from the eye: inside the use ray's 1.85 m

private:
    bool SceneChanged() const;
    void EnterScene();
    bool LevelReady() const;
    void StartLevel();
    std::size_t NextPlayed(std::size_t from) const;
    void BeginGoal();
    void EndGoal();

    BotIntent Act(const WalkGoal& goal);
    BotIntent WalkTo(Vector3 point);
    BotIntent AimAt(Vector3 point) const;
    BotIntent UseOn();
    BotIntent Press();
    BotIntent PointAndPull();
    bool AnswerTouchMenu();
    void LookAwayNowAndThen(BotIntent& intent, double aimed, double cycle) const;
    BotIntent Idle() const;

    Vector3 PlayerPosition() const;
    Vector3 EyePosition() const;
    float HeadingTo(Vector3 point) const;
    std::string Where() const;
    std::string Clock() const;
    void Fail(const std::string& why);
    void Stop();
    void Finish();

    World& world_;
    BotControls controls_;
    BotProgress progress_;
    BotRoute route_;
    Say say_;
    int defaultMode_ = 0;
    std::string untilScene_;

    Walkthrough walk_;
    bool haveWalk_ = false;
    bool levelStarted_ = false;
    bool completed_ = false;  // every goal of the scene reached
    std::size_t goal_ = 0;
    int goalsReached_ = 0;

    std::string sceneName_;
    Ref<GameObject> sceneMark_;  // the scene's first root: gone once another scene is loaded
    bool sceneEntered_ = false;
    double sceneStart_ = 0;

    GoalContext context_;
    double planned_ = -1;
    double aimSince_ = -1;
    double panelSince_ = -1;
    double lastUse_ = -1;
    double lastSight_ = -10;  // the target last under the reticle
    float heading_ = 0;

    bool done_ = false;
    std::string failure_;
};

}  // namespace hw
