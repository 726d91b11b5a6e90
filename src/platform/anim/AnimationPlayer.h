#pragma once
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Behaviour.h"

namespace hw {

// The simple clip player: plays one named clip at a time on its object and its parts,
// in scaled game time. A clip that does not loop ends on its last pose and the player
// stops. `clips` and `clip` (the default) are known by their own names; AddClip adds one
// under any name.
class AnimationPlayer : public Behaviour {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;  // plays the default clip whenever enabled

    void AddClip(std::shared_ptr<AnimationClip> added, const std::string& name);
    std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
    // Plays the default clip from its start; false when there is none.
    bool Play();
    // Plays the named clip from its start (also when it plays); false, with a diagnostic,
    // for a name the player does not know.
    bool Play(const std::string& name);
    void PlayNamed(std::string name) { Play(name); }
    void Stop();

    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playingName_ == name; }
    const std::string& playingClip() const { return playingName_; }
    float time() const { return time_; }

    void Awake() override;
    void OnEnable() override;

    // Engine-internal: the animation module calls this once a frame.
    void Advance(float deltaTime);

private:
    void Begin(std::shared_ptr<AnimationClip> c, const std::string& name);

    std::vector<std::pair<std::string, std::shared_ptr<AnimationClip>>> added_;
    std::shared_ptr<AnimationClip> playing_;
    std::string playingName_;
    float time_ = 0;
    std::set<std::string> reportedPaths_;
};

}  // namespace hw
