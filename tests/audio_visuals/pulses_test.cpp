// The colour and scale pulses: a straight move to the beat value over timeToBeat seconds in
// frame-stepped routines, the ease back to rest between pulses, and beats during a pulse.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cmath>

#include "audio_visuals/audio_syncer.h"
#include "pulse_screen.h"

using testing_support::PulseScreen;

namespace {

// A pulse component seen as one number: its progress from the rest value (0) to the beat value (1).
struct PulseKind {
    const char* cls;
    std::string settings;             // {} placeholders: timeStep, restSmoothTime
    float (*progress)(PulseScreen&);  // NaN when the channels are not all at one progress
    void (*setProgress)(PulseScreen&, float);
};

inline void PrintTo(const PulseKind& k, std::ostream* os) { *os << k.cls; }

float same(std::initializer_list<float> progresses) {
    const float first = *progresses.begin();
    for (float p : progresses)
        if (std::abs(p - first) > 1e-5f) return NAN;
    return first;
}

const PulseKind kColor{"AudioSyncColor",
                       R"({{"bias": 25, "timeStep": {}, "timeToBeat": 0.3, "restSmoothTime": {},
        "beatColors": [[1, 0.5, 0.25, 1]], "restColor": [0, 0, 0, 1]}})",
                       [](PulseScreen& s) {
                           const engine::Color c = s.color();
                           return c.a == 1.0f ? same({c.r, c.g * 2, c.b * 4}) : NAN;
                       },
                       [](PulseScreen& s, float p) {
                           s.setColor({p, p / 2, p / 4, 1});
                       }};

const PulseKind kScale{"AudioSyncScale",
                       R"({{"bias": 25, "timeStep": {}, "timeToBeat": 0.3, "restSmoothTime": {},
        "beatScale": [4, 2.5, 1.75], "restScale": [1, 1, 1]}})",
                       [](PulseScreen& s) {
                           const engine::Vec3 v = s.scale();
                           return same({(v.x - 1) / 3, (v.y - 1) / 1.5f, (v.z - 1) / 0.75f});
                       },
                       [](PulseScreen& s, float p) {
                           s.rt.object("Pulse").setLocalScale({1 + 3 * p, 1 + 1.5f * p, 1 + 0.75f * p});
                       }};

class Pulses : public ::testing::TestWithParam<PulseKind> {
protected:
    void load(float timeStep, float restSmoothTime) {
        s.load(GetParam().cls, fmt::format(fmt::runtime(GetParam().settings), timeStep, restSmoothTime));
    }
    float progress() { return GetParam().progress(s); }
    void setProgress(float p) { GetParam().setProgress(s, p); }

    // Runs one frame per level (x 100) and gives the progress after each.
    std::vector<float> run(const std::vector<float>& levels) {
        std::vector<float> seen;
        for (float level : levels) {
            s.frame(level / 100.0f);
            seen.push_back(progress());
        }
        return seen;
    }
    void expectProgress(const std::vector<float>& seen, const std::vector<float>& expected) {
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t f = 0; f < seen.size(); ++f) EXPECT_NEAR(seen[f], expected[f], 1e-5f) << "frame " << f;
    }
    PulseScreen s;
};

TEST_P(Pulses, MoveInThirdsThenEndThenEaseBack) {
    load(0.05f, 5.0f);
    std::vector<std::size_t> routines;
    std::vector<float> seen;
    for (float level : {0, 50, 50, 50, 50, 50, 50, 50}) {
        s.frame(level / 100.0f);
        seen.push_back(progress());
        routines.push_back(s.rt->runningRoutines());
    }
    // The beat in frame 1 runs the first step at once: the present value again.
    expectProgress(seen, {0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 0.5f, 0.25f});
    EXPECT_EQ(routines, (std::vector<std::size_t>{0, 1, 1, 1, 1, 0, 0, 0})) << "the fifth step ends the pulse";
    EXPECT_EQ(s.beats(), 1u);
}

TEST_P(Pulses, TimeToBeatChangedMidPulseTakesEffectAtTheNextStep) {
    load(0.05f, 5.0f);
    std::vector<float> seen = run({0, 50, 50});  // the beat, then a third of the way in 0.3 s
    s.rt.component<audio_visuals::AudioSyncer>("Pulse").timeToBeat = 0.6f;
    for (float p : run({50, 50, 50})) seen.push_back(p);
    // 0.2 s into the pulse, now of 0.6 s: a third still, then a sixth more per step.
    expectProgress(seen, {0, 0, 1.0f / 3, 1.0f / 3, 0.5f, 2.0f / 3});
}

TEST_P(Pulses, ABeatDuringAPulseSetsOffAgainFromWhereItIs) {
    load(0.15f, 5.0f);
    // Beats in frames 2 and 4; between them no ease back to rest.
    expectProgress(run({0, 0, 50, 50, 0, 0, 0, 0, 0, 0}),
                   {0, 0, 0, 1.0f / 3, 1.0f / 3, 5.0f / 9, 7.0f / 9, 1, 1, 0.5f});
    EXPECT_EQ(s.beats(), 2u);
    EXPECT_EQ(s.rt->runningRoutines(), 0u);
}

TEST_P(Pulses, EaseBackClosesAFractionOfTheDistancePerFrame) {
    struct Case {
        float restSmoothTime;
        float after;  // progress after one 0.1 s frame from 0.8
    };
    const PulseKind& kind = GetParam();
    for (const Case c : {Case{2.5f, 0.6f}, Case{10.0f, 0.0f}, Case{20.0f, 0.0f}, Case{0.0f, 0.8f}}) {
        PulseScreen screen;
        screen.load(kind.cls, fmt::format(fmt::runtime(kind.settings), 0.05f, c.restSmoothTime));
        kind.setProgress(screen, 0.8f);
        screen.frame(0.0f);
        EXPECT_NEAR(kind.progress(screen), c.after, 1e-5f) << "restSmoothTime " << c.restSmoothTime;
    }
}

TEST_P(Pulses, ABeatToTheValueAlreadyShownEndsAtOnce) {
    load(0.05f, 5.0f);
    s.frame(0.0f);
    setProgress(1.0f);
    EXPECT_TRUE(s.frame(0.5f));
    EXPECT_EQ(s.rt->runningRoutines(), 0u) << "the first step finds the target reached";
    // That step ran within the beat, inside this frame's update, so the ease follows at once.
    EXPECT_NEAR(progress(), 0.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(ColorAndScale, Pulses, ::testing::Values(kColor, kScale),
                         [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
