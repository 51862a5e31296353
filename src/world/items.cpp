#include "world/items.h"

#include <cstring>

#include "world/camera.h"
#include "world/object_drawing.h"

Item ItemPool[ItemPoolSize];
short ItemEndMark = 0;

void UpdateItems() {
    // placeholder until the items exist: live items are only drawn
    for (int i = 0; i < ItemEndMark && i < ItemPoolSize; ++i) DrawItem(i);
}

void ShiftItems(int first, int end) {
    if (first < 0) first = 0;
    if (end > ItemPoolSize) end = ItemPoolSize;
    for (int i = first; i < end; ++i) {
        if (ItemPool[i].state > 0) {
            ItemPool[i].x += WorldShiftX;
            ItemPool[i].y += WorldShiftY;
            ItemPool[i].baseY += WorldShiftY;
        }
    }
}

void ResetItemPool() {
    std::memset(ItemPool, 0, sizeof(ItemPool));
    ItemEndMark = 0;
}
