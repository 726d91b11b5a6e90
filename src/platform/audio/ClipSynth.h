#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace hw {

// Turns a recipe into samples. The result depends only on the recipe (its seed included) and
// the variant, never on the machine or the run.
class ClipSynth {
public:
    // `variant` counts from 1 to recipe.variants. A mix that is silent, not a number or
    // louder than full scale is an error naming the recipe's file.
    static ClipResult Render(const ClipRecipe& recipe, int variant, std::string clipName);
    // Returns at once with a clip that renders when its samples are first read (its length is
    // known without); a failed mix leaves it silent with an error logged.
    static std::shared_ptr<AudioClip> RenderLater(ClipRecipe recipe, int variant,
                                                  std::string clipName);
    // As RenderLater, with the render started on a worker: the first read waits for the
    // samples only if they are not there yet.
    static std::shared_ptr<AudioClip> RenderAhead(ClipRecipe recipe, int variant,
                                                  std::string clipName);
};

}  // namespace hw
