/*
 * Fills a LauncherConfig from INI text with FillFromProfileText and checks the string fields,
 * three switches and the user agent built from appName and version. It also checks
 * PublisherAddress, which joins the publisher key, or a built-in server when the key is empty,
 * with a path.
 */
#include "base/launcher_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "profile_fill.h"

TEST(LauncherConfig, ReadsEveryField) {
    // version is read from the info section, every other key from launcher.
    LauncherConfig c = FillFromProfileText(
        "[launcher]\nexe=game.exe\nupdate=http://127.0.0.1/update.ini\nappName=Demo\n"
        "news=http://127.0.0.1/news/index.htm\nappTitle=Title\ndxButton=true\n"
        "updateButton=true\ncm=true\npublisher=http://www.example.com\nupdateKey=MIIBIjAN\n"
        "updateSigner=00ff, 11ee\n[info]\nversion=1.02\n");
    EXPECT_STREQ(c.exe, "game.exe");
    EXPECT_STREQ(c.update, "http://127.0.0.1/update.ini");
    EXPECT_STREQ(c.appName, "Demo");
    EXPECT_STREQ(c.news, "http://127.0.0.1/news/index.htm");
    EXPECT_STREQ(c.appTitle, "Title");
    EXPECT_TRUE(c.dxButton);
    EXPECT_TRUE(c.updateButton);
    EXPECT_TRUE(c.cm);
    EXPECT_STREQ(c.publisher, "http://www.example.com");
    EXPECT_STREQ(c.updateKey, "MIIBIjAN");
    EXPECT_STREQ(c.updateSigner, "00ff, 11ee");
    EXPECT_STREQ(c.version, "1.02");
    // The user agent is a fixed product word followed by appName and version in parentheses,
    // separated by a slash.
    EXPECT_STREQ(c.userAgent, "TevraLaunchar (Demo/1.02)");
}

// Blanks around the value and one pair of double or single quotes are stripped before comparing.
// After that, in these cases only the exact lower-case word true turns a switch on, and empty or
// other text leaves it off.
TEST(LauncherConfig, OnlyTheLowerCaseWordTrueSetsASwitch) {
    struct Case {
        const char* value;
        bool on;
    } cases[] = {
        {"true", true},   {" true ", true}, {"\"true\"", true}, {"'true'", true},
        {"True", false},  {"TRUE", false},  {"1", false},       {"yes", false},
        {"true1", false}, {"", false},      {"tr ue", false},
    };
    for (const Case& c : cases) {
        LauncherConfig config =
            FillFromProfileText(std::string("[launcher]\ndxButton=") + c.value +
                                "\nupdateButton=" + c.value + "\ncm=" + c.value + "\n");
        EXPECT_EQ(config.dxButton, c.on) << c.value;
        EXPECT_EQ(config.updateButton, c.on) << c.value;
        EXPECT_EQ(config.cm, c.on) << c.value;
    }
}

TEST(LauncherConfig, EmptyFileGivesEmptyFieldsAndBareUserAgent) {
    // With no text the checked strings are empty and the switches off, so the user agent keeps
    // only its fixed parts with nothing around the slash.
    LauncherConfig c = FillFromProfileText("");
    EXPECT_STREQ(c.exe, "");
    EXPECT_STREQ(c.version, "");
    EXPECT_STREQ(c.publisher, "");
    EXPECT_STREQ(c.updateKey, "");
    EXPECT_STREQ(c.updateSigner, "");
    EXPECT_FALSE(c.dxButton || c.updateButton || c.cm);
    EXPECT_STREQ(c.userAgent, "TevraLaunchar (/)");
}

// appName is cut to 255 characters and version to 63. The user agent then needs the 15-character
// prefix, 255, the slash, 63 and the closing parenthesis: 15 + 255 + 1 + 63 + 1 = 335, and nothing
// is cut from it.
TEST(LauncherConfig, LongestUserAgentFitsWhole) {
    std::string name(300, 'n');
    std::string version(100, 'v');
    LauncherConfig c =
        FillFromProfileText("[launcher]\nappName=" + name + "\n[info]\nversion=" + version + "\n");
    EXPECT_EQ(std::strlen(c.appName), 255u);
    EXPECT_EQ(std::strlen(c.version), 63u);
    EXPECT_EQ(std::strlen(c.userAgent), 335u);
    EXPECT_EQ(std::string(c.userAgent),
              "TevraLaunchar (" + name.substr(0, 255) + "/" + version.substr(0, 63) + ")");
}

// The sample shipped to publishers reads as its comments say.
TEST(LauncherConfig, TheShippedSampleReads) {
    // Binary mode keeps the sample's bytes as they are. The empty check stops the test before the
    // field checks when the file was not found or is empty.
    std::ifstream in(SAMPLE_LAUNCHER_INI, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty()) << SAMPLE_LAUNCHER_INI;
    LauncherConfig c = FillFromProfileText(text);
    EXPECT_STREQ(c.exe, "game.exe");
    EXPECT_STREQ(c.update, "https://www.example.com/game/update.ini");
    EXPECT_STREQ(c.appName, "ExampleGame");
    EXPECT_STREQ(c.news, "http://www.example.com/game/news.htm");
    EXPECT_STREQ(c.appTitle, "Example Game");
    EXPECT_TRUE(c.dxButton);
    EXPECT_TRUE(c.updateButton);
    EXPECT_FALSE(c.cm);
    EXPECT_STREQ(c.publisher, "http://www.example.com");
    EXPECT_STREQ(c.updateKey, "");
    EXPECT_STREQ(c.updateSigner, "");
    EXPECT_STREQ(c.version, "1.00");
}

TEST(LauncherConfig, PublisherAddressFromTheKeyOrTheBuiltInServer) {
    struct Case {
        const char* publisher;
        const char* path;
        const char* address;
    } cases[] = {
        {"", "/", "http://www.velmora.example/"},
        {"", "/launcher/cm/cm.gif", "http://www.velmora.example/launcher/cm/cm.gif"},
        {"http://www.example.com", "/launcher/cm/cm.gif",
         "http://www.example.com/launcher/cm/cm.gif"},
        {"http://www.example.com/", "/", "http://www.example.com/"},
        {"http://127.0.0.1:8080", "/launcher/cm/cm.gif",
         "http://127.0.0.1:8080/launcher/cm/cm.gif"},
    };
    for (const Case& c : cases) {
        LauncherConfig config =
            FillFromProfileText(std::string("[launcher]\npublisher=") + c.publisher + "\n");
        char address[256];
        ASSERT_TRUE(PublisherAddress(config, c.path, address, sizeof address)) << c.publisher;
        EXPECT_STREQ(address, c.address);
    }
    // A server address that leaves no room for the path is refused, not cut.
    LauncherConfig config =
        FillFromProfileText("[launcher]\npublisher=http://" + std::string(240, 'h') + "\n");
    char address[256] = "old";
    EXPECT_FALSE(PublisherAddress(config, "/launcher/cm/cm.gif", address, sizeof address));
    EXPECT_STREQ(address, "");
}
