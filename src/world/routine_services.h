// Everything a behaviour routine of src/enemies/ uses of the shell and the
// world. A routine file includes this header, the pool records
// (world/object_pools.h) and its own header, and nothing else.
#pragma once

// The platform, for the few looping sounds (StartSound with PlayLooping,
// IsSoundPlaying, StopSoundHandle) and the staff roll text.
#include "platform/platform.h"

// Stage flow: CurrentStageId, FrameCounter, StageExitFlag,
// StageTransitionCounter, NextStageId.
#include "state/stage_flow.h"
// CurrentArea.
#include "state/area_sprites.h"
// Progress: AreaEventFlags (in LiveProgress), SetAreaEventFlag,
// TestAreaEventFlag, CheckpointNumber, the checkpoint record, SaveMarks.
#include "state/progress.h"
// Input: GetActionCounter, ScriptedInputMode, ScriptedButtons.
#include "state/input.h"
// Messages: ShowMessageText, MessageWindowOpen.
#include "state/message_text.h"
// Sounds and music: SoundEffectHandles, RequestSoundEffect, SoundRequestFlags,
// SoundCooldowns, IsSoundEffectPlaying, PlayMusicChannel, StopMusic; the
// volume options SoundVolume and MusicVolume.
#include "state/options.h"
#include "state/sound.h"
// HudHiddenFlag, the staff roll lines and their scroll.
#include "state/hud_state.h"

// Numbers: TruncToInt, angles in 1024ths of a turn, the sine and cosine
// tables, the angle, turn and approach helpers, CirclesOverlap.
#include "world/angles.h"
#include "world/numeric.h"
// Random numbers: NextRandom.
#include "world/random.h"
// Difficulty and balance: Difficulty, BalanceTable, ForceInsaneBalance and the
// balance helpers.
#include "state/difficulty.h"
// The camera and the view: CameraX, CameraY, the limits and their targets,
// FadeAlpha, the world shift, screen shake, ScreenX, ScreenY, the view size.
#include "state/view_geometry.h"
#include "world/camera.h"
// Off-view tests and enemy drawing: IsOffScreen, IsOffScreenX, IsOffScreenY,
// IsBoxOffScreen, DrawEnemy.
#include "world/object_drawing.h"
// Map queries: MapWidth, MapHeight, the map layers and their getters, surface
// searches, box movement and point sweeps.
#include "world/box_movement.h"
#include "world/map_layers.h"
#include "world/map_searches.h"
#include "world/point_sweeps.h"
// The player: position, box and hit circles, velocity, facing, aim, state,
// damage and knock-back, the weapons and the live player shots.
#include "world/player.h"
#include "world/player_aim.h"
#include "world/player_damage.h"
#include "world/player_shots.h"
#include "world/weapons.h"
// Checkpoints: RecordCheckpoint, ActivateSavePoint.
#include "world/checkpoints.h"
// Creation and the frame around the routines: CreateEnemy, CreatePart,
// AttachPartA, AttachPartB, FireEnemyBullet, LinkBulletToPart, CreateMissile,
// RandomSpread, RollWheelAngle, GetLegFrame, SpawnEffect, items, enemy
// bullets (UpdateBeamBullet), missiles (UpdateMissile), UpdateEnemyBand, UpdateEnemy, UpdateEnemyActivation,
// DespawnEnemyOffView, UpdatePart and the part placements.
#include "world/effects.h"
#include "world/enemy_bullets.h"
#include "world/enemy_update.h"
#include "world/explosions.h"
#include "world/items.h"
#include "world/missiles.h"
#include "world/object_creation.h"
#include "world/part_update.h"
// Enemy helpers: facing and turning, animation, RegisterSolidEnemy,
// KnockDownEnemy, gravity and snapping, ProbeEnemySurface,
// SteerMissileTowardPlayer, SpawnExhaustSpark, recoil, mirroring, tilt and wheels.
#include "world/enemy_helpers.h"
// Walkers and crawlers: MoveWalkerEnemy, GetDirectionTo, ClampTargetToView,
// InitWallCrawler, MoveWallCrawler.
#include "world/walker_movement.h"
// Legs and limbs: UpdateLegPart, SolveTwoSegmentLeg, SolveTwoSegmentLimb,
// UpdateLimbSegment, PlaceFootOnFloor.
#include "world/legs.h"
// Hatches and boss gates: RunEnemyHatch, UpdateBossGate.
#include "world/boss_gates.h"
#include "world/hatches.h"
// The storm state that the rain storm writes and the scene drawing reads:
// StormLevel, StormCloudScrollX, LightningFlashLevel, LightningFrame.
#include "world/scene_background.h"
// Combat: DamageEnemy, DamagePart, DamageMissile, HitTestEnemy,
// HitTestEnemyBody, HitTestEnemyPair, HitTestEnemyPlayer, HitTestPartPlayer.
#include "world/hit_tests.h"

// Still to come, each under this name in the header of its topic, included
// here once it exists:
// - stage scripts: SwitchStageMusic, RunArea6MusicScript,
//   RunStage320DefeatScript, SetStage307CameraLimit.
