/*
 * Runs a zombie as a set of coroutines that share one animator, one agent and a few flags.
 * EnemyRoutine measures the distance to the player every frame and keeps idling, following or
 * attacking going; these state routines loop until StopState ends them. Move plans the path for
 * both the chase and the walk home, while the speed comes from the animation through
 * OnAnimatorMove. A hit stops the main routine, plays a reaction and starts it again, or hands
 * over to Death. Awake has to find the player and the animator before any of this starts.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyGround.h"
#include "interaction/objDoor.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"

namespace ward {

namespace {
constexpr const char* kAttacks[] = {"attack1", "attack2", "attack3"};
constexpr const char* kHits[] = {"hit1", "hit2", "hit3"};
constexpr const char* kDeaths[] = {"death1", "death2", "death3"};
// Seconds of idling before a provoked zombie calms down and walks home.
constexpr double kGiveUpTime = 15;
// Metres from home, tested on x and z separately, that count as being back.
constexpr float kHomeReach = 0.3f;
constexpr float kPathEndReach = 1;
constexpr float kHaltTolerance = 0.05f;
constexpr float kDoorRayHeight = 1;
constexpr float kDoorRayLength = 1.7f;
constexpr float kDoorCloseDistance = 2;
constexpr float kSinkDepth = 2;

void PlayIfSilent(hw::AudioSource* source) {
    if (source && !source->isPlaying()) source->Play();
}

void StopIfPlaying(hw::AudioSource* source) {
    if (source && source->isPlaying()) source->Stop();
}

void PlayOnce(hw::AudioSource* source, const std::shared_ptr<hw::AudioClip>& clip) {
    if (source) source->PlayOneShot(clip);
}
}  // namespace

void Enemy::Awake() {
    // The tag is spelled the same way in SeesPlayer, and the two must stay alike; the physics
    // layer there is a different name.
    _Player = hw::GameObject::FindWithTag("Playr");
    myAnim = GetComponent<hw::Animator>();
    if (_Player) myPlayer = _Player->GetComponent<Player>();
    myOrigPos = transform().position();
    origFollowDistance = followDistance;
    _InitAttackDistance = attackDistance;
    FindAudioSources();
    agent = GetComponent<hw::NavAgent>();
    if (agent) {
        agent->stoppingDistance = attackDistance;
        agent->autoBraking = false;
    }
    wait = true;
    if (myAnim) myAnim->applyRootMotion = true;
    // The state routines rely on all three, so the zombie is removed and the return keeps the main
    // routine from starting.
    if (!_Player || !myAnim || !myPlayer) {
        hw::Log::Info("Anim, Player or Avatar Failing! Destroy Enemy.");
        world().Destroy(*this);
        return;
    }
    enemyRoutine = StartRoutine(EnemyRoutine());
}

// The sources are told apart by the names of their objects; the last one of a name wins.
void Enemy::FindAudioSources() {
    for (hw::AudioSource* source : GetComponentsInChildren<hw::AudioSource>(true)) {
        const std::string& name = source->gameObject().name();
        if (name == "FXAudio") audSource = source;
        if (name == "IdleAudio") idleSource = source;
        if (name == "WalkAudio") walkSource = source;
    }
    // Only the two looping sounds get a clip of their own; audSource is handed its clip with each
    // one-shot.
    if (walkSource) walkSource->clip = walkSnd;
    if (idleSource) idleSource->clip = idleSnd;
}

bool Enemy::OnAnimatorMove() {
    if (!alive || !myAnim) return true;
    const float dt = hw::Time::deltaTime();
    // Root motion is a distance per frame and the agent wants metres per second: 0.03 m in a 0.02
    // s frame gives 1.5 m/s. A frame of zero length is left out, as it would divide by zero.
    if (agent && dt > 0) agent->SetVelocity(myAnim->deltaPosition() / dt);
    return true;
}

void Enemy::GetHit(int strength) {
    _gotShot = true;
    // A second hit during the stagger cancels the first one's recovery, so only the latest
    // reaction restarts the main routine.
    StopRoutine(getHitRoutine);
    getHitRoutine = StartRoutine(GetHitRoutine(strength));
}

void Enemy::AttackPlayer() {
    // A zombie reacting to a hit is woken by GetHitRoutine, and restarting the main routine here
    // would cut into that reaction.
    if (_gotShot || !wait) return;
    wait = false;
    RaiseFollowDistance();
    RestartMainRoutine();
}

void Enemy::LoadDead() {
    alive = false;
    StopAllRoutines();
    // StopAllRoutines bypasses StopState, so the running flags have to be cleared by hand.
    isAttackRoutine = isFollowRoutine = isIdleRoutine = isLookAtRoutine = false;
    if (walkSource) walkSource->Stop();
    if (idleSource) idleSource->Stop();
    if (agent) world().Destroy(*agent);
    if (auto* collider = GetComponent<hw::Collider>()) world().Destroy(*collider);
    if (myAnim) myAnim->Play("dead");
}

void Enemy::RestartMainRoutine() {
    StopRoutine(enemyRoutine);
    enemyRoutine = StartRoutine(EnemyRoutine());
}

// Only ever raises the range: 9 becomes 30 with the defaults, but a level's 40 stays 40.
// IdleRoutine later compares the two fields to tell whether the zombie was provoked.
void Enemy::RaiseFollowDistance() {
    if (followDistance < followAngryDistance) followDistance = followAngryDistance;
}

// The flag and the routine go together: the routine sets its flag when it begins, and a flag left
// true would keep EnemyRoutine from ever starting that state again.
void Enemy::StopState(hw::RoutineHandle& handle, bool& running) {
    if (handle.empty()) return;
    running = false;
    StopRoutine(handle);
}

void Enemy::EnsureIdle() {
    StopState(attackRoutine, isAttackRoutine);
    StopState(followRoutine, isFollowRoutine);
    if (!isIdleRoutine) idleRoutine = StartRoutine(IdleRoutine());
}

void Enemy::CrossFade(const char* state, float seconds) {
    if (!myAnim) return;
    myAnim->CrossFade(state, seconds);
    NewSpeed();
}

// Since root motion drives the agent, this changes the pace as well as the look: a clip that walks
// 1 m/s moves the zombie at 0.8 to 1.2 m/s.
void Enemy::NewSpeed() {
    if (myAnim) myAnim->speed = hw::Random::Range(0.8f, 1.2f);
}

float Enemy::DistanceTo(hw::Vector3 point) const {
    return hw::Vector3::Distance(transform().position(), point);
}

// Within 1 m of the last destination across the floor, or where the agent halts short of it:
// while following, the destination is the player's position, above the zombie's feet and an
// attack range away from where the agent stops, and the zombie would walk on the spot there.
bool Enemy::AtLastPathEnd() const {
    const hw::Vector3 at = transform().position();
    // With a stopping distance of 2 the reach becomes 2.05 m, just past where the agent halts;
    // without an agent the 1 m minimum applies.
    const float halt = agent ? agent->stoppingDistance + kHaltTolerance : 0;
    const float reach = std::max(kPathEndReach, halt);
    return std::hypot(at.x - _LastPosition.x, at.z - _LastPosition.z) <= reach;
}

bool Enemy::SeesPlayer() const {
    const hw::Vector3 from = transform().position();
    const hw::Vector3 toward = _Player->transform().position() - from;
    hw::RaycastHit hit;
    // Both layers are needed: Default lets walls stop the ray, Player lets it find its goal. The
    // first thing hit decides, and followDistance is also the limit of sight.
    const uint32_t layers = hw::LayerMask::GetMask({"Player", "Default"});
    if (!hw::Physics::Raycast(from, toward, hit, static_cast<float>(followDistance), layers))
        return false;
    return hit.gameObject() && hit.gameObject()->CompareTag("Playr");
}

// At creation the colliders of objects later in the scene are not in the physics world yet,
// so a wall loaded after the zombie would not hide the player: the first look waits for the
// start, which comes before the first frame's routines.
void Enemy::Start() {
    sightReady_ = true;
    if (alive && wait) LookForPlayer();
}

// EnemyRoutine is started in Awake and may call this before Start has run, which is why
// sightReady_ is tested here.
void Enemy::LookForPlayer() {
    if (sightReady_ && _Player && SeesPlayer()) {
        wait = false;
        hw::Log::Info("Player in Enemy Sight");
    }
}

// Nothing in this class sets wait again after Awake, so once the player is noticed distance alone
// picks the state and walls no longer matter.
hw::Routine Enemy::EnemyRoutine() {
    while (alive) {
        if (wait) {
            EnsureIdle();
            LookForPlayer();
        } else if (_Player) {
            // Across the ground plan: the agent halts at the attack range measured there, and
            // the player's position stands higher than the enemy's feet.
            hw::Vector3 player = _Player->transform().position();
            player.y = transform().position().y;
            const float d = DistanceTo(player);
            // With the defaults a player 5 m away is followed, one at 2 m is attacked and one at
            // 12 m is left alone, unless anger has raised followDistance to 30.
            if (d > attackDistance && d <= static_cast<float>(followDistance)) {
                StopState(attackRoutine, isAttackRoutine);
                StopState(idleRoutine, isIdleRoutine);
                if (!isFollowRoutine) followRoutine = StartRoutine(FollowPlayerRoutine());
            } else if (d <= attackDistance) {
                StopState(idleRoutine, isIdleRoutine);
                StopState(followRoutine, isFollowRoutine);
                if (!isAttackRoutine) attackRoutine = StartRoutine(AttackPlayerRoutine());
            } else {
                EnsureIdle();
            }
        }
        co_await hw::NextFrame();
    }
}

hw::Routine Enemy::IdleRoutine() {
    isIdleRoutine = true;
    // Undoes the extra metre that AttackPlayerRoutine adds to the reach.
    attackDistance = _InitAttackDistance;
    StopIfPlaying(walkSource.get());
    PlayIfSilent(idleSource.get());
    StopState(lookAtRoutine, isLookAtRoutine);
    CrossFade("idle", 0.3f);
    for (;;) {
        co_await hw::Wait(kGiveUpTime);
        // Equal distances mark a zombie that was provoked. The range is reset before the walk
        // home, so that with 9 and 30 a player 12 m away no longer interrupts it, while one at 8 m
        // still does.
        if (followDistance == followAngryDistance) {
            followDistance = origFollowDistance;
            CrossFade("walk", 0.2f);
            // The agent would halt an attack range short of home and walk on the spot.
            const float stopping = agent ? agent->stoppingDistance : 0;
            if (agent) agent->stoppingDistance = 0;
            for (;;) {
                const hw::Vector3 at = transform().position();
                if (std::abs(at.x - myOrigPos.x) <= kHomeReach &&
                    std::abs(at.z - myOrigPos.z) <= kHomeReach)
                    break;
                Move(myOrigPos);
                co_await hw::NextFrame();
            }
            if (agent) agent->stoppingDistance = stopping;
            CrossFade("idle", 0.4f);
        }
        co_await hw::NextFrame();
    }
}

hw::Routine Enemy::FollowPlayerRoutine() {
    isFollowRoutine = true;
    attackDistance = _InitAttackDistance;
    StopIfPlaying(idleSource.get());
    PlayIfSilent(walkSource.get());
    RaiseFollowDistance();
    if (_LastPath && _LastPath->status != hw::NavPathStatus::Complete)
        CrossFade(AtLastPathEnd() ? "idle" : "walk", 0.2f);
    else
        CrossFade("walk", 0.2f);
    for (;;) {
        if (myPlayer) Move(myPlayer->transform().position());
        co_await hw::NextFrame();
    }
}

void Enemy::Move(hw::Vector3 movePos) {
    auto path = std::make_unique<hw::NavPath>();
    if (agent) agent->CalculatePath(movePos, *path);
    const hw::NavPath* taken = nullptr;
    // With no complete path to the goal the zombie keeps to the last complete one and stands idle
    // once it reaches its end. The move flag makes the stop and the cross-fade happen on the
    // change only, not every frame.
    if (path->status != hw::NavPathStatus::Complete) {
        taken = _LastPath.get();
        if (AtLastPathEnd() && move) {
            move = false;
            if (agent) agent->SetIsStopped(true);
            CrossFade("idle", 0.2f);
        }
    } else {
        // Ownership moves to _LastPath, so the path outlives this call and can serve again when a
        // later one is incomplete.
        _LastPath = std::move(path);
        taken = _LastPath.get();
        _LastPosition = movePos;
        if (!move) {
            move = true;
            if (agent) agent->SetIsStopped(false);
            CrossFade("walk", 0.2f);
        }
    }
    // Before the first complete path there is nothing to take, and the agent is left as it is.
    if (taken && agent) agent->SetPath(*taken);
    OpenDoorAhead();
}

// A closed door in the way is opened and watched until the zombie is past it. One held
// open door at a time.
void Enemy::OpenDoorAhead() {
    const hw::Vector3 from = transform().position() + hw::Vector3(0, kDoorRayHeight, 0);
    hw::RaycastHit hit;
    if (!hw::Physics::Raycast(from, transform().forward(), hit, kDoorRayLength)) return;
    hw::GameObject* hitObject = hit.gameObject();
    if (!hitObject || !hitObject->CompareTag("Interactable")) return;
    objDoor* door = hitObject->GetComponent<objDoor>();
    if (!_LastDoor && door) _LastDoor = door;
    if (_LastDoor && _LastDoor->doorStatus == 0 && door) {
        door->OpenDoorManual();
        // Only one watcher may run, since all of them would share _LastDoor.
        StopRoutine(_CloseDoorRoutine);
        _CloseDoorRoutine = StartRoutine(CloseDoor());
    }
}

// The door ray reaches 1.7 m to any point of the leaf, so a door may be opened from farther
// than 2 m from its hinge: it is shut only once the zombie has come within 2 m and left again,
// else it would slam in the zombie's face and be opened again, frame after frame.
hw::Routine Enemy::CloseDoor() {
    bool reached = false;
    for (;;) {
        if (_LastDoor) {
            hw::Vector3 doorAt = _LastDoor->transform().position();
            // Heights are levelled so that a hinge above or below the zombie's feet does not add
            // to the 2 m.
            doorAt.y = transform().position().y;
            const bool away = DistanceTo(doorAt) > kDoorCloseDistance;
            if (!away) reached = true;
            // A door opened from 2.5 m is away but not yet reached, so it stays open; at 1.8 m it
            // counts as reached, and at 2.1 m on the far side it is shut.
            if (away && reached) {
                _LastDoor->Action2();
                _LastDoor = nullptr;
                hw::Log::Info("CloseDoor");
                co_await hw::NextFrame();
                co_return;
            }
        }
        co_await hw::NextFrame();
    }
}

hw::Routine Enemy::AttackPlayerRoutine() {
    isAttackRoutine = true;
    // The extra metre keeps the attack from flickering at the edge of reach: with a range of 2, a
    // player at 2.5 m does not start an attack but does not end a running one either.
    attackDistance = _InitAttackDistance + 1;
    StopIfPlaying(idleSource.get());
    StopIfPlaying(walkSource.get());
    // Turning outlives the attack and goes on into a chase; only idling, death and LoadDead end
    // it, so it may already be running here.
    if (!isLookAtRoutine) lookAtRoutine = StartRoutine(LookAtPlayer());
    const std::shared_ptr<hw::AudioClip>* sounds[] = {&attackSnd1, &attackSnd2, &attackSnd3};
    for (;;) {
        // The previous index is passed as the one to leave out, so that the same attack does not
        // play twice in a row. The index picks both the animation and its sound.
        _AttackRNG = hw::Random::RangeExcept(0, 3, _AttackRNG);
        CrossFade(kAttacks[_AttackRNG], 0.3f);
        PlayOnce(audSource.get(), *sounds[_AttackRNG]);
        // The blow lands 40% into the cycle, after 0.92 s of the default 2.3 s. No distance is
        // tested here: a player who leaves the reach earlier makes EnemyRoutine stop this routine
        // before the blow.
        co_await hw::Wait(0.4 * waitBetweenAttack);
        if (myPlayer) myPlayer->GetHit(hitStrength);
        co_await hw::Wait(0.6 * waitBetweenAttack);
        if (hw::Random::Range(0, 4) == 0) {
            CrossFade("shout", 0.3f);
            PlayOnce(audSource.get(), attackSnd1);
            co_await hw::Wait(1.3);
        }
        co_await hw::NextFrame();
    }
}

hw::Routine Enemy::LookAtPlayer() {
    isLookAtRoutine = true;
    for (;;) {
        const hw::Vector3 at = transform().position();
        // The aim is the destination of the last complete path, which Move records, taken at the
        // zombie's own height so that the body does not tilt.
        const hw::Vector3 target(_LastPosition.x, at.y, _LastPosition.z);
        const hw::Vector3 toward = target - at;
        // Standing exactly on the point leaves no direction to look in.
        if (toward.magnitude() > 0) {
            const hw::Quaternion look = hw::Quaternion::LookRotation(toward);
            // Each frame covers a share of the turn that is left: at 6.8 and a 0.02 s frame about
            // 14%, so the turn starts fast and eases out.
            transform().SetRotation(hw::Quaternion::Lerp(transform().rotation(), look,
                                                         hw::Time::deltaTime() * lookSpeed));
        }
        co_await hw::NextFrame();
    }
}

hw::Routine Enemy::GetHitRoutine(int strength) {
    if (!alive) {
        co_await hw::NextFrame();
        co_return;
    }
    HP -= strength;
    // The main routine has to rest during the stagger, or on its next frame it would start a state
    // whose cross-fade replaces the hit animation.
    StopRoutine(enemyRoutine);
    wait = false;
    StopState(attackRoutine, isAttackRoutine);
    StopState(followRoutine, isFollowRoutine);
    StopState(idleRoutine, isIdleRoutine);
    RaiseFollowDistance();
    // With 3 HP and a strength of 1 the third hit kills; a stronger hit may take HP below zero,
    // which counts the same.
    if (HP <= 0) {
        StartRoutine(Death());
    } else {
        _GetHitRNG = hw::Random::RangeExcept(0, 3, _GetHitRNG);
        CrossFade(kHits[_GetHitRNG], 0.2f);
        // Cuts off an attack or shout sound still playing, so that the cry of pain is heard alone.
        if (audSource) audSource->Stop();
        if (walkSource) walkSource->Stop();
        // Three animations share two sounds: the first two use damageSnd1, the third damageSnd2.
        PlayOnce(audSource.get(), _GetHitRNG < 2 ? damageSnd1 : damageSnd2);
    }
    co_await hw::Wait(hw::Random::Range(0.4f, 0.9f));
    _gotShot = false;
    // After a deadly hit alive is false by now, so the new routine leaves its loop at once.
    enemyRoutine = StartRoutine(EnemyRoutine());
}

// Nothing of the body may block, be hit or be looked at as an enemy any more.
void Enemy::RemoveBody() {
    if (agent) {
        agent->SetIsStopped(true);
        world().Destroy(*agent);
    }
    for (hw::Collider* collider : GetComponentsInChildren<hw::Collider>(true))
        world().Destroy(*collider);
    if (auto* ground = GetComponentInChildren<EnemyGround>(true)) world().Destroy(*ground);
}

hw::Routine Enemy::Death() {
    // Cleared first, because OnAnimatorMove, EnemyRoutine and GetHitRoutine all test it: the agent
    // gets no more velocity and further hits take no HP.
    alive = false;
    StopRoutine(enemyRoutine);
    StopState(lookAtRoutine, isLookAtRoutine);
    StopState(attackRoutine, isAttackRoutine);
    StopState(followRoutine, isFollowRoutine);
    StopState(idleRoutine, isIdleRoutine);
    StopIfPlaying(walkSource.get());
    StopIfPlaying(idleSource.get());
    PlayOnce(audSource.get(), deathSnd);
    CrossFade(kDeaths[hw::Random::Range(0, 3)], 0.1f);
    // Done before the waits, so the player can pass through the body while it is still falling.
    RemoveBody();
    co_await hw::Wait(2);
    if (destroyAfterDeath) {
        co_await hw::Wait(1);
        const hw::Vector3 target = transform().position() - hw::Vector3(0, kSinkDepth, 0);
        // Each frame covers a fixed share of the depth left, so the sinking slows and would never
        // quite arrive; the loop ends 0.1 m short. With a fixed step of 0.02 s the first frame
        // sinks 0.04 m of the 2 m.
        while (transform().position().y > target.y + 0.1f) {
            transform().SetPosition(
                hw::Vector3::Lerp(transform().position(), target, hw::Time::fixedDeltaTime()));
            co_await hw::NextFrame();
        }
        gameObject().SetActive(false);
    } else if (myAnim) {
        // Without its animator the body stays in the pose it has reached.
        world().Destroy(*myAnim);
    }
}

// Outside data refers to fields and operations by these strings, so renaming one breaks whatever
// uses the old name.
HW_REGISTER_COMPONENT(Enemy) {
    t.Field("wait", &Enemy::wait);
    t.Field("followDistance", &Enemy::followDistance);
    t.Field("followAngryDistance", &Enemy::followAngryDistance);
    t.Field("attackDistance", &Enemy::attackDistance);
    t.Field("lookSpeed", &Enemy::lookSpeed);
    t.Field("HP", &Enemy::HP);
    t.Field("hitStrength", &Enemy::hitStrength);
    t.Field("waitBetweenAttack", &Enemy::waitBetweenAttack);
    t.Field("destroyAfterDeath", &Enemy::destroyAfterDeath);
    t.Field("idleSnd", &Enemy::idleSnd);
    t.Field("walkSnd", &Enemy::walkSnd);
    t.Field("attackSnd1", &Enemy::attackSnd1);
    t.Field("attackSnd2", &Enemy::attackSnd2);
    t.Field("attackSnd3", &Enemy::attackSnd3);
    t.Field("damageSnd1", &Enemy::damageSnd1);
    t.Field("damageSnd2", &Enemy::damageSnd2);
    t.Field("deathSnd", &Enemy::deathSnd);
    t.Field("alive", &Enemy::alive);
    t.Operation("GetHit", &Enemy::GetHit);
    t.Operation("AttackPlayer", &Enemy::AttackPlayer);
    t.Operation("LoadDead", &Enemy::LoadDead);
}

}  // namespace ward
