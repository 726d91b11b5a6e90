/*
 * Gives the Runner a front end that does nothing around the frames and makes each last 1/fps s,
 * about 0.0167 at 60, so game time does not depend on the clock.
 */
#include "app/HeadlessRunner.h"

#include "app/Runner.h"

namespace hw {

namespace {
class HeadlessFrontEnd final : public FrontEnd {
public:
    explicit HeadlessFrontEnd(int fps) : frameTime_(1.0 / fps) {}
    bool headless() const override { return true; }
    void Attach(World&) override {}
    double BeginFrame(World&) override { return frameTime_; }
    void EndFrame(World&, bool) override {}
    void Detach(World&) override {}

private:
    double frameTime_;
};
}  // namespace

int HeadlessRunner::Run(const CommandLine& options) {
    HeadlessFrontEnd frontEnd(options.fps);
    return Runner::Run(options, frontEnd);
}

}  // namespace hw
