#include "shell/area_title.h"

void ShowAreaTitle(int area) {
    // placeholder until the area title card exists
}
