// Start and end of the platform, the window, screen modes, the message pump
// and the flip.
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"
#include "formats/data_streams.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <cstring>

SDL_Window* PlatformWindow = nullptr;
SDL_Renderer* PlatformRenderer = nullptr;
bool PlatformStarted = false;

namespace {

bool WindowedWanted = true;
bool WindowClosed = false;
bool CloseSimulated = false;
int ScreenWidth = 640;
int ScreenHeight = 480;
int ScreenRefresh = 60;

// SDL turns SIGINT and SIGTERM into a closed window; a hang-up (the terminal
// that ran the game was closed) must end the game the same way, with its
// exit-time writes, instead of killing it.
volatile std::sig_atomic_t HangupSeen = 0;
struct sigaction HangupBefore {};
bool HangupHandled = false;

extern "C" void OnHangup(int) {
    HangupSeen = 1;
}

void HandleHangup() {
    HangupSeen = 0;
    struct sigaction action {};
    action.sa_handler = OnHangup;
    sigemptyset(&action.sa_mask);
    HangupHandled = sigaction(SIGHUP, &action, &HangupBefore) == 0;
}

void RestoreHangup() {
    if (HangupHandled) {
        sigaction(SIGHUP, &HangupBefore, nullptr);
        HangupHandled = false;
    }
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when there is
// no display: the game would run unseen. Those are used only when asked for.
bool UnseenDriverNobodyAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked == nullptr || SDL_strcasestr(asked, driver) == nullptr;
}

// Full screen in a display mode of exactly the size, else a desktop-sized
// full-screen window with the picture scaled into it.
int ApplyWindowMode() {
    if (PlatformWindow == nullptr) {
        return -1;
    }
    SDL_Texture* target = SDL_GetRenderTarget(PlatformRenderer);
    SDL_SetRenderTarget(PlatformRenderer, nullptr);
    int result = 0;
    if (WindowedWanted) {
        SDL_SetWindowFullscreen(PlatformWindow, 0);
        SDL_SetWindowSize(PlatformWindow, ScreenWidth, ScreenHeight);
        SDL_SetWindowPosition(PlatformWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        const int display = SDL_GetWindowDisplayIndex(PlatformWindow) < 0 ? 0 : SDL_GetWindowDisplayIndex(PlatformWindow);
        SDL_DisplayMode wanted{};
        wanted.w = ScreenWidth;
        wanted.h = ScreenHeight;
        wanted.refresh_rate = ScreenRefresh;
        SDL_DisplayMode closest{};
        bool exact = SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr && closest.w == ScreenWidth &&
                     closest.h == ScreenHeight;
        if (exact) {
            SDL_SetWindowSize(PlatformWindow, ScreenWidth, ScreenHeight);
            exact = SDL_SetWindowDisplayMode(PlatformWindow, &closest) == 0 &&
                    SDL_SetWindowFullscreen(PlatformWindow, SDL_WINDOW_FULLSCREEN) == 0;
        }
        if (!exact && SDL_SetWindowFullscreen(PlatformWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            result = -1;
        }
    }
    // The back buffer is always the mode's size; SDL letterboxes it into the window.
    SDL_RenderSetLogicalSize(PlatformRenderer, ScreenWidth, ScreenHeight);
    SDL_SetRenderTarget(PlatformRenderer, target);
    return result;
}

void CloseAll() {
    ReleaseAllHandles();
    StopText();
    StopSoundSystem();
    ClosePadDevices();
    ResetTextFiles();
    if (PlatformRenderer != nullptr) {
        SDL_DestroyRenderer(PlatformRenderer);
        PlatformRenderer = nullptr;
    }
    if (PlatformWindow != nullptr) {
        SDL_DestroyWindow(PlatformWindow);
        PlatformWindow = nullptr;
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    RestoreHangup();
}

}  // namespace

int ChangeWindowMode(int windowed) {
    WindowedWanted = windowed != 0;
    if (PlatformStarted) {
        return ApplyWindowMode();
    }
    return 0;
}

int InitPlatform() {
    if (PlatformStarted) {
        return -1;
    }
    // Ctrl+C and SIGTERM must reach the game as a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    ResetHandleTable();
    // A close simulated before the start is kept: it closes the new window.
    WindowClosed = false;
    ScreenWidth = 640;
    ScreenHeight = 480;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "quelvaris: cannot start the display: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    if (UnseenDriverNobodyAskedFor()) {
        std::fprintf(stderr, "quelvaris: no display to show the game on (SDL_VIDEODRIVER chooses a video driver)\n");
        SDL_Quit();
        return -1;
    }
    HandleHangup();
    PlatformWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth, ScreenHeight,
                                      SDL_WINDOW_HIDDEN);
    if (PlatformWindow != nullptr) {
        PlatformRenderer = SDL_CreateRenderer(PlatformWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (PlatformRenderer == nullptr) {
            PlatformRenderer = SDL_CreateRenderer(PlatformWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
    }
    if (PlatformWindow == nullptr || PlatformRenderer == nullptr) {
        std::fprintf(stderr, "quelvaris: cannot open the window: %s\n", SDL_GetError());
        CloseAll();
        return -1;
    }
    SDL_RenderSetLogicalSize(PlatformRenderer, ScreenWidth, ScreenHeight);
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    StartSoundSystem();   // no audio device: sounds just fail to load
    StartText();
    ResetDrawState();   // injected input is left alone: a test may set it up before the start
    SDL_SetRenderDrawColor(PlatformRenderer, 0, 0, 0, 255);
    SDL_RenderClear(PlatformRenderer);
    InitDataStreams();
    PlatformStarted = true;
    return 0;
}

int ShutdownPlatform() {
    if (!PlatformStarted) {
        return -1;
    }
    CloseAll();
    TermDataStreams();
    PlatformStarted = false;
    WindowClosed = false;
    CloseSimulated = false;
    return 0;
}

int SetWindowTitle(const char* title) {
    if (PlatformWindow == nullptr || title == nullptr) {
        return -1;
    }
    SDL_SetWindowTitle(PlatformWindow, title);
    return 0;
}

int SetScreenMode(int width, int height, int bits, int refreshRate) {
    if (PlatformWindow == nullptr || width <= 0 || height <= 0) {
        return -1;
    }
    ScreenWidth = width;
    ScreenHeight = height;
    ScreenRefresh = refreshRate;
    const int result = ApplyWindowMode();
    SDL_ShowWindow(PlatformWindow);
    return result;
}

int ShowMouseCursor(int show) {
    if (!PlatformStarted) {
        return -1;
    }
    SDL_ShowCursor(show != 0 ? SDL_ENABLE : SDL_DISABLE);
    return 0;
}

int PumpWindowMessages() {
    if (!PlatformStarted) {
        return -1;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            WindowClosed = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                WindowClosed = true;
            }
            break;
        case SDL_JOYDEVICEADDED:
            OpenPadDevice(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            ClosePadDevice(event.jdevice.which);
            break;
        default:
            break;
        }
    }
    if (CloseSimulated || HangupSeen != 0) {
        WindowClosed = true;
    }
    return WindowClosed ? -1 : 0;
}

int PresentBackBuffer() {
    if (!PlatformStarted) {
        return -1;
    }
    SDL_RenderPresent(PlatformRenderer);
    return 0;
}

void SimulateWindowClose() {
    CloseSimulated = true;
}

int GetWindowInfo(int* width, int* height, int* fullScreen) {
    if (PlatformWindow == nullptr) {
        if (width != nullptr) *width = 0;
        if (height != nullptr) *height = 0;
        if (fullScreen != nullptr) *fullScreen = 0;
        return -1;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(PlatformWindow, &w, &h);
    const Uint32 flags = SDL_GetWindowFlags(PlatformWindow);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    if (fullScreen != nullptr) *fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0 ? 1 : 0;
    return 0;
}
