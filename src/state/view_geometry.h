// The size of the view the game draws into, and the playfield above the HUD
// strip at its bottom.
#pragma once

constexpr int ViewWidth = 896;
constexpr int ViewHeight = 504;
constexpr int PlayfieldHeight = 448;   // the view above the 56-pixel HUD strip
