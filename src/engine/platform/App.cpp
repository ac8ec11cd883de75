/*
 * Answers the application's questions to the desktop through SDL: the user's language, opening a
 * web address, and the folders for data and cache. Failures do not throw from SDL calls; they come
 * back as "en", false or an empty string, so callers must test for those.
 */
#include "engine/platform/App.hpp"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/platform/CacheFolder.hpp"

namespace sf {

namespace {

bool IsLetter(char c) {
    // The cast matters: a negative char is undefined input for the <cctype> functions.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Takes the first usable entry in order of preference; the list ends at an entry with a null
// language. "fil" followed by "PT" gives "pt", and a null list gives "en".
std::string LanguageFromLocales(const SDL_Locale* locales) {
    for (const SDL_Locale* l = locales; l && l->language; ++l) {
        const char* s = l->language;
        // Two-letter codes only: a three-letter one cut short would name another language.
        if (IsLetter(s[0]) && IsLetter(s[1]) && s[2] == '\0')
            return std::string{Lower(s[0]), Lower(s[1])};
    }
    return "en";
}

bool IsWebAddress(const std::string& url) {
    std::string scheme;
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    for (size_t i = 0; i < colon; ++i)
        scheme += Lower(url[i]);
    if (scheme != "http" && scheme != "https") return false;
    size_t host = colon + 3;
    if (host >= url.size() || url[host] == '/') return false;  // no host
    // Refuses spaces and control characters. Without the cast, UTF-8 bytes could be negative and
    // count as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    return true;
}

}  // namespace

std::string SdlApp::language() const {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string lang = LanguageFromLocales(locales);
    SDL_free(locales);
    return lang;
}

bool SdlApp::openUrl(const std::string& url) {
    // Checked first because SDL_OpenURL() hands other schemes to the system as well.
    if (!IsWebAddress(url)) {
        LogWarning("app: refusing to open \"" + url + "\": only http:// and https:// addresses");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning("app: could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string UserDataDir() {
    char* path = SDL_GetPrefPath("Stickfray", "Stickfray");
    if (!path) {
        LogWarning(std::string("app: no user data folder: ") + SDL_GetError());
        return {};
    }
    // SDL owns the buffer's allocation, so the text is copied before SDL_free().
    std::string dir = path;
    SDL_free(path);
    return dir;
}

std::string UserCacheDir() {
    std::string dir = CacheFolder::UserDir();
    if (dir.empty()) return dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A folder that exists already sets no error.
    return ec ? std::string() : dir;
}

}  // namespace sf
