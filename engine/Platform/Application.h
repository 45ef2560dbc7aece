#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// What the game may ask of the device it runs on. The platform backend plugs in the real
// actions at start-up; without one (tests, the headless simulator) they are refused
// politely and logged.
class Application {
  public:
    // Opens a web address (http or https only), or one of the game's own pages, in the
    // system's browser. Anything else (file:, javascript:, custom schemes, addresses with
    // spaces or control characters) is refused with a warning, because the address may come
    // from data we do not control. Answers whether the browser was asked to open it.
    static bool OpenURL(std::string_view url);

    // True for an absolute http or https address with a host and no blanks or control
    // characters.
    static bool IsWebAddress(std::string_view url);

    // True for a page that ships with the game, named as "Pages/<name>.html" with a name of
    // letters, digits, '-' and '_': the privacy policy and the terms, readable offline.
    static bool IsGamePage(std::string_view url);

    // Where the game's pages are, put before a page's name to open it: a file address of the
    // content folder on desktop, nothing in a browser (the pages sit beside the game's page).
    // Until the backend sets it (or after it is reset to none), pages are refused like any
    // other address.
    static void SetGamePagesBase(std::optional<std::string> base);

    // The backend's way to open an address; answers success. Returns the previous opener.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // The folder for the player's saved data (ends with a separator), or empty when the
    // platform has none; set by the backend.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Runs after the player's data was saved to its folder. A browser keeps that folder in
    // memory and writes it through to its own storage from here.
    using DataSavedHook = std::function<void()>;
    static void SetDataSavedHook(DataSavedHook hook);
    static void NotifyDataSaved();

    // Asks the main loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    // Ends the game because it cannot go on (its content is broken): the main loop ends after
    // the current frame, as with Quit, and the program exits with an error saying `reason`.
    // The first reason given is kept.
    static void Stop(std::string reason);
    // Why the game was stopped; empty when it was not.
    static const std::string& stopReason();
    // Forgets a quit request and a stop.
    static void ClearQuitRequest();
};

}  // namespace Engine
