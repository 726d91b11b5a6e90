/*
 * Filters the finished 3D picture with three programs that share one full-screen vertex shader.
 * When bloom is wanted it runs first, extracting from the target's colour picture into the small
 * bloom pictures and blurring there. Begin then binds colour and bloom for the final program, and
 * Show draws one viewport's share. Bloom leaves its own program, framebuffer and viewport set, so
 * Begin has to follow it and the caller binds the output framebuffer before Show.
 */
#include "platform/render/GlPostPass.h"

#include <cmath>
#include <tuple>

#include "platform/render/GlRenderTarget.h"
#include "platform/render/GlShaderSources.h"

namespace hw {

GlPostPass::~GlPostPass() {
    glDeleteVertexArrays(1, &emptyVao_);
}

std::string GlPostPass::Init() {
    for (auto [program, fs] :
         {std::tuple{&post_, glsl::kPostFragment}, std::tuple{&bright_, glsl::kBrightFragment},
          std::tuple{&blur_, glsl::kBlurFragment}})
        if (std::string err = program->Build(glsl::kFullScreenVertex, fs); !err.empty()) return err;
    // A core-profile context rejects draws with no vertex array bound, even when no attribute is
    // read.
    glGenVertexArrays(1, &emptyVao_);
    return {};
}

void GlPostPass::FullScreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlPostPass::Bloom(const GlRenderTarget& target) {
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, target.bloomWidth(), target.bloomHeight());
    glActiveTexture(GL_TEXTURE0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo(0));
    bright_.Use();
    glUniform1i(bright_.At("uSource"), 0);
    glUniform2f(bright_.At("uTexel"), 1.0f / target.width(), 1.0f / target.height());
    glBindTexture(GL_TEXTURE_2D, target.color());
    FullScreen();
    blur_.Use();
    glUniform1i(blur_.At("uSource"), 0);
    // Each round goes across from picture 0 to 1, then down from 1 to 0, so no draw reads the
    // picture it writes and the result ends in bloom(0), which Begin binds.
    for (int pass = 0; pass < 2; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo(1));
        glUniform2f(blur_.At("uStep"), 1.5f / target.bloomWidth(), 0);
        glBindTexture(GL_TEXTURE_2D, target.bloom(0));
        FullScreen();
        glBindFramebuffer(GL_FRAMEBUFFER, target.bloomFbo(0));
        glUniform2f(blur_.At("uStep"), 0, 1.5f / target.bloomHeight());
        glBindTexture(GL_TEXTURE_2D, target.bloom(1));
        FullScreen();
    }
    glEnable(GL_DEPTH_TEST);
}

void GlPostPass::Begin(const FramePost& post, double time, const GlRenderTarget& target,
                       bool toneMap) {
    post_.Use();
    glUniform1i(post_.At("uToneMap"), toneMap ? 1 : 0);
    glUniform1i(post_.At("uScene"), 0);
    glUniform1i(post_.At("uBloom"), 1);
    glUniform1i(post_.At("uEffects"), post.enabled ? 1 : 0);
    glUniform1f(post_.At("uBloomAmount"), post.bloom);
    glUniform1f(post_.At("uVignette"), post.vignette);
    glUniform1f(post_.At("uGrain"), post.grain);
    // Wrapping keeps the fraction precise once narrowed to float: 3605.25 becomes 5.25.
    glUniform1f(post_.At("uTime"), static_cast<float>(std::fmod(time, 100.0)));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, target.bloom(0));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.color());
}

void GlPostPass::Show(float sceneX, float sceneWidth) {
    glUniform4f(post_.At("uRect"), sceneX, 0, sceneWidth, 1);
    FullScreen();
}

}  // namespace hw
