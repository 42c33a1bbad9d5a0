#pragma once
// The device around the game: screen size, sleep timeout, web pages, quitting.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimra {

/// How handing a text on ended: through the device's share sheet, onto the clipboard, neither (refused, or no
/// clipboard), or the player closed the sheet without sharing.
enum class ShareOutcome { Shared, Copied, Failed, Cancelled };

class Application {
public:
    virtual ~Application() = default;
    /// Opens a web or store page in the device's browser; false when the device could not open it (no browser,
    /// a malformed address), so the game can tell the player.
    virtual bool OpenURL(const std::string& url) = 0;
    /// Height of the screen in pixels (a screen with no pixels of its own, headless, answers the canvas's height).
    virtual int ScreenHeight() const = 0;
    /// Seconds until the screen sleeps; negative: never.
    virtual void SetSleepTimeout(int seconds) = 0;
    /// False where the game cannot end itself (a page in a browser tab): nothing then offers to quit. The backend
    /// sets it as it makes the device.
    bool canQuit = true;
    /// True where the game runs in a page it can leave the way the browser's back would (a browser tab or an
    /// installed web app): the exit panel then offers to leave. The backend sets it as it makes the device.
    bool canLeave = false;
    /// Leaves the game's page: back to the page the player came from; with none behind, the window is asked to
    /// close, and where it stays the player is told the game can now be closed. Nothing where `canLeave` is false.
    virtual void LeavePage() {}
    /// True when the device asks apps for a dark look (a browser's dark colour scheme); false where it cannot tell.
    virtual bool PrefersDarkTheme() const { return false; }
    /// What the device asks of apps beyond the colour scheme: less motion, more contrast (a browser's
    /// prefers-reduced-motion and prefers-contrast: more). Set by whoever can ask the device; false otherwise.
    bool systemReducesMotion = false;
    bool systemMoreContrast = false;
    /// Puts `text` (UTF-8) on the device's clipboard; false when the device has none or refused it.
    virtual bool SetClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
    /// Hands `text` to the device's share sheet where it has one, else puts it on the clipboard; `done` runs once,
    /// on the main thread, with how that ended: at once here, perhaps frames later where the device answers late
    /// (a browser's sheet and clipboard do).
    virtual void Share(const std::string& text, std::function<void(ShareOutcome)> done) {
        done(SetClipboardText(text) ? ShareOutcome::Copied : ShareOutcome::Failed);
    }
};

/// Whether `url` is a page the device may open: an http or https address with a host, free of spaces and control
/// characters. Anything else (a local file, a script, another app's scheme) is never handed to the device.
bool IsWebAddress(std::string_view url);

/// Remembers what it was asked; the screen is 1920 pixels high. Pages open unless `urlsOpen` is cleared.
class FakeApplication : public Application {
public:
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return urlsOpen;
    }
    int ScreenHeight() const override { return screenHeight; }
    void SetSleepTimeout(int seconds) override { sleepTimeout = seconds; }
    bool SetClipboardText(const std::string& text) override {
        clipboard.push_back(text);
        return true;
    }
    void Share(const std::string& text, std::function<void(ShareOutcome)> done) override {
        if (!answerSharesLater) return Application::Share(text, std::move(done));
        shared.push_back(text);
        pendingShares.push_back(std::move(done));
    }
    bool PrefersDarkTheme() const override { return prefersDark; }
    void LeavePage() override { ++pagesLeft; }
    /// When set, a share waits for the test to answer it: its text goes to `shared`, its answer to `pendingShares`.
    bool answerSharesLater = false;
    std::vector<std::string> shared;
    std::vector<std::function<void(ShareOutcome)>> pendingShares;
    std::vector<std::string> openedUrls;
    /// How many times LeavePage was asked.
    int pagesLeft = 0;
    /// Every text put on the clipboard, oldest first.
    std::vector<std::string> clipboard;
    bool urlsOpen = true;
    /// What PrefersDarkTheme answers.
    bool prefersDark = false;
    int screenHeight = 1920;
    int sleepTimeout = 0;
};

}  // namespace glimra
