// Start and end of the platform, the window, screen modes, the message pump
// and the flip. Frames are composed on the CPU; the flip puts the back buffer
// on the window by the cheapest way there is: an SDL renderer on a real GPU
// (one streaming texture a frame, stretched by the GPU), otherwise the
// window's own surface (shared memory on X11), never OpenGL on a CPU rasteriser.
#include "formats/data_streams.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "platform/test_seams.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

SDL_Window* PlatformWindow = nullptr;
SDL_Renderer* PlatformRenderer = nullptr;
PixelImage BackBufferImage{};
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

char RequestedPath[32] = "auto";
char ChosenPath[32] = "";
int RequestedThreads = 0;   // 0: the compositor's default
SDL_Texture* FrameTexture = nullptr;   // the back buffer's copy on a renderer
SDL_Texture* ViewTexture = nullptr;    // the view's, when it alone makes the frame

bool NamesCpuRasteriser(const char* name) {
    static const char* const Rasterisers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"};
    for (const char* rasteriser : Rasterisers) {
        if (name != nullptr && std::strstr(name, rasteriser) != nullptr) {
            return true;
        }
    }
    return false;
}

// True when the render driver runs on a GPU: tried on a hidden window of its own,
// and for OpenGL drivers told apart from Mesa's CPU rasterisers by GL_RENDERER.
bool RendererRunsOnGpu(int index, const SDL_RendererInfo& info) {
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0 || std::strcmp(info.name, "software") == 0) {
        return false;
    }
    const bool gl = std::strncmp(info.name, "opengl", 6) == 0;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0));
    if (probe == nullptr) {
        return false;
    }
    bool onGpu = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, index, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) {
        onGpu = true;
        if (gl) {
            using GetString = const unsigned char* (*)(unsigned int);
            auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned int GlRenderer = 0x1F01;
            const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
            onGpu = name != nullptr && !NamesCpuRasteriser(name);
        }
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return onGpu;
}

// "surface", or the name of the SDL render driver to present with. A driver
// asked for (SDL_RENDER_DRIVER, or the test seam) is used as it is.
void ChoosePresentPath() {
    std::strcpy(ChosenPath, "surface");
    const char* asked = std::strcmp(RequestedPath, "auto") != 0 ? RequestedPath : SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked != nullptr && asked[0] != '\0') {
        if (std::strlen(asked) < sizeof(ChosenPath)) {
            std::strcpy(ChosenPath, asked);
        }
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        return;
    }
    const int count = SDL_GetNumRenderDrivers();
    for (int index = 0; index < count; ++index) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(index, &info) == 0 && RendererRunsOnGpu(index, info) &&
            std::strlen(info.name) < sizeof(ChosenPath)) {
            std::strcpy(ChosenPath, info.name);
            return;
        }
    }
}

bool UsesRenderer() {
    return std::strcmp(ChosenPath, "surface") != 0;
}

