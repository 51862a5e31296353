/*
 * Steps one shared unsigned state, wrapping on overflow, so equal seeds repeat equal sequences.
 */
#include "world/random.h"

unsigned int RandomState = 1;

void SeedRandom(unsigned int seed) {
    RandomState = seed;
}

int NextRandom() {
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int>((RandomState >> 16) & 0x7FFF);
}

void ResetRandomState() {
    RandomState = 1;
}
