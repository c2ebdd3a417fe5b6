// When a capture asks the demo's frame loop to end. The encoder fails on its own
// thread, at any moment between two presents, so the request is a latch read at
// every present, not an edge seen around one: a failure that landed between two
// presents once left the run going for ever.
#include <gtest/gtest.h>

#include <string>

#include "tools/capture/capture_session.h"
#include "tools/capture/progress.h"
#include "tools/capture/video_writer.h"

namespace {

CAPTUREPLAN PlanOfFrames(int64_t frames) {
    CAPTUREPLAN plan;
    plan.endFrame = frames;
    return plan;
}

TEST(CaptureSession, TheRunIsAskedToEndOnceWhenTheCaptureIsDoneOrHasFailed) {
    VIDEOWRITER writer;
    PROGRESS progress(true, 30, 1.0);

    CAPTURESESSION going(VIRTUALDISPLAY(30), PlanOfFrames(30), &writer, &progress);
    EXPECT_FALSE(going.RunShouldEnd()) << "frames still to capture";
    EXPECT_FALSE(going.RunShouldEnd());

    // Done before a present ever asked: the next present still ends the run.
    CAPTURESESSION done(VIRTUALDISPLAY(30), PlanOfFrames(0), &writer, &progress);
    EXPECT_TRUE(done.RunShouldEnd());
    EXPECT_FALSE(done.RunShouldEnd()) << "asked once only";

    // Failed between presents (here: ended early): the next present ends the run.
    CAPTURESESSION failed(VIRTUALDISPLAY(30), PlanOfFrames(30), &writer, &progress);
    std::string problem;
    EXPECT_FALSE(failed.End(&problem));
    EXPECT_NE(problem.find("before the capture was complete"), std::string::npos) << problem;
    EXPECT_TRUE(failed.RunShouldEnd());
    EXPECT_FALSE(failed.RunShouldEnd());
}

}  // namespace
