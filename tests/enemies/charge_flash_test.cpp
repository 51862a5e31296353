// The charge flash part: written 1 by its owner, it shows its eight pictures
// two frames each, hides and reads 0 again; it never hurts and is never hit.
#include <gtest/gtest.h>

#include <vector>

#include "support/routine_harness.h"
#include "world/object_creation.h"
#include "world/object_pools.h"

namespace {

constexpr short FlashKind = 33;   // the flash's part kind on stage 119

struct FlashBench {
    RoutineHarness h;
    Enemy* owner = nullptr;
    EnemyPart* flash = nullptr;
    void Start(short stageId, short kind) {
        RoutineSetup s;
        s.kindCode = 64 + 31;   // a plain enemy of the stage carries it
        s.area = static_cast<short>(stageId / 100 + 1);
        s.stageId = stageId;
        s.x = 500;
        s.y = 200;
        owner = h.Start(s);
        h.RunFrame();
        AttachPartB(owner, 0, kind, 0, 0, 0, nullptr, 0);
        flash = &EnemyPartPool[owner->partListB[0]];
        h.RunFrame();   // its setup
    }
    // The pictures shown from the trigger until the phase reads 0 again.
    std::vector<int> Run() {
        std::vector<int> shown;
        flash->phase = 1;
        for (int i = 0; i < 40 && flash->phase == 1; ++i) {
            h.RunFrame();
            shown.push_back(flash->frame);
        }
        return shown;
    }
};

TEST(Stage119ChargeFlash, SetupHiddenAndHarmless) {
    FlashBench b;
    b.Start(119, FlashKind);
    EXPECT_EQ(b.flash->state, StateActive);
    EXPECT_EQ(b.flash->frame, -1);
    EXPECT_DOUBLE_EQ(b.flash->radius, 128.0);
    EXPECT_EQ(b.flash->hitMode, 0);
    for (int i = 0; i < 10; ++i) b.h.RunFrame();
    EXPECT_EQ(b.flash->frame, -1);   // untriggered it stays hidden
}

// Pictures 0-7 two frames each, then hidden with the phase back at 0; a second
// charge shows all eight again (one frame later, the count having moved on).
TEST(Stage119ChargeFlash, ShowsEightPicturesTwoFramesEachPerCharge) {
    struct Case {
        short stageId;
        short kind;
    };
    for (const Case c : {Case{119, FlashKind}, Case{320, 31}}) {
        SCOPED_TRACE(c.stageId);
        FlashBench b;
        b.Start(c.stageId, c.kind);
        const std::vector<int> first = b.Run();
        const std::vector<int> expected = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, -1};
        EXPECT_EQ(first, expected);
        EXPECT_EQ(b.flash->phase, 0);
        b.h.RunFrames(3);
        const std::vector<int> second = b.Run();
        std::vector<int> later = {-1};
        later.insert(later.end(), expected.begin(), expected.end());
        EXPECT_EQ(second, later);
    }
}

TEST(Stage119ChargeFlash, WritingOneWhileItRunsDoesNotRestartIt) {
    FlashBench b;
    b.Start(119, FlashKind);
    b.flash->phase = 1;
    b.h.RunFrames(6);
    EXPECT_EQ(b.flash->frame, 2);
    b.flash->phase = 1;
    b.h.RunFrame();
    EXPECT_EQ(b.flash->frame, 3);
}

}  // namespace