// The back buffer and, on a renderer, its streaming texture, at the screen mode's size.
int ResizeBackBuffer() {
    FlushDrawCommands();
    if (BackBufferImage.width != ScreenWidth || BackBufferImage.height != ScreenHeight) {
        std::uint32_t* pixels = AllocatePixels(ScreenWidth, ScreenHeight);
        if (pixels == nullptr) {
            return -1;
        }
        FreePixels(BackBufferImage.pixels);
        BackBufferImage = PixelImage{pixels, ScreenWidth, ScreenHeight, ScreenWidth, false};
    }
    if (PlatformRenderer != nullptr) {
        int w = 0;
        int h = 0;
        if (FrameTexture == nullptr || SDL_QueryTexture(FrameTexture, nullptr, nullptr, &w, &h) != 0 ||
            w != ScreenWidth || h != ScreenHeight) {
            if (FrameTexture != nullptr) {
                SDL_DestroyTexture(FrameTexture);
            }
            FrameTexture = SDL_CreateTexture(PlatformRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                             ScreenWidth, ScreenHeight);
            if (FrameTexture == nullptr) {
                return -1;
            }
            SDL_SetTextureBlendMode(FrameTexture, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(FrameTexture, SDL_ScaleModeLinear);
        }
        SDL_RenderSetLogicalSize(PlatformRenderer, ScreenWidth, ScreenHeight);
    }
    return 0;
}

// The largest rectangle of the back buffer's shape inside width x height, centred.
SDL_Rect LetterboxIn(int width, int height) {
    SDL_Rect r{0, 0, width, height};
    if (BackBufferImage.width <= 0 || BackBufferImage.height <= 0) {
        return r;
    }
    const long long wide = static_cast<long long>(width) * BackBufferImage.height;
    const long long tall = static_cast<long long>(height) * BackBufferImage.width;
    if (wide > tall) {
        r.w = static_cast<int>(tall / BackBufferImage.height);
    } else {
        r.h = static_cast<int>(wide / BackBufferImage.width);
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// The frame onto the window surface. When the back buffer holds nothing but the
// view stretched into it on black, the view is stretched straight onto the
// window; otherwise the back buffer is copied (same size) or stretched there.
void PresentOnSurface() {
    int viewX1 = 0, viewY1 = 0, viewX2 = 0, viewY2 = 0;
    const PixelImage* view = FlushAllButFinalStretch(&BackBufferImage, &viewX1, &viewY1, &viewX2, &viewY2);
    SDL_Surface* surface = SDL_GetWindowSurface(PlatformWindow);
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
        surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu) {
        return;
    }
    SDL_LockSurface(surface);
    PixelImage window{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4, false};
    SDL_Rect r = LetterboxIn(surface->w, surface->h);
    if (view == nullptr && r.w == BackBufferImage.width && r.h == BackBufferImage.height) {
        for (int row = 0; row < r.h; ++row) {
            std::memcpy(window.pixels + static_cast<std::ptrdiff_t>(row + r.y) * window.pitch + r.x,
                        BackBufferImage.pixels + static_cast<std::ptrdiff_t>(row) * BackBufferImage.pitch,
                        static_cast<std::size_t>(r.w) * 4);
        }
    } else if (view == nullptr) {
        StretchImageNow(BackBufferImage, &window, r.x, r.y, r.x + r.w, r.y + r.h);
    } else {
        // The view's rectangle of the back buffer, taken to the window's scale.
        const auto scale = [](int value, int to, int from) {
            return static_cast<int>((static_cast<long long>(value) * to * 2 + from) / (2LL * from));
        };
        const auto scaleX = [&](int x) { return r.x + scale(x, r.w, BackBufferImage.width); };
        const auto scaleY = [&](int y) { return r.y + scale(y, r.h, BackBufferImage.height); };
        r = SDL_Rect{scaleX(viewX1), scaleY(viewY1), scaleX(viewX2) - scaleX(viewX1), scaleY(viewY2) - scaleY(viewY1)};
        StretchImageNow(*view, &window, r.x, r.y, r.x + r.w, r.y + r.h);
    }
    // Around the picture the window is black.
    for (int row = 0; row < surface->h; ++row) {
        std::uint32_t* line = window.pixels + static_cast<std::ptrdiff_t>(row) * window.pitch;
        if (row < r.y || row >= r.y + r.h) {
            std::fill(line, line + surface->w, 0xFF000000u);
        } else {
            std::fill(line, line + r.x, 0xFF000000u);
            std::fill(line + r.x + r.w, line + surface->w, 0xFF000000u);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(PlatformWindow);
}

// The frame through the renderer: one streaming texture a frame, the view's
// own when the back buffer holds nothing but the view stretched into it on
// black (the renderer stretches it to the window), else the back buffer's.
void PresentOnRenderer() {
    SDL_Rect place{0, 0, 0, 0};
    int x2 = 0, y2 = 0;
    const PixelImage* view = FlushAllButFinalStretch(&BackBufferImage, &place.x, &place.y, &x2, &y2);
    place.w = x2 - place.x;
    place.h = y2 - place.y;
    const PixelImage& frame = view != nullptr ? *view : BackBufferImage;
    SDL_Texture** texture = view != nullptr ? &ViewTexture : &FrameTexture;
    int w = 0;
    int h = 0;
    if (*texture == nullptr || SDL_QueryTexture(*texture, nullptr, nullptr, &w, &h) != 0 || w != frame.width ||
        h != frame.height) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
        }
        // Made once, at the first frame of that size.
        *texture = SDL_CreateTexture(PlatformRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height);
        if (*texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(*texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(*texture, nullptr, frame.pixels, frame.pitch * 4);
    SDL_SetRenderDrawColor(PlatformRenderer, 0, 0, 0, 255);
    SDL_RenderClear(PlatformRenderer);
    SDL_RenderCopy(PlatformRenderer, *texture, nullptr, view != nullptr ? &place : nullptr);
    SDL_RenderPresent(PlatformRenderer);
}

// Full screen in a display mode of exactly the size, else a desktop-sized
// full-screen window with the picture scaled into it.
int ApplyWindowMode() {
    if (PlatformWindow == nullptr) {
        return -1;
    }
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
    // The back buffer is always the mode's size; the flip letterboxes it into the window.
    if (ResizeBackBuffer() != 0) {
        result = -1;
    }
    if (CurrentDraw.target == BackBufferTarget) {
        // The clip follows the new size, as when the back buffer is selected.
        CurrentDraw.clipX1 = 0;
        CurrentDraw.clipY1 = 0;
        CurrentDraw.clipX2 = BackBufferImage.width;
        CurrentDraw.clipY2 = BackBufferImage.height;
    }
    return result;
}

void CloseAll() {
    DiscardDrawCommands();
    StopCompositor();
    ReleaseAllHandles();
    StopText();
    StopSoundSystem();
    ClosePadDevices();
    ResetTextFiles();
    for (SDL_Texture** texture : {&FrameTexture, &ViewTexture}) {
        if (*texture != nullptr) {
            SDL_DestroyTexture(*texture);
            *texture = nullptr;
        }
    }
    if (PlatformRenderer != nullptr) {
        SDL_DestroyRenderer(PlatformRenderer);
        PlatformRenderer = nullptr;
    }
    FreePixels(BackBufferImage.pixels);
    BackBufferImage = PixelImage{};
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
    // The window surface goes to the display by shared memory, not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    ChoosePresentPath();
    PlatformWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth, ScreenHeight,
                                      SDL_WINDOW_HIDDEN);
    bool presentable = PlatformWindow != nullptr;
    if (presentable && UsesRenderer()) {
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, ChosenPath) == 0) {
                index = i;
            }
        }
        PlatformRenderer = index >= 0 ? SDL_CreateRenderer(PlatformWindow, index, 0) : nullptr;
        if (PlatformRenderer == nullptr) {
            std::strcpy(ChosenPath, "surface");   // an unknown or failing driver: the surface still works
        }
    }
    if (presentable) {
        StartCompositor(RequestedThreads > 0 ? RequestedThreads : DefaultCompositorThreads());
        presentable = ResizeBackBuffer() == 0;
    }
    if (!presentable) {
        std::fprintf(stderr, "quelvaris: cannot open the window: %s\n", SDL_GetError());
        CloseAll();
        return -1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    StartSoundSystem();   // no audio device: sounds just fail to load
    StartText();
    ResetDrawState();   // injected input is left alone: a test may set it up before the start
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
    if (!PixelDrawingOn()) {
        return 0;
    }
    if (PlatformRenderer != nullptr) {
        PresentOnRenderer();
    } else {
        PresentOnSurface();
    }
    return 0;
}

void RequestPresentPath(const char* name) {
    const char* chosen = name != nullptr && std::strlen(name) < sizeof(RequestedPath) ? name : "auto";
    std::strcpy(RequestedPath, chosen);
}

const char* CurrentPresentPath() {
    return PlatformStarted ? ChosenPath : "";
}

int SetDrawThreads(int threads) {
    RequestedThreads = threads > 0 ? threads : 0;
    if (PlatformStarted) {
        FlushDrawCommands();
        StartCompositor(RequestedThreads > 0 ? RequestedThreads : DefaultCompositorThreads());
    }
    return RequestedThreads > 0 ? RequestedThreads : DefaultCompositorThreads();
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
