#pragma once
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"

namespace hw {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class NavAgent;
}  // namespace hw

namespace ward {

class Player;
class objDoor;

// A zombie: waits where the level put it until it sees the player (or is shot, or hears a
// shot), then follows over the navigation mesh, strikes in reach, reacts to hits and dies.
// It moves only by its animations' root motion, handed to the agent as its velocity. Each
// state is a routine of its own; the main routine picks the state every frame.
class Enemy : public hw::Behaviour {
public:
    bool wait = true;  // not yet noticed the player
    int followDistance = 9;
    int followAngryDistance = 30;
    float attackDistance = 2;
    float _InitAttackDistance = 2;
    float lookSpeed = 6.8f;
    int HP = 3;
    int hitStrength = 1;
    float waitBetweenAttack = 2.3f;
    bool destroyAfterDeath = false;
    std::shared_ptr<hw::AudioClip> idleSnd;
    std::shared_ptr<hw::AudioClip> walkSnd;
    std::shared_ptr<hw::AudioClip> attackSnd1;
    std::shared_ptr<hw::AudioClip> attackSnd2;
    std::shared_ptr<hw::AudioClip> attackSnd3;
    std::shared_ptr<hw::AudioClip> damageSnd1;
    std::shared_ptr<hw::AudioClip> damageSnd2;
    std::shared_ptr<hw::AudioClip> deathSnd;
    hw::Ref<hw::AudioSource> audSource;
    hw::Ref<hw::AudioSource> walkSource;
    hw::Ref<hw::AudioSource> idleSource;
    bool alive = true;
    hw::Ref<hw::GameObject> _Player;
    hw::Ref<hw::Animator> myAnim;
    hw::Ref<Player> myPlayer;
    hw::RoutineHandle idleRoutine;
    hw::RoutineHandle attackRoutine;
    hw::RoutineHandle followRoutine;
    hw::RoutineHandle lookAtRoutine;
    hw::RoutineHandle enemyRoutine;
    hw::RoutineHandle getHitRoutine;
    bool isAttackRoutine = false;
    bool isFollowRoutine = false;
    bool isIdleRoutine = false;
    bool isLookAtRoutine = false;
    hw::Vector3 myOrigPos;
    hw::Ref<hw::NavAgent> agent;
    int origFollowDistance = 9;
    hw::Ref<objDoor> _LastDoor;
    hw::RoutineHandle _CloseDoorRoutine;
    std::unique_ptr<hw::NavPath> _LastPath;  // the last complete path, none before one
    hw::Vector3 _LastPosition;
    bool move = true;
    int _AttackRNG = 0;
    int _GetHitRNG = 0;
    bool _gotShot = false;

    void Awake() override;
    void Start() override;
    bool OnAnimatorMove() override;

    void GetHit(int strength);
    void AttackPlayer();
    void LoadDead();

private:
    friend struct EnemyTestAccess;

    hw::Routine EnemyRoutine();
    hw::Routine IdleRoutine();
    hw::Routine FollowPlayerRoutine();
    hw::Routine AttackPlayerRoutine();
    hw::Routine LookAtPlayer();
    hw::Routine GetHitRoutine(int strength);
    hw::Routine Death();
    hw::Routine CloseDoor();
    void Move(hw::Vector3 movePos);
    void NewSpeed();

    void FindAudioSources();
    bool SeesPlayer() const;
    void LookForPlayer();
    void EnsureIdle();
    void StopState(hw::RoutineHandle& handle, bool& running);
    void CrossFade(const char* state, float seconds);
    void RaiseFollowDistance();
    void OpenDoorAhead();
    void RestartMainRoutine();
    void RemoveBody();
    float DistanceTo(hw::Vector3 point) const;
    bool AtLastPathEnd() const;

    bool sightReady_ = false;  // the scene's colliders are all in
};

}  // namespace ward
