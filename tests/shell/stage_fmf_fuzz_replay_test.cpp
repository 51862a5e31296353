/*
 * Feeds the files of two fixture folders, one after another, into RunFmfFuzzInput and checks the
 * returned code, where 1 means a map was read and 0 that it was refused. The first test holds a
 * named set of files to exact results, while the second only asks for a non-negative code. The
 * stage state is global, so each test ends by resetting it for whatever runs later in the process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz_fmf.h"
#include "shell/stage_loading.h"
#include "state/progress.h"
#include "state/stage_flow.h"
#include "world/map_layers.h"

namespace {

// The fuzz corpus replayed through the fuzz entry: every input is either read
// and decoded or refused, never a fault (the sanitizers watch the decoding).
TEST(FmfFuzzReplay, CorpusInputsAreReadOrRefused) {
    const std::map<std::string, int> expected = {
        {"small8.fmf", 1}, {"small16.fmf", 1}, {"stage6x4.fmf", 1}, {"wide.fmf", 1},
        {"truncated.fmf", 0}, {"huge_size.fmf", 0}, {"header_only.fmf", 0},
    };
    int replayed = 0;
    int loadedAsStage = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUELVARIS_FIXTURES_DIR "/fuzz/fmf")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Cleared before each input so that a 1 left by an earlier file is not added to the sum
        // again.
        StageAssetsLoaded = 0;
        const int result = RunFmfFuzzInput(bytes.data(), bytes.size());
        if (result == 1) loadedAsStage += StageAssetsLoaded;
        const auto known = expected.find(entry.path().filename().string());
        if (known != expected.end()) {
            EXPECT_EQ(result, known->second) << entry.path();
            ++replayed;
        } else {
            // A file outside the table needs no exact result, so the corpus can grow without edits
            // here.
            EXPECT_GE(result, 0) << entry.path();
        }
    }
    // Catches a named file that has vanished from the folder, which the loop alone would pass
    // over.
    EXPECT_EQ(replayed, static_cast<int>(expected.size()));
    EXPECT_GT(loadedAsStage, 0) << "no readable map went through the stage loader";
    const std::vector<unsigned char> empty;
    EXPECT_EQ(RunFmfFuzzInput(empty.data(), 0), 0);
    ResetStageLoadingState();
    ResetAreaMapState();
    ResetStageSceneryState();
    ResetMapLayers();
    ResetProgressState();
    StageAssetsLoaded = 0;
    CurrentStageId = 0;
    PreviousStageId = 0;
    KeepCheckpointFlag = 0;
}

// Every input that ever made the fuzzer fail stays here and must now be handled.
TEST(FmfFuzzReplay, KeptCrashInputsAreHandled) {
    const std::filesystem::path folder = QUELVARIS_FIXTURES_DIR "/fuzz/fmf-crashes";
    std::error_code error;
    // With the error_code overload a missing folder gives the end iterator instead of an
    // exception, so the loop then runs zero times and the test passes.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GE(RunFmfFuzzInput(bytes.data(), bytes.size()), 0) << entry.path();
    }
    ResetStageLoadingState();
    ResetAreaMapState();
    ResetStageSceneryState();
    ResetMapLayers();
    ResetProgressState();
    CurrentStageId = 0;
    PreviousStageId = 0;
    KeepCheckpointFlag = 0;
}

}  // namespace
