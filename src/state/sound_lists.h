// The files of the sound effects and of the music sets. Plain data with no
// dependencies, so that the demo data generator writes exactly these files.
#pragma once

#include <cstddef>
#include <iterator>

// The three constants split the effect indexes into groups without gaps. The loaders and the
// release ranges both rely on these borders, so moving one means renumbering the effects beyond
// it.
constexpr int CommonSoundCount = 44;        // effects 0-43
constexpr int FirstAreaSound = 44;          // effects 44-45
constexpr int FirstStageSound = 46;         // effects 46-52

// The position in this array is the effect index: cursor.wav is 0 and switch.wav is 43. Inserting
// a file in the middle would shift the sounds of the indexes after it.
inline constexpr const char* CommonSoundFiles[CommonSoundCount] = {
    "data/se/menu/cursor.wav",         "data/se/menu/ok.wav",           "data/se/menu/cancel.wav",
    "data/se/jiki/jump.wav",           "data/se/jiki/vernia.wav",       "data/se/jiki/vernia_ng.wav",
    "data/se/jiki/change.wav",         "data/se/jiki/item.wav",         "data/se/jiki/damage.wav",
    "data/se/jiki/death.wav",          "data/se/jiki/w1_drill.wav",     "data/se/jiki/w2_sub.wav",
    "data/se/jiki/w3_machingun.wav",   "data/se/jiki/w4_shotgun.wav",   "data/se/jiki/w5_rocket.wav",
    "data/se/jiki/w5_rocket_baku.wav", "data/se/jiki/w6_homing.wav",    "data/se/jiki/w7_lightning.wav",
    "data/se/jiki/w8_disrupter.wav",   "data/se/jiki/xburst.wav",       "data/se/hint.wav",
    "data/se/hit.wav",                 "data/se/enemy_death0.wav",      "data/se/enemy_death1.wav",
    "data/se/enemy_death2.wav",        "data/se/boss_death.wav",        "data/se/enemy_shot0.wav",
    "data/se/enemy_shot1.wav",         "data/se/enemy_shot2.wav",       "data/se/missile.wav",
    "data/se/gre_launch.wav",          "data/se/gre_baku.wav",          "data/se/enemy_charge.wav",
    "data/se/enemy_beam0.wav",         "data/se/enemy_beam1.wav",       "data/se/enemy_beam2.wav",
    "data/se/enemy_walk0.wav",         "data/se/enemy_walk1.wav",       "data/se/kabehoukai0.wav",
    "data/se/kabehoukai1.wav",         "data/se/kabehoukai2.wav",       "data/se/gate_open.wav",
    "data/se/gate_close.wav",          "data/se/switch.wav",
};

// An effect of an area or stage group: its index and its file.
struct SoundEffectFile {
    // An index into the whole effect table, not a position within the group, so 44-45 for an area
    // and 46-52 for a stage.
    short index;
    const char* file;
};

struct AreaSoundList {
    short area;
    SoundEffectFile effects[2];
    // Number of filled entries. A short list leaves the rest as index 0 with a null file, and
    // reading those would overwrite the first common sound.
    int count;
};

// An area without an entry, such as area 1, gets no area sounds, and its two slots stay at handle
// 0.
inline constexpr AreaSoundList AreaSoundLists[] = {
    {3, {{44, "data/se/area3/volcano.wav"}}, 1},
    {5, {{44, "data/se/area5/fall.wav"}, {45, "data/se/area5/bubble_slime.wav"}}, 2},
};

// Holds up to five effects, though the stage group has seven indexes.
struct StageSoundList {
    short stageId;
    SoundEffectFile effects[5];
    int count;
};

// Indexes may be skipped: stage 120 fills 47 and leaves 46 empty, so rail.wav keeps the index it
// has in stage 119. The same file may also take different indexes, as jet.wav does in stages 1 and
// 524.
inline constexpr StageSoundList StageSoundLists[] = {
    {1,
     {{46, "data/se/area1/lightning.wav"},
      {47, "data/se/area1/stage1/bokan.wav"},
      {48, "data/se/area1/stage1/jet.wav"},
      {49, "data/se/area1/stage1/don.wav"},
      {50, "data/se/area1/stage1/run.wav"}},
     5},
    {3, {{46, "data/se/area1/lightning.wav"}}, 1},
    {111, {{46, "data/se/area2/stage111/saw.wav"}}, 1},
    {115, {{46, "data/se/area2/stage111/saw.wav"}}, 1},
    {119, {{46, "data/se/area2/stage119/blade.wav"}, {47, "data/se/area2/stage119/rail.wav"}}, 2},
    {120, {{47, "data/se/area2/stage119/rail.wav"}}, 1},
    {307, {{46, "data/se/area4/stage307/jump.wav"}, {47, "data/se/area4/stage307/landing.wav"}}, 2},
    {320, {{46, "data/se/area2/stage119/blade.wav"}}, 1},
    {520, {{46, "data/se/area2/stage119/blade.wav"}}, 1},
    {526, {{46, "data/se/area2/stage119/blade.wav"}}, 1},
    {504,
     {{47, "data/se/area6/stage504/enemy_walk0.wav"},
      {48, "data/se/area6/stage504/catch.wav"},
      {49, "data/se/area6/stage504/throw.wav"}},
     3},
    {524, {{46, "data/se/area1/stage1/jet.wav"}}, 1},
};

// Music play types: 1 once, 3 looping, -1 an empty channel.
constexpr int MusicOnce = 1;
constexpr int MusicLooping = 3;
constexpr int MusicEmpty = -1;

// A null file goes together with MusicEmpty. LoadMusicSet skips such a channel, and
// PlayMusicChannel then starts nothing on it.
struct MusicChannelFile {
    const char* file;    // nullptr: empty
    int playType;
};

// LoadMusicSet refuses set numbers from this value up. The 3 channels per set below have to agree
// with MusicChannelCount in sound.h, which this header does not include.
constexpr int MusicSetCount = 10;

// Set 0 the title, 1-6 the areas, 7 no stage, 8 stage 523, 9 the ending stage.
inline constexpr MusicChannelFile MusicSets[MusicSetCount][3] = {
    {{"data/music/titl.ogg", MusicOnce}, {nullptr, MusicEmpty}, {nullptr, MusicEmpty}},
    {{"data/music/bgm1.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {"data/se/area1/rain.wav", MusicLooping}},
    {{"data/music/bgm2.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {"data/music/pzf.ogg", MusicLooping}},
    {{"data/music/bgm3.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {nullptr, MusicEmpty}},
    {{"data/music/bgm4.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {"data/music/pzf.ogg", MusicLooping}},
    {{"data/music/bgm5.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {nullptr, MusicEmpty}},
    {{"data/music/bgm6.ogg", MusicLooping}, {"data/music/boss.ogg", MusicLooping}, {"data/music/pzf.ogg", MusicLooping}},
    {{nullptr, MusicEmpty}, {nullptr, MusicEmpty}, {nullptr, MusicEmpty}},
    {{nullptr, MusicEmpty}, {nullptr, MusicEmpty}, {"data/music/lastboss.ogg", MusicLooping}},
    {{"data/music/ending.ogg", MusicOnce}, {nullptr, MusicEmpty}, {nullptr, MusicEmpty}},
};
