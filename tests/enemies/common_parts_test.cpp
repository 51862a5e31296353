// The follower, jet flame and dash effect parts riding on an owner that the
// test moves by hand, through whole game frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "resting_shot.h"
#include "state/options.h"
#include "state/sound.h"
#include "support/routine_harness.h"
#include "support/work_dir.h"
#include "world/effects.h"
#include "world/object_creation.h"
#include "world/object_pools.h"
#include "world/player.h"

namespace {

constexpr short KindFollower = 1;
constexpr short KindJetFlame = 14;
constexpr short KindDashEffect = 15;

// Start has to run before Attach, which hangs the part on owner_. Tests steer the owner by writing
// its fields between calls to Frame, and the part picks the change up in the next frame. Start may
// be called again on the same harness to give the next case a new owner.
class RidingPartTest : public ::testing::Test {
protected:
    // Kind 27 has no routine in area 1: the owner stays exactly as the test sets it.
    Enemy* Start(short stageId = 2) {
        RoutineSetup s;
        s.kindCode = 192 + 27;   // band 3, updated after the effects, so fresh effects show as New
        s.stageId = stageId;
        s.x = 400;
        s.y = 200;
        s.playerX = 100;
        owner_ = harness_.Start(s);
        // Nothing else activates this owner, so its state and flags are set by hand before the
        // first frame runs.
        owner_->state = StateActive;
        owner_->active = 1;
        owner_->collidable = 1;
        // Each Start puts the volume back to 50, so a test that wants another volume has to set it
        // afterwards.
        SoundVolume = 50;
        return owner_;
    }
    // The part goes into slot 0 of the owner's list A, which holds an index into EnemyPartPool,
    // negative when there is no part. Kinds read the last argument differently: the jet flame and
    // the dash effect take it as their scale in percent, while the follower ignores it.
    EnemyPart* Attach(short kind, double offsetX, double offsetY, int angle, short frame) {
        AttachPartA(owner_, 0, kind, offsetX, offsetY, angle, nullptr, frame);
        EXPECT_GE(owner_->partListA[0], 0);
        return &EnemyPartPool[owner_->partListA[0]];
    }
    const RoutineFrame& Frame() {
        // A cooldown left from an earlier frame could hold a sound back, so all are cleared ahead
        // of the frame.
        std::memset(SoundCooldowns, 0, sizeof SoundCooldowns);
        return harness_.RunFrame();
    }
    // Counts the effects of one kind created during the latest frame. An effect leaves StateNew at
    // its own first update, so it is counted in one frame only. The band's slots run up to, but
    // not including, its end.
    static int NewEffects(short kind, short band) {
        int n = 0;
        for (int i = EffectBandStart[band]; i < EffectBandEnd[band]; ++i) {
            n += EffectPool[i].state == StateNew && EffectPool[i].kind == kind ? 1 : 0;
        }
        return n;
    }
    RoutineHarness harness_;
    Enemy* owner_ = nullptr;
};

TEST_F(RidingPartTest, FollowerRidesOnItsOwnerUnseenAndUntouchable) {
    Start();
    // The offsets 30 and 10 and the picture 7 are there to be ignored: the part must sit on the
    // owner's own position and keep picture -1.
    EnemyPart* part = Attach(KindFollower, 30, 10, 0, 7);
    Frame();
    EXPECT_EQ(part->state, StateActive);
    EXPECT_EQ(part->frame, -1);
    const struct {
        double x, y;
        short facing, angle;
    } moves[] = {{420, 180, 3, 64}, {380, 260, 0, 900}, {395, 230, 2, 0}};
    for (const auto& m : moves) {
        owner_->x = m.x;
        owner_->y = m.y;
        owner_->facing = m.facing;
        owner_->angle = m.angle;
        // A shot right on it.
        PlaceRestingShot(5, m.x, m.y, 10, 24);
        Frame();
        EXPECT_EQ(part->x, m.x) << "on the owner itself, whatever its offsets";
        EXPECT_EQ(part->y, m.y);
        EXPECT_EQ(part->facing, m.facing);
        EXPECT_EQ(part->angle, m.angle);
        EXPECT_EQ(part->visible, 1);
        EXPECT_EQ(part->frame, -1) << "never drawn";
        EXPECT_EQ(part->hitMode, 0);
        // A radius that is not positive in the first place means no hit circle at all, so the
        // resting shot has nothing to touch.
        EXPECT_LE(part->circleRadius[0], 0);
        EXPECT_EQ(part->state, StateActive) << "never hit";
        EXPECT_EQ(part->flashTimer, 0);
    }
}

TEST_F(RidingPartTest, JetFlameIgnitesFlickersBurnsOutAndRelights) {
    Start();
    owner_->bodyOffsetY = 5;
    EnemyPart* part = Attach(KindJetFlame, 10, 20, 100, 150);
    Frame();
    EXPECT_EQ(part->state, StateActive);
    EXPECT_EQ(part->radius, 48);
    EXPECT_EQ(part->scalePercent, 150) << "the creator's value is its scale";
    EXPECT_EQ(part->blendMode, BlendAdditive);
    EXPECT_EQ(part->blendAmount, 255);
    EXPECT_EQ(part->frame, -1);
    // The part's age in a frame is the frame number - 1; it steps on every fourth age.
    struct Step {
        int frame;
        // Applies to the frames after the previous step up to this one. The step at 28 thus ends
        // the rise from frame 26 on, yet picture 3 stays until frame 29, whose age 28 is the next
        // multiple of four.
        bool rising;
        int picture;
    } steps[] = {
        {4, true, -1}, {5, true, 0}, {8, true, 0}, {9, true, 1}, {13, true, 2}, {17, true, 3},
        {21, true, 2}, {25, true, 3},                           // flickers
        {28, false, 3}, {29, false, 4}, {33, false, 5}, {37, false, -1}, {48, false, -1},   // burns out
        {49, true, 0}, {53, true, 1},                           // relights from the start
    };
    // Counts the frames already run; the single one above was frame 1.
    int frame = 1;
    for (const Step& s : steps) {
        for (; frame < s.frame; ++frame) {
            owner_->airborne = s.rising ? 1 : 0;
            owner_->velocityY = s.rising ? -3.0 : 0.0;
            Frame();
        }
        EXPECT_EQ(part->frame, s.picture) << "frame " << s.frame;
    }
    EXPECT_EQ(part->work1, 1) << "the owner is airborne";
    EXPECT_EQ(part->real1, -3.0) << "its vertical velocity";
    // Placed on the owner with its offsets, mirrored by its facing, and lowered by the body offset;
    // the drawn angle mirrors when the owner faces right.
    for (const short facing : {short(0), short(3)}) {
        owner_->facing = facing;
        Frame();
        // From the owner at 400, 200 and offsets of 10 and 20: x is 400 + 10, or 400 - 10 when
        // mirrored, y is 200 + 20 + 5, and the mirrored angle is 512 - 100 = 412.
        EXPECT_EQ(part->x, facing == 3 ? 390 : 410) << "facing " << facing;
        EXPECT_EQ(part->y, 225);
        EXPECT_EQ(part->angle, facing == 3 ? 412 : 100);
    }
}

TEST_F(RidingPartTest, JetFlameBurnsOnlyWhileItsOwnerRisesFasterThanTheLimit) {
    struct Case {
        unsigned char airborne;
        // Up is negative, so the limit lies between -1.6 and -1.7. The grounded case has more than
        // enough upward speed and must still stay dark.
        double velocityY;
        bool burns;
    } cases[] = {{1, -1.7, true}, {1, -1.6, false}, {0, -3.0, false}, {1, 2.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "airborne " << int(c.airborne) << ", vy " << c.velocityY);
        Start();
        EnemyPart* part = Attach(KindJetFlame, 0, 0, 0, 100);
        // Six frames bring the part to age 5, past the first picture step at age 4 and short of
        // the next at age 8, so a burning flame shows exactly picture 0.
        for (int i = 0; i < 6; ++i) {
            owner_->airborne = c.airborne;
            owner_->velocityY = c.velocityY;
            Frame();
        }
        EXPECT_EQ(part->frame, c.burns ? 0 : -1);
    }
}

TEST_F(RidingPartTest, DashGlowShowsWhileSlidingDimsInTheAirAndFadesAfterwards) {
    Start();
    owner_->bodyOffsetY = 10;
    owner_->facing = 3;
    EnemyPart* part = Attach(KindDashEffect, 0, 16, 0, 120);
    Frame();
    EXPECT_EQ(part->state, StateActive);
    EXPECT_EQ(part->radius, 48);
    EXPECT_EQ(part->scalePercent, 120);
    EXPECT_EQ(part->blendMode, BlendAdditive);
    EXPECT_EQ(part->blendAmount, 0);
    EXPECT_EQ(part->frame, 0);
    EXPECT_EQ(part->work1, 0);
    // Frames 2-9 sliding on the ground, 10-12 sliding in the air, 13-20 no longer sliding.
    struct Step {
        int frame;
        // The glow gains 32 a frame on the ground and loses 32 in the air or after the slide, held
        // within 0 to 255. Frame 8 has 7 * 32 = 224, frame 9 stops at 255 instead of 256, frame 10
        // has 223, and frame 17 stops at 0 after 31.
        short blend;
    } steps[] = {{2, 32}, {8, 224}, {9, 255}, {10, 223}, {12, 159}, {13, 127}, {16, 31}, {17, 0}, {25, 0}};
    // Both are indexed by frame number, hence 26 entries for frames up to 25. No picture is
    // numbered -9, so a frame that was not recorded cannot pass for a real one.
    std::vector<int> pictures(26, -9), smokes(26, 0);
    int frame = 1;
    for (const Step& s : steps) {
        for (; frame < s.frame; ++frame) {
            // The owner's flags have to be in place before the frame they are meant for, so they
            // are chosen by the number of the frame about to run.
            const int next = frame + 1;
            owner_->dashing = next <= 12 ? 1 : 0;
            owner_->airborne = next >= 10 && next <= 12 ? 1 : 0;
            Frame();
            pictures[next] = part->frame;
            smokes[next] = NewEffects(EffectPuffSmall, 1);
        }
        EXPECT_EQ(part->blendAmount, s.blend) << "frame " << s.frame;
    }
    EXPECT_EQ(part->work1, 1) << "the owner has slid";
    EXPECT_EQ(part->facing, 3);
    EXPECT_EQ(part->x, 400);
    EXPECT_EQ(part->y, 216) << "at the owner's feet: its body offset is not added";
    // Smoke on every seventh age while sliding: ages 7 (frame 8) only; age 14 is past the slide.
    for (int f = 2; f <= 25; ++f) EXPECT_EQ(smokes[f], f == 8 ? 1 : 0) << "frame " << f;
    // The glow's frames step every third age while it shows, 0-3 wrapping, and stop when it is out.
    const struct {
        int frame;
        // Frame 4 is age 3 and brings picture 1; frame 13 is age 12 and wraps from 3 to 0. The
        // glow is out at frame 17, so picture 1 stays from then on.
        int picture;
    } frames[] = {{3, 0}, {4, 1}, {7, 2}, {10, 3}, {13, 0}, {16, 1}, {17, 1}, {25, 1}};
    for (const auto& f : frames) EXPECT_EQ(pictures[f.frame], f.picture) << "frame " << f.frame;
}

// A short mono 16-bit WAV of silence.
std::string SilentWav(int milliseconds) {
    const int samples = 22050 * milliseconds / 1000;
    const int dataBytes = samples * 2;
    std::string w;
    // WAV numbers are little-endian, so the lowest byte is written first, whatever the byte order
    // of the machine.
    auto u32 = [&w](unsigned v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&w](unsigned v) {
        for (int i = 0; i < 2; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    w += "RIFF";
    // The size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the data
    // header make 36, then the samples.
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(static_cast<size_t>(dataBytes), '\0');
    return w;
}

TEST_F(RidingPartTest, DashGlowInStageElevenStartsTheSlideLoopOnceItsStartSoundIsOver) {
    ScopedWorkDir dir;
    dir.WriteFile("start.wav", SilentWav(2000));
    dir.WriteFile("loop.wav", SilentWav(500));
    ASSERT_EQ(InitPlatform(), 0);
    struct Case {
        const char* name;
        short stage;
        short volume;
        bool startSoundPlaying;
        // In the first case both are true: the start sound is requested in the same frame in which
        // the loop begins, because only a start sound already playing on its handle delays the
        // loop.
        bool startRequested, loopPlaying;
    } cases[] = {
        {"stage 11", 11, 50, false, true, true},
        {"its start sound still playing", 11, 50, true, true, false},
        {"sound off", 11, 0, false, false, false},
        {"another stage", 12, 50, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.stage);
        const int start = LoadSoundFile("start.wav", 1);
        const int loop = LoadSoundFile("loop.wav", 1);
        ASSERT_GT(start, 0);
        ASSERT_GT(loop, 0);
        SoundEffectHandles[46] = start;
        SoundEffectHandles[47] = loop;
        SoundVolume = c.volume;
        // Looping keeps the start sound playing through both sliding frames, however slowly the
        // test runs.
        if (c.startSoundPlaying) StartSound(start, PlayLooping, 1);
        Attach(KindDashEffect, 0, 0, 0, 100);
        // The part gets its first frame without a slide, so the slide begins on an active part.
        Frame();
        owner_->dashing = 1;
        const RoutineFrame& f = Frame();
        bool requested = false;
        for (int s : f.sounds) requested = requested || s == 46;
        EXPECT_EQ(requested, c.startRequested);
        EXPECT_EQ(IsSoundPlaying(loop), c.loopPlaying ? 1 : 0);
        // Sliding on, the loop is not started over.
        Frame();
        EXPECT_EQ(IsSoundPlaying(loop), c.loopPlaying ? 1 : 0);
        StopSoundHandle(start);
        StopSoundHandle(loop);
        // The handles are about to be released, so the table must not keep them for the next case.
        SoundEffectHandles[46] = SoundEffectHandles[47] = 0;
        ReleaseAllSoundHandles();
    }
    ShutdownPlatform();
}

}  // namespace
