// Application services: the system language, opening links, quitting.
#pragma once

#include <string>
#include <vector>

namespace sf {

class AppServices {
  public:
    virtual ~AppServices() = default;
    // Two-letter language code of the user's preferred language ("en" when unknown).
    virtual std::string language() const = 0;
    // Opens a web or store address in the user's browser (never through a shell).
    virtual bool openUrl(const std::string& url) = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
};

// For headless runs and tests: remembers what was asked.
class HeadlessApp : public AppServices {
  public:
    std::string lang = "en";
    std::vector<std::string> opened;
    bool quitting = false;
    std::string language() const override { return lang; }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void quit() override { quitting = true; }
    bool quitRequested() const override { return quitting; }
};

// On a desktop: SDL_GetPreferredLocales and SDL_OpenURL.
class SdlApp : public AppServices {
  public:
    std::string language() const override;
    bool openUrl(const std::string& url) override;
    void quit() override { quitting_ = true; }
    bool quitRequested() const override { return quitting_; }

  private:
    bool quitting_ = false;
};

// The user's data folder (SDL_GetPrefPath), created if needed, ending in a path separator;
// empty on failure.
std::string UserDataDir();
// CacheFolder::UserDir(), created if needed; empty when there is none. What is kept there
// can always be made again.
std::string UserCacheDir();

}  // namespace sf
