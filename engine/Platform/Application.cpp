/*
 * Holds the process-wide state behind Application's static methods and decides which addresses
 * reach the browser. The backend installs the opener, the hook and the paths; OpenURL then sorts
 * an address into game page or web address, completes it and passes it to the opener. Quit and
 * Stop merely record a request, which takes effect when the main loop reads quitRequested.
 */
#include "engine/Platform/Application.h"

#include <cctype>
#include <optional>
#include <utility>

#include "engine/Log/Log.h"

namespace Engine {

namespace {
struct AppState {
    Application::UrlOpener opener;
    Application::DataSavedHook saved;
    std::string dataPath;
    // None means pages are refused; an empty string is a real base that leaves the page's name as
    // it is.
    std::optional<std::string> pagesBase;
    bool quit = false;
    std::string stopReason;
};
AppState& TheApp() {
    static AppState state;
    return state;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// The scheme for the refusal message, cut short and stripped of anything unprintable so
// a hostile address cannot forge log lines.
std::string SchemeForLog(std::string_view url) {
    std::string out;
    for (char c : url) {
        // The length limit also bounds text that has no colon at all.
        if (c == ':' || out.size() >= 16)
            break;
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')
            out += c;
        else
            return "?";
    }
    return out.empty() ? "none" : out;
}
}  // namespace

bool Application::IsWebAddress(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // Without the cast, bytes of 0x80 and above would be negative where char is signed, and UTF-8
    // text would be taken for control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    // A host must follow: "https://" alone or "https:///path" opens nothing sensible.
    if (rest >= url.size())
        return false;
    char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool Application::IsGamePage(std::string_view url) {
    constexpr std::string_view folder = "Pages/", ending = ".html";
    // The length must exceed both fixed parts together, 11 characters, so "Pages/.html" with its
    // empty name fails.
    if (url.size() <= folder.size() + ending.size() || url.substr(0, folder.size()) != folder ||
        url.substr(url.size() - ending.size()) != ending)
        return false;
    // With no dot or slash allowed in the name, a page can't lead out of its folder.
    for (char c : url.substr(folder.size(), url.size() - folder.size() - ending.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

void Application::SetGamePagesBase(std::optional<std::string> base) {
    TheApp().pagesBase = std::move(base);
}

bool Application::OpenURL(std::string_view url) {
    // Without a base a page falls through to the web address test, which it fails for lack of a
    // scheme.
    const bool page = IsGamePage(url) && TheApp().pagesBase;
    if (!page && !IsWebAddress(url)) {
        Log::Warning("OpenURL refused an address with scheme \"" + SchemeForLog(url) +
                     "\": only http and https addresses are opened");
        return false;
    }
    std::string address = page ? *TheApp().pagesBase + std::string(url) : std::string(url);
    if (!TheApp().opener) {
        Log::Warning("OpenURL: no browser on this platform; not opened: " + address);
        return false;
    }
    if (!TheApp().opener(address)) {
        Log::Warning("OpenURL: the system could not open " + address);
        return false;
    }
    return true;
}

Application::UrlOpener Application::SetUrlOpener(UrlOpener opener) {
    // Handing back the old opener lets a caller put it back later.
    return std::exchange(TheApp().opener, std::move(opener));
}

const std::string& Application::persistentDataPath() {
    // The reference is to the shared string, so a later SetPersistentDataPath changes what a kept
    // reference reads.
    return TheApp().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    TheApp().dataPath = std::move(path);
}

void Application::SetDataSavedHook(DataSavedHook hook) {
    TheApp().saved = std::move(hook);
}
void Application::NotifyDataSaved() {
    if (TheApp().saved)
        TheApp().saved();
}

void Application::Quit() {
    TheApp().quit = true;
}
bool Application::quitRequested() {
    return TheApp().quit;
}
void Application::Stop(std::string reason) {
    TheApp().quit = true;
    // An empty reason gets a default text, because an empty stopReason means the game was not
    // stopped.
    if (TheApp().stopReason.empty())
        TheApp().stopReason = reason.empty() ? std::string("the game stopped") : std::move(reason);
}
const std::string& Application::stopReason() {
    return TheApp().stopReason;
}
void Application::ClearQuitRequest() {
    TheApp().quit = false;
    // Stop keeps the first reason it finds, so one left here would hide the reason of the next
    // stop.
    TheApp().stopReason.clear();
}

}  // namespace Engine
