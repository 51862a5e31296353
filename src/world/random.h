// The game's random number generator: a linear congruential generator that
// the title screen reseeds with 1 when a game starts.
#pragma once

void SeedRandom(unsigned int seed);
int NextRandom();   // 0-32767
