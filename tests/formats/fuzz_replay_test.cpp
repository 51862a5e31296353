// Replays every kept fuzz input (seeds and former crashes) through the same
// entry functions as the fuzz targets, so the sanitizer build checks them all.
#include <gtest/gtest.h>

#include "../support/fuzz_replay.h"
#include "fuzz/fuzz_entries.h"

TEST(FuzzReplay, ArchiveInputs) {
    EXPECT_GT(ReplayFuzzFolder("archive", FuzzArchiveImage), 0);   // the seeds are there
    ReplayFuzzFolder("archive-crashes", FuzzArchiveImage);
}

TEST(FuzzReplay, PackedDataInputs) {
    EXPECT_GT(ReplayFuzzFolder("decode", FuzzDecodeArchiveData), 0);
    ReplayFuzzFolder("decode-crashes", FuzzDecodeArchiveData);
}

TEST(FuzzReplay, DataStreamInputs) {
    EXPECT_GT(ReplayFuzzFolder("streams", FuzzDataStreams), 0);
    ReplayFuzzFolder("streams-crashes", FuzzDataStreams);
}
