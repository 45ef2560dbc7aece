#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// What the game may ask of the device it runs on. The platform backend plugs in the real
// actions at start-up; without one (tests, the headless simulator) they are refused
// politely and logged.
class Application {
  public:
    // Opens a web address (http or https only) in the system's browser. Anything else
    // (file:, javascript:, custom schemes, addresses with spaces or control characters) is
    // refused with a warning, because the address may come from data we do not control.
    // Answers whether the browser was asked to open it.
    static bool OpenURL(std::string_view url);

    // True for an absolute http or https address with a host and no blanks or control
    // characters.
    static bool IsWebAddress(std::string_view url);

    // The backend's way to open an address; answers success. Returns the previous opener.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static UrlOpener SetUrlOpener(UrlOpener opener);

    // The folder for the player's saved data (ends with a separator), or empty when the
    // platform has none; set by the backend.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    // Asks the main loop to end after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
};

}  // namespace Engine
