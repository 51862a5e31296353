#include "world/object_drawing.h"

void DrawLetterbox() {
    // placeholder until object drawing exists
}
