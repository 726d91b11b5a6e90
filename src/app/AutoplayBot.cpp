#include "app/AutoplayBot.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/BotPointer.h"
#include "app/BotSight.h"
#include "interaction/Interactions.h"
#include "platform/core/ResolveContext.h"
#include "platform/core/World.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasSystem.h"
#include "platform/render/UIRect.h"
#include "ui/TouchMenu.h"

namespace hw {

namespace {
int ModeNumber(const std::string& mode) {
    static const char* const kModes[] = {"", "touch", "vr", "vr-touch", "vr-gamepad", "headset"};
    for (int i = 0; i < 6; ++i)
        if (mode == kModes[i]) return i;
    return 0;
}

constexpr double kReplanSeconds = 1.0;
constexpr double kAimSettle = 0.3;    // a person sees the hint before pressing
constexpr double kUseInterval = 1.5;  // a use that did nothing is tried again
constexpr double kShotInterval = 0.5;
constexpr double kGazeRetry = 4.0;  // a dwell that did nothing: look away and back
constexpr double kGazeShotRetry = 1.5;
constexpr double kGazeLookAway = 0.4;
constexpr float kArrived = 0.3f;  // m across the floor
constexpr double kSightHold = 0.5;
constexpr float kHoldAim = 1.8f;          // m from the eye: still inside the use ray's 1.85 m
constexpr double kPointerPatience = 1.0;  // a ray aimed that long and still off the button

}  // namespace

AutoplayBot::AutoplayBot(World& world, const std::string& mode, Say say, std::string untilScene)
    : world_(world),
      controls_(world),
      progress_(world, controls_),
      say_(std::move(say)),
      defaultMode_(ModeNumber(mode)),
      untilScene_(std::move(untilScene)) {}

void AutoplayBot::Frame() {
    if (done_) return;
    World::Scope scope(world_);
    if (!sceneEntered_ || SceneChanged()) {
        EnterScene();
        if (done_) return;
    }
    if (!levelStarted_) {
        if (!LevelReady()) return;
        StartLevel();
    }
    if (completed_) {
        Finish();
        return;
    }
    if (AnswerTouchMenu()) return;
    const WalkGoal& goal = walk_.goals[goal_];
    context_.player = PlayerPosition();
    if (GoalCheck::Holds(world_, goal, context_)) {
        EndGoal();
        return;
    }
    if (world_.time().unscaledTime() - context_.goalStart > goal.limit) {
        Fail(GoalCheck::Missing(world_, goal, context_));
        return;
    }
    BotIntent intent = Act(goal);
    if (done_) return;
    if (std::string stuck =
            progress_.Watch(intent, world_.time().unscaledTime(), PlayerPosition(), route_);
        !stuck.empty()) {
        Fail(stuck);
        return;
    }
    heading_ = intent.heading;
    controls_.Drive(intent);
}

void AutoplayBot::Stopped() {
    if (done_) return;
    const std::string where =
        haveWalk_ && goal_ < walk_.goals.size()
            ? "goal " + std::to_string(goal_ + 1) + " (" + walk_.goals[goal_].Describe() + ")"
            : "its walkthrough";
    failure_ = "autoplay: " + sceneName_ + ": " + where + ": the run ended first";
    done_ = true;
}

bool AutoplayBot::SceneChanged() const {
    const Scene& scene = world_.activeScene();
    GameObject* first = scene.roots().empty() ? nullptr : scene.roots().front();
    return scene.name() != sceneName_ || sceneMark_.get() != first;
}

// A new scene: the goal that waited for it is reached, and its own walkthrough begins.
void AutoplayBot::EnterScene() {
    const Scene& scene = world_.activeScene();
    const GoalEnd::Kind waited =
        haveWalk_ && !completed_ ? walk_.goals[goal_].end.kind : GoalEnd::Kind::Seconds;
    if (sceneEntered_ && haveWalk_ && !completed_ &&
        (waited == GoalEnd::Kind::NextScene ||
         (waited == GoalEnd::Kind::Scene &&
          GoalCheck::Holds(world_, walk_.goals[goal_], context_)))) {
        say_("autoplay: " + sceneName_ + ": goal " + std::to_string(goal_ + 1) + " (" +
             walk_.goals[goal_].Describe() + ") reached at " + Clock());
        ++goalsReached_;
        completed_ = NextPlayed(goal_ + 1) >= walk_.goals.size();
    }
    const bool previousCompleted = !sceneEntered_ || completed_;
    const std::string previous = sceneName_;
    const std::string previousGoal =
        haveWalk_ && !completed_ ? walk_.goals[goal_].Describe() : std::string();
    const int previousNumber = static_cast<int>(goal_) + 1;

    sceneEntered_ = true;
    sceneName_ = scene.name();
    sceneMark_ = scene.roots().empty() ? nullptr : scene.roots().front();
    sceneStart_ = world_.time().unscaledTime();
    context_.logFrom = world_.log().lines().size();
    controls_.Release();
    route_.Clear();
    levelStarted_ = false;
    completed_ = false;
    goal_ = 0;
    if (!previous.empty() && sceneName_ == untilScene_) {
        Finish();
        return;
    }

    const std::string path = Walkthrough::PathFor(scene.path());
    std::error_code ec;
    haveWalk_ = std::filesystem::exists(path, ec);
    if (!haveWalk_) {
        if (!previousCompleted) {
            failure_ = "autoplay: " + previous + ": goal " + std::to_string(previousNumber) + " (" +
                       previousGoal + "): the scene changed to " + sceneName_ +
                       ", which has no walkthrough";
            Stop();
            return;
        }
        if (previous.empty()) {
            failure_ = "autoplay: " + sceneName_ + ": no walkthrough beside the scene (" +
                       std::filesystem::path(path).filename().string() + ")";
            Stop();
            return;
        }
        Finish();
        return;
    }
    if (std::string err = Walkthrough::Load(path, walk_); !err.empty()) {
        failure_ = "autoplay: " + err;
        Stop();
    }
}

// Once the level's first stage has begun (its controls are set up by then), at once where
// there is no level manager, and after a second whatever happens.
bool AutoplayBot::LevelReady() const {
    const double now = world_.time().unscaledTime();
    if (now - sceneStart_ > 1.0) return true;
    if (!world_.Find("Management")) return now > sceneStart_;
    const auto& lines = world_.log().lines();
    for (std::size_t i = context_.logFrom; i < lines.size(); ++i)
        if (lines[i].level == LogLevel::Info && lines[i].text.starts_with("Go To Stage "))
            return true;
    return false;
}

void AutoplayBot::StartLevel() {
    levelStarted_ = true;
    auto* interactions = world_.FindObjectOfType<ward::Interactions>();
    controls_.SetMode(interactions ? interactions->InputMode : defaultMode_);
    // A level continued from a savegame is past the goals that led to its stage.
    const int stage = GoalCheck::CurrentStage(world_);
    std::size_t first = 0;
    for (std::size_t i = 0; i < walk_.goals.size(); ++i) {
        const GoalEnd& end = walk_.goals[i].end;
        if (end.kind == GoalEnd::Kind::Stage && stage > 0 && end.number <= stage) first = i + 1;
    }
    say_("autoplay: " + sceneName_ + ": " + std::to_string(walk_.goals.size()) + " goals, mode " +
         std::to_string(controls_.mode()) +
         (first > 0
              ? ", from stage " + std::to_string(stage) + " on goal " + std::to_string(first + 1)
              : ""));
    goal_ = NextPlayed(first);
    completed_ = goal_ >= walk_.goals.size();
    if (!completed_) BeginGoal();
}

// The first goal from `from` on that the level's input mode plays.
std::size_t AutoplayBot::NextPlayed(std::size_t from) const {
    while (from < walk_.goals.size() && !walk_.goals[from].PlayedIn(controls_.mode())) ++from;
    return from;
}

void AutoplayBot::BeginGoal() {
    const WalkGoal& goal = walk_.goals[goal_];
    const double now = world_.time().unscaledTime();
    context_.goalStart = now;
    context_.target = nullptr;
    route_.Clear();
    planned_ = -1;
    progress_.Reset(now, PlayerPosition());
    aimSince_ = -1;
    lastUse_ = -1;
    lastSight_ = -10;
    if (goal.target.empty() || goal.kind == WalkGoal::Kind::Key) return;
    ResolveContext ctx{&world_, nullptr, nullptr, &world_.activeScene()};
    std::string error;
    GameObject* target = ResolvePath(ctx, goal.target, error);
    if (!target) {
        Fail(goal.target + " is not in the scene (" + error + ")");
        return;
    }
    context_.target = target;
}

void AutoplayBot::EndGoal() {
    say_("autoplay: " + sceneName_ + ": goal " + std::to_string(goal_ + 1) + " (" +
         walk_.goals[goal_].Describe() + ") reached at " + Clock());
    ++goalsReached_;
    controls_.Drive(Idle());
    goal_ = NextPlayed(goal_ + 1);
    if (goal_ >= walk_.goals.size()) {
        completed_ = true;
        return;
    }
    BeginGoal();
}

BotIntent AutoplayBot::Act(const WalkGoal& goal) {
    using K = WalkGoal::Kind;
    const double now = world_.time().unscaledTime();
    switch (goal.kind) {
        case K::Walk: {
            const Vector3 point = goal.point        ? *goal.point
                                  : context_.target ? context_.target->transform().position()
                                                    : PlayerPosition();
            // There, and the goal ends otherwise (a stage): stand and wait for it.
            if (GoalCheck::Flat(PlayerPosition(), point) < kArrived) return Idle();
            return WalkTo(point);
        }
        case K::Look:
            return context_.target ? AimAt(BotSight::AimPoint(*context_.target)) : Idle();
        case K::Use:
        case K::Take:
            return UseOn();
        case K::Press:
            return Press();
        case K::Key: {
            BotIntent intent = Idle();
            if (lastUse_ < 0 || now - lastUse_ >= kUseInterval) {
                intent.key = static_cast<int>(*KeyCodes::FromName(goal.target));
                lastUse_ = now;
            }
            return intent;
        }
        case K::Shoot: {
            if (!context_.target) return Idle();
            if (aimSince_ < 0) aimSince_ = now;
            BotIntent intent = AimAt(BotSight::AimPoint(*context_.target));
            if (controls_.mode() == 2) {
                LookAwayNowAndThen(intent, now - aimSince_, kGazeShotRetry);
            } else if (now - lastUse_ >= kShotInterval) {
                intent.use = true;
                lastUse_ = now;
            }
            return intent;
        }
        case K::Wait:
            return Idle();
    }
    return Idle();
}

BotIntent AutoplayBot::WalkTo(Vector3 point) {
    const double now = world_.time().unscaledTime();
    const Vector3 at = PlayerPosition();
    if (!route_.planned() || now - planned_ >= kReplanSeconds ||
        GoalCheck::Flat(route_.goal(), point) > 0.01f) {
        route_.Plan(at, point);
        planned_ = now;
    }
    BotIntent intent;
    intent.heading = HeadingTo(route_.Next(at));
    intent.walk = true;
    progress_.GlanceAside(intent, now, context_.target.get());
    return intent;
}

BotIntent AutoplayBot::AimAt(Vector3 point) const {
    const Vector3 eye = EyePosition();
    BotIntent intent;
    intent.heading = HeadingTo(point);
    intent.pitch = -std::atan2(point.y - eye.y, GoalCheck::Flat(point, eye)) * Mathf::Rad2Deg;
    return intent;
}

// Walks within reach, then aims and gives the use command, again while nothing happens.
BotIntent AutoplayBot::UseOn() {
    if (!context_.target) return Idle();
    const double now = world_.time().unscaledTime();
    const Vector3 aim = BotSight::AimPoint(*context_.target);
    const Vector3 stand = BotSight::StandingPoint(aim);
    // Once aiming, it stays while the thing was under the reticle a moment ago or is within
    // the use ray: the stop of a gaze walk takes the reticle off it for a frame.
    const float distance = Vector3::Distance(EyePosition(), aim);
    if (BotSight::Sees(world_, *context_.target)) lastSight_ = now;
    const bool closeEnough = distance <= kReach || now - lastSight_ < kSightHold ||
                             (aimSince_ >= 0 && distance <= kHoldAim);
    const bool asCloseAsItGets =
        route_.planned() && route_.onLastLeg() && GoalCheck::Flat(PlayerPosition(), stand) < 0.3f;
    if (!closeEnough && !asCloseAsItGets) {
        aimSince_ = -1;
        return WalkTo(stand);
    }
    // Where the mesh ends short of the use ray's reach, the last step goes straight at it.
    if (!closeEnough && distance > kHoldAim) {
        aimSince_ = -1;
        BotIntent intent;
        intent.heading = HeadingTo(aim);
        intent.walk = true;
        return intent;
    }
    if (aimSince_ < 0) aimSince_ = now;
    BotIntent intent = AimAt(aim);
    const double aimed = now - aimSince_;
    if (controls_.mode() == 2) {
        LookAwayNowAndThen(intent, aimed, kGazeRetry);
        return intent;
    }
    if (aimed >= kAimSettle && (lastUse_ < 0 || now - lastUse_ >= kUseInterval)) {
        intent.use = true;
        lastUse_ = now;
    }
    return intent;
}

// The touch menu's panels stand where the VR modes load a scene: death offers Retry, which
// the bot taps; the game-end panel is the end of the story.
bool AutoplayBot::AnswerTouchMenu() {
    auto* menu = world_.FindObjectOfType<ward::TouchMenu>();
    if (!menu) return false;
    const double now = world_.time().unscaledTime();
    if (menu->_GameEndMenu && menu->_GameEndMenu->activeInHierarchy()) {
        say_("autoplay: " + sceneName_ + ": the game-end panel at " + Clock());
        Finish();
        return true;
    }
    if (!menu->_DeathMenu || !menu->_DeathMenu->activeInHierarchy()) {
        panelSince_ = -1;
        return false;
    }
    Transform* retry = menu->_DeathMenu->transform().Find("Retry");
    if (panelSince_ < 0) {
        panelSince_ = now;
        lastUse_ = -1;
        say_("autoplay: " + sceneName_ + ": the death panel at " + Clock() + ", Retry");
    }
    BotIntent intent = Idle();
    if (retry && now - panelSince_ >= kAimSettle &&
        (lastUse_ < 0 || now - lastUse_ >= kUseInterval)) {
        intent.tap = CanvasSystem::RectOf(retry->gameObject()).center();
        lastUse_ = now;
    }
    controls_.Drive(intent);
    context_.goalStart = now;  // the goal's time starts again after the retry
    return true;
}

// Gaze: the dwell uses; one that did nothing (a dwell starts only when the gaze comes onto a
// thing) is started again by looking away and back.
void AutoplayBot::LookAwayNowAndThen(BotIntent& intent, double aimed, double cycle) const {
    if (std::fmod(aimed, cycle) > cycle - kGazeLookAway) {
        intent.pitch = 0;
        intent.heading += 90;
    }
}

// A button of a screen canvas is clicked where it is, one in the world is pointed at; anything
// else in the level is used.
BotIntent AutoplayBot::Press() {
    if (!context_.target) return Idle();
    if (BotPointer::IsWorldButton(*context_.target)) return PointAndPull();
    if (!context_.target->GetComponent<UIRect>()) return UseOn();
    const double now = world_.time().unscaledTime();
    BotIntent intent = Idle();
    if (now - context_.goalStart >= kAimSettle &&
        (lastUse_ < 0 || now - lastUse_ >= kUseInterval)) {
        intent.tap = CanvasSystem::RectOf(*context_.target).center();
        lastUse_ = now;
    }
    return intent;
}

// The head turns onto the button and the controller points along the view; once the button
// lights up the trigger goes (elsewhere than on the headset, a click where it is).
BotIntent AutoplayBot::PointAndPull() {
    const double now = world_.time().unscaledTime();
    GameObject& button = BotPointer::InItsPlace(*context_.target);
    BotIntent intent = AimAt(BotSight::AimPoint(button));
    intent.pointer = BotControls::ScreenCentre();
    if (std::string blocked = BotPointer::Blocked(world_, button); !blocked.empty()) {
        aimSince_ = -1;
        if (now - context_.goalStart >= kPointerPatience)
            Fail("the headset pointer does not reach it: " + blocked);
        return intent;
    }
    if (aimSince_ < 0) aimSince_ = now;
    if (now - aimSince_ >= kAimSettle && (lastUse_ < 0 || now - lastUse_ >= kUseInterval)) {
        if (controls_.mode() == 5)
            intent.use = true;
        else
            intent.tap = BotControls::ScreenCentre();
        lastUse_ = now;
    }
    return intent;
}

BotIntent AutoplayBot::Idle() const {
    BotIntent intent;
    intent.heading = heading_;
    return intent;
}

Vector3 AutoplayBot::PlayerPosition() const {
    GameObject* player = world_.FindWithTag("Playr");
    return player ? player->transform().position() : Vector3{};
}

Vector3 AutoplayBot::EyePosition() const {
    Camera* camera = Camera::main();
    return camera ? camera->transform().position() : PlayerPosition();
}

// Relative to the head, which the look turns the view against.
float AutoplayBot::HeadingTo(Vector3 point) const {
    const Vector3 from = EyePosition();
    const float yaw = std::atan2(point.x - from.x, point.z - from.z) * Mathf::Rad2Deg;
    Camera* camera = Camera::main();
    const Transform* head = camera ? camera->transform().parent() : nullptr;
    return Mathf::DeltaAngle(head ? head->eulerAngles().y : 0.0f, yaw);
}

std::string AutoplayBot::Clock() const {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(1);
    s << world_.time().unscaledTime() << " s";
    return s.str();
}

void AutoplayBot::Fail(const std::string& why) {
    if (done_) return;
    failure_ = "autoplay: " + sceneName_ + ": goal " + std::to_string(goal_ + 1) + " (" +
               walk_.goals[goal_].Describe() + "): " + why;
    Stop();
}

void AutoplayBot::Stop() {
    done_ = true;
    controls_.Release();
    world_.Quit();
}

void AutoplayBot::Finish() {
    Stop();
    say_("autoplay: done in " + sceneName_ + ": " + std::to_string(goalsReached_) +
         " goals reached in " + Clock());
}

}  // namespace hw
