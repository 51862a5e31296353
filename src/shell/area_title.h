// The area title card.
#pragma once

void ShowAreaTitle(int area);
