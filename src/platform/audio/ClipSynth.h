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
    // Starts the render on a worker and returns at once; the clip's first read waits for the
    // samples if they are not there yet, and a failed mix leaves it silent with an error logged.
    static std::shared_ptr<AudioClip> RenderAhead(ClipRecipe recipe, int variant,
                                                  std::string clipName);
};

}  // namespace hw
