/*
 * Checks what the player, shots, beam and weapon banner put on the screen by recording draw calls
 * instead of looking at pixels. SetUp fills the sprite tables with made-up handles from separate
 * ranges, so a handle in the trace tells which table and cell was drawn. Each test sets global
 * state, runs one draw function through Trace and compares the order, position, mirroring and
 * blending of the entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "platform/test_seams.h"
#include "player_test_fixture.h"
#include "state/sprite_tables.h"
#include "world/player_drawing.h"

namespace {

// First handles of the number ranges. They lie far enough apart that adding a cell index stays
// within its range: 1103 can only be body cell 3. The shots start well above the rest because they
// need a hundred numbers for each kind.
enum : int {
    PoseBase = 1000,
    BodyBase = 1100,
    Arm = 1200,
    WeaponBase = 1300,
    JetBase = 1400,
    ShotBase = 5000,
    Laser = 1500,
    IconBase = 1600,
    Banner = 1700,
};

class PlayerDrawingTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        PlayerWorldTest::SetUp();
        for (int i = 0; i < 27; ++i) PlayerPoseSprites[i] = PoseBase + i;
        for (int i = 0; i < 6; ++i) PlayerBodySprites[i] = BodyBase + i;
        for (int i = 0; i < 8; ++i) ArmWeaponSprites[i] = WeaponBase + i;
        for (int i = 0; i < 9; ++i) PlayerJetSprites[i] = JetBase + i;
        for (int i = 0; i < 16; ++i) ItemIconSprites[i] = IconBase + i;
        PlayerArmImage = Arm;
        LaserImage = Laser;
        WeaponOutBannerPicture = Banner;
        // Packs kind, sheet and cell into one handle: kind 0, sheet 3, cell 2 becomes 5000 + 36 +
        // 2 = 5038.
        for (int k = 0; k < PlayerShotSpriteKinds; ++k)
            for (int l = 0; l < PlayerShotSpriteSheets; ++l)
                for (int c = 0; c < PlayerShotSpriteCells; ++c) PlayerShotSprites[k][l][c] = ShotBase + k * 100 + l * 12 + c;
        // Flashing and animation read the frame counter, so it gets a fixed value here; at 1 the
        // invulnerability flash is off.
        FrameCounter = 1;
    }
    // Ends a trace that a test may have left running. After a normal Trace call this is a second
    // stop.
    void TearDown() override { StopDrawTrace(); }

    // Takes a plain function without arguments, which is why small wrappers such as DrawSlot1 fix
    // the slot number. The entries are read after the stop and copied out, so a result stays
    // usable when the next trace begins.
    std::vector<DrawTraceEntry> Trace(void (*draw)()) {
        StartDrawTrace();
        draw();
        StopDrawTrace();
        return std::vector<DrawTraceEntry>(DrawTraceEntries(), DrawTraceEntries() + DrawTraceCount());
    }
    static std::vector<int> Handles(const std::vector<DrawTraceEntry>& t) {
        std::vector<int> h;
        for (const DrawTraceEntry& e : t) h.push_back(e.handle);
        return h;
    }
};

void DrawNormal() {
    DrawPlayer();
}

// The order of the handles is the order from back to front: jet flame, weapon, arm, pose, upper
// body. A jet frame of -1 means no flame, a running drill timer removes the weapon, and poses such
// as crouching, jetting or lying dead have no separate upper body. For the poses that have one,
// the aim chooses its cell: 2 when level, 3 when straight up, 1 on the down diagonal.
TEST_F(PlayerDrawingTest, EachPoseDrawsItsCellsInOrder) {
    struct Case {
        const char* name;
        short pose, facing, aim, jetFrame, drill;
        std::vector<int> handles;
    };
    const Case cases[] = {
        {"standing right", 0, 3, 0, -1, 0, {WeaponBase + 1, Arm, PoseBase + 0, BodyBase + 2}},
        {"walking left aiming up", 6, 0, 768, -1, 0, {WeaponBase + 1, Arm, PoseBase + 6, BodyBase + 3}},
        {"down diagonal", 4, 3, 128, -1, 0, {WeaponBase + 1, Arm, PoseBase + 4, BodyBase + 1}},
        {"crouching: no upper body", 17, 3, 0, -1, 0, {WeaponBase + 1, Arm, PoseBase + 17}},
        {"knocked back", 20, 3, 960, -1, 0, {WeaponBase + 1, Arm, PoseBase + 20}},
        {"lying dead", 22, 0, 576, -1, 0, {WeaponBase + 1, Arm, PoseBase + 22}},
        {"jetting", 18, 3, 0, 5, 0, {JetBase + 5, WeaponBase + 1, Arm, PoseBase + 18}},
        {"falling", 26, 3, 0, -1, 0, {WeaponBase + 1, Arm, PoseBase + 26, BodyBase + 2}},
        {"drill out: no weapon", 0, 3, 0, -1, 128, {Arm, PoseBase + 0, BodyBase + 2}},
    };
    for (const Case& c : cases) {
        PlayerPose = c.pose;
        PlayerFacing = c.facing;
        PlayerAimAngle = c.aim;
        PlayerJetFlameFrame = c.jetFrame;
        DrillTimer = c.drill;
        const std::vector<DrawTraceEntry> t = Trace(DrawNormal);
        EXPECT_EQ(Handles(t), c.handles) << c.name;
        for (const DrawTraceEntry& e : t) {
            // The pictures are mirrored when the player faces right, and every cell of the figure
            // has to follow, or its parts would point different ways.
            EXPECT_EQ(e.mirror, c.facing >= 2 ? 1 : 0) << c.name;
            EXPECT_EQ(e.scale, 1.0) << c.name << ": every cell at its own size";
            if (e.handle >= JetBase && e.handle < JetBase + 9) {
                EXPECT_EQ(e.blendMode, 2) << "the flame is additive";
            } else {
                EXPECT_EQ(e.blendMode, 0) << c.name;
            }
        }
    }
}

TEST_F(PlayerDrawingTest, BodyAndUpperBodySitAtTheScreenPositionWithThePoseOffsets) {
    CameraX = -100.5;
    CameraY = -50.25;
    PlayerX = 400.75;
    PlayerY = 300.5;
    PlayerPose = 25;   // pose offsets 4 across, 5 down
    PlayerFacing = 3;
    const std::vector<DrawTraceEntry> t = Trace(DrawNormal);
    ASSERT_EQ(t.size(), 4u);
    // Entries 2 and 3 are the pose and the upper body. The camera offset is added to the world
    // position and the sum is cut to whole pixels: 300.25 becomes 300 and 250.25 becomes 250. The
    // pose offset comes on top, which puts the upper body at 304, 255.
    EXPECT_EQ(t[2].x, static_cast<int>(400.75 - 100.5));
    EXPECT_EQ(t[2].y, static_cast<int>(300.5 - 50.25));
    EXPECT_EQ(t[3].x, static_cast<int>(400.75 - 100.5) + 4);
    EXPECT_EQ(t[3].y, static_cast<int>(300.5 - 50.25) + 5) << "no bob in pose 25";
    EXPECT_EQ(GetPlayerScreenX(), static_cast<int>(400.75 - 100.5) + 4);
}

TEST_F(PlayerDrawingTest, InvulnerablePlayerFlashesRedOnAlternateFramePairs) {
    PlayerInvulnerableTimer = 10;
    for (int frame = 0; frame < 8; ++frame) {
        FrameCounter = frame;
        const std::vector<DrawTraceEntry> t = Trace(DrawNormal);
        // Frames 2, 3, 6 and 7 flash. On those the four cells are drawn a second time in additive
        // red, so the trace doubles to eight and entry 4 is the first of the red pass.
        const bool flash = (frame / 2) % 2 == 1;
        ASSERT_EQ(t.size(), flash ? 8u : 4u) << frame;
        if (flash) {
            EXPECT_EQ(t[4].blendMode, 2);
            EXPECT_EQ(t[4].blendLevel, 80);
            EXPECT_EQ(t[4].tintR, 255);
            EXPECT_EQ(t[4].tintG, 0);
        }
    }
}

TEST_F(PlayerDrawingTest, NothingIsDrawnWhenHiddenOrBlack) {
    ScriptedInputMode = 2;
    EXPECT_TRUE(Trace(DrawNormal).empty());
    // The earlier reason for drawing nothing is removed before the next is tried, so each empty
    // trace has one cause.
    ScriptedInputMode = 1;
    StageTransitionCounter = 161;
    EXPECT_TRUE(Trace(DrawNormal).empty());
    StageTransitionCounter = 0;
    PlayerX -= 2000;   // far outside the view
    EXPECT_TRUE(Trace(DrawNormal).empty());
}

TEST_F(PlayerDrawingTest, HeldDrillDrawsTheDrillPictureAtTheArm) {
    DrillTimer = 128;
    FrameCounter = 7;   // cell (7 / 3) % 4 = 2
    const std::vector<DrawTraceEntry> t = Trace(DrawPlayerDrill);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].handle, ShotBase + ShotDrill * 100 + 2);
}

void DrawSlot1() {
    DrawPlayerShot(1);
}

// The shot and its muzzle flash come from the same sheet, cells 2 and 1 here, with the flash drawn
// after the shot. At flash frame 4 only the shot is left. The state is set to 2 by hand because a
// newly spawned shot is not drawn yet.
TEST_F(PlayerDrawingTest, ShotsDrawTheirCellAndTheMuzzleFlash) {
    SpawnPlayerShot(1, 0, ShotMachineGun, 3, PlayerX + 40, PlayerY, 0, 0.0);
    PlayerShots[1].state = 2;
    PlayerShots[1].frame = 2;
    PlayerShots[1].flashFrame = 1;
    std::vector<int> h = Handles(Trace(DrawSlot1));
    EXPECT_EQ(h, (std::vector<int>{ShotBase + 0 * 100 + 3 * 12 + 2, ShotBase + 3 * 12 + 1}));
    PlayerShots[1].flashFrame = 4;
    EXPECT_EQ(Handles(Trace(DrawSlot1)).size(), 1u);
    PlayerShots[1].state = 1;
    EXPECT_TRUE(Trace(DrawSlot1).empty()) << "a new shot is not drawn before its set-up";
}

TEST_F(PlayerDrawingTest, BeamDrawsAQuadOnlyFromThirtyTwoPixels) {
    SpawnPlayerShot(1, 0, ShotLightning, 0, PlayerX, PlayerY, 0, 0.0);
    PlayerShot& s = PlayerShots[1];
    s.state = 2;
    s.isLine = 1;
    s.beamWidth = 12;
    s.frame = 4;
    s.spriteLevel = 0;
    s.flashFrame = 2;
    s.impactX = PlayerX + 100;
    s.impactY = PlayerY;
    s.length = 100;
    const std::vector<DrawTraceEntry> t = Trace(DrawSlot1);
    bool quad = false;
    // The beam may come with other pictures, so the test looks for a stretched quad with the laser
    // image anywhere in the trace instead of comparing the whole list.
    for (const DrawTraceEntry& e : t) quad = quad || (e.op == DrawOp::ImageQuad && e.handle == Laser);
    EXPECT_TRUE(quad);
    s.length = 31;
    for (const DrawTraceEntry& e : Trace(DrawSlot1)) EXPECT_NE(e.op, DrawOp::ImageQuad);
}

void DrawBanner() {
    DrawWeaponOutBanner();
}

// The icon starts 32 above the player and rises 4 pixels a frame: after 10 frames it is at 32 + 40
// = 72, and after 15 it stops at 92. The banner picture appears only once the rise is over.
TEST_F(PlayerDrawingTest, WeaponOutBannerIconRisesSixtyPixelsThenBlinks) {
    CameraX = CameraY = 0;
    PlayerX = 400;
    PlayerY = 300;
    struct Case {
        int elapsed;
        std::vector<int> handles;
        int iconY;
    };
    const Case cases[] = {
        {0, {IconBase + 4}, 300 - 32},
        {10, {IconBase + 4}, 300 - 72},
        {16, {IconBase + 4, Banner}, 300 - 92},
        {24, {IconBase + 4}, 300 - 92},   // the picture blinks every 8 frames
        {162, {}, 0},                      // the last 32 frames blink every 2
    };
    for (const Case& c : cases) {
        // One number carries both the weapon and the time left: weapon 4 times 1000, plus the
        // frames remaining out of 192. At 162 elapsed, 30 remain, which is inside the final
        // blinking stretch.
        WeaponOutBannerTimer = static_cast<short>(4 * 1000 + 192 - c.elapsed);
        const std::vector<DrawTraceEntry> t = Trace(DrawBanner);
        EXPECT_EQ(Handles(t), c.handles) << c.elapsed;
        // A blinked-out frame leaves the trace empty, and then there is no first entry to read.
        if (!t.empty()) {
            EXPECT_EQ(t[0].y, c.iconY) << c.elapsed;
        }
    }
}

}  // namespace
