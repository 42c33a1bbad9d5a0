// The device around the game on the desktop: web pages, the screen, the screen saver, the user's locales and
// data folder.

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/services.h"
#include "platform/sdl/web_page.h"

namespace glimra {

namespace {

class SdlApplication final : public Application {
public:
    SdlApplication(Engine& engine, SDL_Window* window, bool headless)
        : engine_(engine), window_(window), headless_(headless) {
#ifdef __EMSCRIPTEN__
        canQuit = false;  // a page cannot close its own tab
        canLeave = true;  // but it can go back to where the player came from
#endif
    }

    void LeavePage() override {
#ifdef __EMSCRIPTEN__
        LeaveWebPage();
#endif
    }

    bool OpenURL(const std::string& url) override {
        // The addresses come from the settings, which a file in the data folder may override.
        if (!IsWebAddress(url)) {
            engine_.log().Warning("not opening " + url + ": only http and https pages are opened");
            return false;
        }
#ifdef __EMSCRIPTEN__
        OpenInNewTab(url);
        return true;
#else
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        engine_.log().Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
#endif
    }

    int ScreenHeight() const override {
        // Headless there is no screen: the game sees the canvas's height, as on a phone of that size.
        const int canvas = static_cast<int>(engine_.canvasHeight());
        if (headless_) return canvas;
        // The window is the game's screen: its drawable height, in pixels.
        int w = 0, h = 0;
        if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
        return h > 0 ? h : canvas;
    }

    void SetSleepTimeout(int seconds) override {
        // The desktop knows no per-app timeout: any timeout at all lets the screen saver run again.
        if (seconds < 0)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    bool PrefersDarkTheme() const override {
#ifdef __EMSCRIPTEN__
        return PagePrefersDark();
#else
        return false;  // SDL 2.26 cannot tell the desktop's colour scheme
#endif
    }

    bool SetClipboardText(const std::string& text) override {
#ifdef __EMSCRIPTEN__
        if (WriteClipboard(text)) {
#else
        if (SDL_SetClipboardText(text.c_str()) == 0) {
#endif
            engine_.log().Info("Copied " + std::to_string(text.size()) + " bytes to the clipboard");
            return true;
        }
        engine_.log().Warning(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    }

#ifdef __EMSCRIPTEN__
    void Share(const std::string& text, std::function<void(ShareOutcome)> done) override {
        ShareThroughPage(text, std::move(done));
    }
#endif

private:
    Engine& engine_;
    SDL_Window* window_;
    bool headless_;
};

}  // namespace

std::unique_ptr<Application> MakeSdlApplication(Engine& engine, SDL_Window* window, bool headless) {
    return std::make_unique<SdlApplication>(engine, window, headless);
}

std::vector<std::string> SdlPreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country && *l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    SDL_free(locales);
    return out;
}

std::string DefaultDataDir() {
#ifdef __EMSCRIPTEN__
    // The page mounts the browser's storage for the game there, and loads it, before the program starts.
    return "/data";
#endif
    char* pref = SDL_GetPrefPath("", "glimra");
    if (!pref) return {};
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir;
}

}  // namespace glimra
