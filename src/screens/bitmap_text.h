// The bitmap fonts with which every menu, screen and read-out writes Latin
// text and numbers. Lower case is drawn as upper case; bytes of 128 or more
// (the halves of Shift-JIS characters) and codes the fonts lack are skipped,
// each skipped byte still taking its place.
#pragma once

// The 20-pixel font: FontGlyphs for style 1 (a selected menu entry), Font2Glyphs otherwise.
void DrawFontText(int x, int y, const char* text, int style);
// A non-negative integer right-aligned in places + 1 positions; leading zeros
// are never drawn and digits beyond the positions are lost.
void DrawFontNumber(int value, int x, int y, int places, int style);
// The same in the 16-pixel font (11 pixels apart).
void DrawSmallText(int x, int y, const char* text);
void DrawSmallNumber(int value, int x, int y, int places);
