/*
 * Plays one clip at a time on the object. Both forms of Play end in Begin, which sets the clip,
 * its name and time 0 without posing anything; the pose comes from Advance, which the
 * AnimationSystem calls for players that have signed in. Advance adds the frame's time, applies
 * the clip and calls Stop when a clip that does not loop has ended.
 */
#include "platform/anim/AnimationPlayer.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

HW_REGISTER_COMPONENT(AnimationPlayer) {
    t.Field("clips", &AnimationPlayer::clips);
    t.Field("clip", &AnimationPlayer::clip);
    t.Field("playAutomatically", &AnimationPlayer::playAutomatically);
    t.Operation("Play", static_cast<bool (AnimationPlayer::*)()>(&AnimationPlayer::Play));
    t.Operation("PlayNamed", &AnimationPlayer::PlayNamed);
    t.Operation("Stop", &AnimationPlayer::Stop);
}

void AnimationPlayer::Awake() {
    world().Module<AnimationSystem>().Register(*this);
}

void AnimationPlayer::OnEnable() {
    if (playAutomatically && clip) Play();
}

// A second clip under the same name replaces the first. One that is already playing goes on, since
// `playing_` shares ownership of it.
void AnimationPlayer::AddClip(std::shared_ptr<AnimationClip> added, const std::string& name) {
    if (!added) return;
    for (auto& [n, c] : added_)
        if (n == name) {
            c = std::move(added);
            return;
        }
    added_.emplace_back(name, std::move(added));
}

// Names given to AddClip win over the clips' own names, and the default clip is tried last.
std::shared_ptr<AnimationClip> AnimationPlayer::GetClip(const std::string& name) const {
    for (const auto& [n, c] : added_)
        if (n == name) return c;
    for (const auto& c : clips)
        if (c && c->name() == name) return c;
    if (clip && clip->name() == name) return clip;
    return nullptr;
}

bool AnimationPlayer::Play() {
    if (!clip) return false;
    Begin(clip, clip->name());
    return true;
}

bool AnimationPlayer::Play(const std::string& name) {
    auto c = GetClip(name);
    if (!c) {
        Log::Diag("AnimationPlayer on " + gameObject().path() + ": no clip \"" + name + "\"");
        return false;
    }
    Begin(std::move(c), name);
    return true;
}

void AnimationPlayer::Begin(std::shared_ptr<AnimationClip> c, const std::string& name) {
    // Signing in again is harmless, and it lets a Play that comes before Awake be advanced too.
    world().Module<AnimationSystem>().Register(*this);
    playing_ = std::move(c);
    playingName_ = name;
    time_ = 0;
}

void AnimationPlayer::Stop() {
    playing_.reset();
    playingName_.clear();
    time_ = 0;
}

void AnimationPlayer::Advance(float deltaTime) {
    if (!playing_ || deltaTime <= 0) return;
    time_ += deltaTime;
    // The end is posed at exactly the clip's length before stopping. With length 1 and steps of
    // 0.3, the fourth step reaches 1.2, poses 1.0 and stops.
    const bool ended = !playing_->loop() && time_ >= playing_->length();
    for (const std::string& path :
         playing_->Apply(transform(), playing_->ClipTime(ended ? playing_->length() : time_)))
        if (reportedPaths_.insert(path).second)
            Log::Diag("AnimationPlayer on " + gameObject().path() + ": clip \"" + playing_->name() +
                      "\" animates \"" + path + "\", which is not below it");
    if (ended) Stop();
}

}  // namespace hw
