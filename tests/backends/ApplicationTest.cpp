/*
 * Checks which addresses Application::OpenURL passes to the platform's opener and which it refuses
 * with a warning. The opener and the base address of the game's pages are set through static calls
 * and outlive a single test, so whatever a test changes has to be put back. The fixture's opener
 * records each address, which lets the tests compare exactly what would have reached a browser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log/Log.h"
#include "engine/Platform/Application.h"

namespace {

// Swaps in an opener that records instead of starting a browser.
class OpenUrlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this fixture's address, so it must be replaced before the fixture is
        // destroyed; TearDown does that with the opener returned here.
        previous = Engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        Engine::Application::SetUrlOpener(previous);
        // No value means that no place for pages is known. An empty string is different: it is a
        // valid base that leaves the page path relative.
        Engine::Application::SetGamePagesBase(std::nullopt);
    }

    std::vector<std::string> opened;
    Engine::Application::UrlOpener previous;
};

TEST_F(OpenUrlTest, OpensWebAddresses) {
    for (const char* url :
         {"https://olvan.example/privacy", "http://olvan.example", "HTTPS://Olvan.example/a?b=c#d"}) {
        // Captures per address, so the warning count belongs to this one alone.
        Engine::LogCapture log;
        EXPECT_TRUE(Engine::Application::OpenURL(url)) << url;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    }
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(OpenUrlTest, OpensTheGamesOwnPagesWhereThePlatformKeepsThem) {
    Engine::Application::SetGamePagesBase("file:///opt/parcel%20city/content/");
    EXPECT_TRUE(Engine::Application::OpenURL("Pages/privacy.html"));
    Engine::Application::SetGamePagesBase("");  // a browser: beside the game's page
    EXPECT_TRUE(Engine::Application::OpenURL("Pages/terms-of_use2.html"));
    EXPECT_EQ(opened, (std::vector<std::string>{"file:///opt/parcel%20city/content/Pages/privacy.html",
                                                "Pages/terms-of_use2.html"}));
}

TEST_F(OpenUrlTest, RefusesEverythingElseWithOneWarning) {
    // With a base set, the bad page paths below are refused for their form and not for want of a
    // base. The base being a file address does not open the way for other file addresses.
    Engine::Application::SetGamePagesBase("file:///content/");
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://olvan.example/file",
        "olvan.example/privacy",  // no scheme
        "mailto:someone@olvan.example",
        "https://",             // no host
        "https:///etc/passwd",  // no host either
        "https://olvan.example/a b",
        "https://olvan.example/\n[error] forged",
        "",
        "httpsx://olvan.example",
        "Pages/../../etc/passwd.html",  // only a plain name under Pages/ is a page
        "Pages/sub/privacy.html",
        "Pages/.html",
        "Pages/privacy.htm",
        "/Pages/privacy.html",
        "Pages/privacy.html?x=1",
    };
    for (const char* url : refused) {
        Engine::LogCapture log;
        EXPECT_FALSE(Engine::Application::OpenURL(url)) << url;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u) << url;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrlTest, RefusalNamesTheSchemeButNeverEchoesTheAddress) {
    Engine::LogCapture log;
    Engine::Application::OpenURL("file:///home/player/secret");
    ASSERT_EQ(log.entries().size(), 1u);
    // Comparing the whole text proves that no part of the path slips into the log.
    EXPECT_EQ(log.entries()[0].text,
              "OpenURL refused an address with scheme \"file\": only http and https addresses are opened");
}

TEST(OpenUrl, WithoutABrowserSaysSoAndAnswersFalse) {
    // This test has no fixture, so it restores the opener itself. The checks in between are
    // EXPECT, which carry on after a failure, so the last line is still reached.
    auto previous = Engine::Application::SetUrlOpener(nullptr);
    Engine::LogCapture log;
    EXPECT_FALSE(Engine::Application::OpenURL("https://olvan.example"));
    EXPECT_FALSE(Engine::Application::OpenURL("Pages/privacy.html"))
        << "no platform has said where pages are";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
    Engine::Application::SetUrlOpener(previous);
}

}  // namespace
