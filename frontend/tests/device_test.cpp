// The desktop device: the language, which links may open, network state, the back key.
#include "frontend/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "frontend/desktop_host.h"
#include "frontend/opener.h"
#include "frontend/tests/support.h"

#include "platform/log.h"

namespace frontend {
namespace {

using platform::Reachability;

// The notices in the words the game ships.
const engine::Notices kNotices(engine::defaultContentDirs());

// As the game reads the system's locale at start.
TEST(DesktopDevice, NamesTheLanguageOfTheFirstPreferredLocale) {
  using namespace platform::languages;
  // An entry may carry a region, an encoding and a modifier after the language, with "_" or "-"
  // between the parts and in either case. "jav" and "kok_IN" begin with the letters of Japanese
  // and Korean but are other languages, so the whole language code has to match, not its first two
  // letters.
  const std::pair<const char*, std::string_view> cases[] = {
      {"ja", kJapanese},
      {"JA", kJapanese},
      {"ja_JP.UTF-8", kJapanese},
      {"ja-JP", kJapanese},
      {"ko", kKorean},
      {"ko_KR.UTF-8", kKorean},
      {"ko-KR", kKorean},
      {"zh_TW.UTF-8", kChineseTraditional},
      {"zh_HK", kChineseTraditional},
      {"zh_MO.UTF-8", kChineseTraditional},
      {"zh-TW", kChineseTraditional},
      {"zh_Hant", kChineseTraditional},      // SDL: zh, country Hant
      {"zh-Hant", kChineseTraditional},      // SDL: all in the language
      {"zh-Hant-CN", kChineseTraditional},   // the script outranks the region
      {"zh-Hant_TW", kChineseTraditional},   // SDL: zh-Hant, country TW
      {"zh_Hant_TW", kChineseTraditional},   // SDL drops the script: zh, TW
      {"zh_CN.UTF-8", kChineseSimplified},
      {"zh_SG", kChineseSimplified},
      {"zh-Hans", kChineseSimplified},
      {"zh_Hans", kChineseSimplified},
      {"zh-Hans-TW", kChineseSimplified},
      {"zh", kChinese},
      {"zh.UTF-8", kChinese},
      {"en_US.UTF-8", kEnglish},
      {"de_DE.UTF-8@euro", kEnglish},
      {"jav", kEnglish},
      {"kok_IN", kEnglish},
      {"C", kEnglish},
      {"", kEnglish},
      {"en_GB.UTF-8:ko:ja", kEnglish},  // only the first counts
      {"ko_KR.UTF-8:en", kKorean},
  };
  // These three outrank LANG, so a value left in the environment of whoever runs the test would
  // decide the result in place of the case's own.
  frontend_test::ScopedEnv noList("LANGUAGE", nullptr), noAll("LC_ALL", nullptr),
      noMessages("LC_MESSAGES", nullptr);
  for (auto [lang, want] : cases) {
    frontend_test::ScopedEnv env("LANG", lang);
    EXPECT_EQ(systemLanguage(), want) << "LANG=" << lang;
  }
}

// LANGUAGE's list first, then LC_ALL, LC_MESSAGES and LANG, each overriding the ones after.
TEST(DesktopDevice, TheLanguageFollowsTheLocaleVariablesInTheirOrder) {
  using namespace platform::languages;
  // The four variables stand in falling rank. Null leaves a variable unset and "" sets it to
  // nothing, which are different inputs even where they give the same answer.
  struct Case {
    const char *language, *all, *messages, *lang;  // null: unset
    std::string_view want;
  };
  // Two rows show how LANGUAGE falls back. "zh_CN:zh_TW" gives Traditional Chinese, because the
  // first entry has no texts and the second has. "zh_CN:de" has no entry with texts, so the first
  // one names the language, and the LANG of ja_JP is not consulted.
  const Case cases[] = {
      {nullptr, "ja_JP.UTF-8", nullptr, "en_US.UTF-8", kJapanese},
      {nullptr, nullptr, "ko_KR.UTF-8", "en_US.UTF-8", kKorean},
      {nullptr, "zh_TW.UTF-8", "ko_KR.UTF-8", "ja_JP.UTF-8", kChineseTraditional},
      {nullptr, "en_US.UTF-8", nullptr, "ja_JP.UTF-8", kEnglish},
      {nullptr, "fr_FR.UTF-8", nullptr, "ja_JP.UTF-8", kEnglish},  // a language without texts
      // C and POSIX, and empty values, say nothing at their level.
      {nullptr, "C", nullptr, "ja_JP.UTF-8", kJapanese},
      {nullptr, "POSIX", "C.UTF-8", "ko_KR.UTF-8", kKorean},
      {nullptr, "", "", "ja_JP", kJapanese},
      {"", nullptr, nullptr, "ko_KR.UTF-8", kKorean},
      {"C:POSIX", nullptr, nullptr, "ko_KR.UTF-8", kKorean},
      // LANGUAGE outranks them all: its first entry the game has texts for.
      {"ko", nullptr, nullptr, "en_US.UTF-8", kKorean},
      {"ja_JP:en", "ko_KR.UTF-8", nullptr, nullptr, kJapanese},
      {"fr:de_DE:ja", nullptr, nullptr, "ko_KR.UTF-8", kJapanese},
      {"en_GB:ja", "ja_JP.UTF-8", nullptr, nullptr, kEnglish},
      {"zh_CN:zh_TW", nullptr, nullptr, nullptr, kChineseTraditional},
      {":C:ko_KR.UTF-8", nullptr, nullptr, "ja_JP.UTF-8", kKorean},
      // ... else its first entry, whose words are English.
      {"fr", nullptr, nullptr, "ja_JP.UTF-8", kEnglish},
      {"zh_CN:de", nullptr, nullptr, "ja_JP.UTF-8", kChineseSimplified},
      // Nothing set: the library's own list, which has nothing either.
      {nullptr, nullptr, nullptr, nullptr, kEnglish},
  };
  for (const Case& c : cases) {
    frontend_test::ScopedEnv language("LANGUAGE", c.language), all("LC_ALL", c.all),
        messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
    // Building a std::string from a null pointer is undefined, so unset prints as a dash. The
    // quotes keep an empty value apart from it in the message.
    auto show = [](const char* v) { return v ? "\"" + std::string(v) + "\"" : std::string("-"); };
    EXPECT_EQ(systemLanguage(), c.want)
        << "LANGUAGE=" << show(c.language) << " LC_ALL=" << show(c.all)
        << " LC_MESSAGES=" << show(c.messages) << " LANG=" << show(c.lang);
  }
}

TEST(DesktopDevice, OpensOnlyWebAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/page?x=1", true},
      {"http://example.org", true},
      {"HTTPS://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.org", false},
      {"https://example.org/\n--help", false},
      {"example.org", false},
      {"", false},
      {" https://example.org", false},
  };
  for (auto [address, ok] : cases) EXPECT_EQ(platform::isWebAddress(address), ok) << address;
}

TEST(DesktopDevice, HandsOnlyWebAddressesToTheSystem) {
  // The hook below holds this list by reference, so it is declared before the device and outlives
  // it.
  std::vector<std::string> handed;
  DesktopDevice::Hooks hooks;
  // The hook takes the place of the system's opener and reports success, so nothing is launched
  // and the list shows exactly what would have been handed over.
  hooks.openUrl = [&](const std::string& a) {
    handed.push_back(a);
    return true;
  };
  DesktopDevice device("English", false, hooks, kNotices);
  platform::LogCapture log;
  device.openUrl("https://example.org/");
  device.openUrl("file:///etc/passwd");
  device.openUrl("sh -c reboot");
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/"}));
  // The device's own record must agree with what the hook received, so refused addresses are
  // missing from both.
  EXPECT_EQ(device.openedUrls(), handed);
  EXPECT_TRUE(log.contains("refused to open \"file:///etc/passwd\""));
  EXPECT_TRUE(log.contains("refused to open \"sh -c reboot\""));
}

TEST(DesktopDevice, SaysSoWhenTheSystemCannotOpenALink) {
  DesktopDevice::Hooks hooks;
  // Returning false is how the hook reports that the system could not open the address. The
  // address itself is a proper one, so this reaches the failure path and not the refusal.
  hooks.openUrl = [](const std::string&) { return false; };
  std::vector<std::string> notices;
  hooks.notify = [&](std::string text) { notices.push_back(std::move(text)); };
  DesktopDevice device("Japanese", false, hooks, kNotices);
  platform::LogCapture log;
  device.openUrl("https://example.org/");
  EXPECT_TRUE(log.contains("could not open https://example.org/"));
  // This must be an ASSERT, as the lines below index the first notice.
  ASSERT_EQ(notices.size(), 1u) << "the player is told, in their language, what to type";
  // The phrase comes from the shipped notices, so rewording the Japanese text there means changing
  // it here too.
  EXPECT_NE(notices[0].find("開けませんでした"), std::string::npos) << notices[0];
  EXPECT_NE(notices[0].find("https://example.org/"), std::string::npos) << notices[0];
}

// The opener is looked for as a shell would, but no shell ever sees the address.
TEST(DesktopOpener, RunsTheFirstOpenerOnThePathWithTheAddressAsItsOneArgument) {
  testing_support::TempDir dirs;
  namespace fs = std::filesystem;
  // The folders are searched in this order. The first holds a file that may not be run, the second
  // a directory with the opener's name, the third the first usable opener, and the last another
  // usable one that must not be reached.
  const fs::path plain = dirs.path() / "plain", folder = dirs.path() / "folder",
                 real = dirs.path() / "real", later = dirs.path() / "later";
  for (const fs::path& d : {plain, folder, real, later}) fs::create_directory(d);
  std::ofstream(plain / "xdg-open") << "#!/bin/sh\nexit 0\n";  // not executable
  // Directories normally carry the execute bit too, so a test of that bit alone would take this
  // one for a program.
  fs::create_directory(folder / "xdg-open");
  const fs::path got = dirs.path() / "got";
  frontend_test::writeOpener(real, got, 0);
  frontend_test::writeOpener(later, dirs.path() / "not-this-one", 0);
  // The double colon leaves an empty entry, which a shell reads as the current directory. The
  // search has to get past it to the later folders.
  const std::string path = plain.string() + "::" + folder.string() + ":" + real.string() + ":" +
                           later.string();
  EXPECT_EQ(DesktopOpener::find("xdg-open", path), real / "xdg-open");
  // With only the two unusable candidates on the path, the result is an empty path.
  EXPECT_EQ(DesktopOpener::find("xdg-open", plain.string() + ":" + folder.string()), fs::path());

  frontend_test::ScopedEnv env("PATH", path.c_str());
  DesktopOpener run;
  // A shell would split this at the blank, end a command at the semicolon and run what stands in
  // the backquotes and in $(...). It arrives unchanged only if it is passed directly as an
  // argument.
  const std::string address = "https://example.org/a;b$(touch x)'c\"d`e` &f";
  ASSERT_TRUE(run.open(address));
  // open() returns while the opener may still be running, so its record is read only after it has
  // ended; earlier, the file could be missing or half written.
  while (run.running()) {
    EXPECT_EQ(run.failures(), std::vector<std::string>{});
    usleep(1000);
  }
  // The record holds the number of arguments, which is one, and then the argument itself.
  EXPECT_EQ(frontend_test::openerRecord(got), std::make_pair(std::string("1"), address));
}

TEST(DesktopDevice, CountsOnlyALiveNonLoopbackInterfaceAsANetwork) {
  using I = NetworkInterface;
  // Each of the other three differs from wired in a single flag, so each shows that one flag is
  // enough to rule an interface out: the second for loopback, the first for down and the third for
  // bare.
  const I loopback{true, true, true}, wired{true, false, true}, down{false, false, true},
      bare{true, false, false};
  const std::pair<std::vector<I>, Reachability> cases[] = {
      {{}, Reachability::NotReachable},
      {{loopback}, Reachability::NotReachable},
      {{loopback, down, bare}, Reachability::NotReachable},
      {{loopback, wired}, Reachability::Local},
      {{wired}, Reachability::Local},
  };
  for (const auto& [interfaces, want] : cases) EXPECT_EQ(reachabilityOf(interfaces), want);
}

TEST(DesktopDevice, OfflineOverridesTheInterfaces) {
  DesktopDevice::Hooks hooks;
  // One interface that counts is supplied here, so the result does not depend on the machine's
  // network and the two devices below differ only in their offline flag.
  hooks.interfaces = [] { return std::vector<NetworkInterface>{{true, false, true}}; };
  EXPECT_EQ(DesktopDevice("English", false, hooks, kNotices).reachability(), Reachability::Local);
  EXPECT_EQ(DesktopDevice("English", true, hooks, kNotices).reachability(), Reachability::NotReachable);
  // The machine's own list always has the loopback interface, at least where it is up.
  EXPECT_NO_THROW(machineInterfaces());
}

TEST(DesktopDevice, TheBackKeyIsDownForExactlyOneFrame) {
  DesktopDevice device("Japanese", false, {}, kNotices);
  EXPECT_EQ(device.language(), "Japanese");
  EXPECT_EQ(device.platformKind(), platform::PlatformKind::Desktop);
  std::vector<bool> seen;
  // A press waits until beginFrame, which makes it visible for that frame and clears it at the
  // next. Reading the key straight afterwards records what the game would see in that frame.
  auto frame = [&] {
    device.beginFrame();
    seen.push_back(device.backKeyDown());
  };
  frame();
  device.pressBack();
  EXPECT_FALSE(device.backKeyDown());  // only from the next frame on
  frame();
  frame();
  device.pressBack();
  device.pressBack();  // twice between frames is one press
  frame();
  frame();
  // The first press falls after frame one and shows in frame two. The double press falls after
  // frame three and shows in frame four alone, so presses are not counted up and spread over later
  // frames.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST(DesktopDevice, WithoutAWindowCapturesNothing) {
  DesktopDevice device("English", false, {}, kNotices);
  EXPECT_EQ(device.captureScreen().rgba.size(), 0u);
  EXPECT_EQ(device.screenSize(), (platform::Vec2{0, 0}));
  // quit() only notes the request, and the process carries on to the check below.
  device.quit();
  EXPECT_TRUE(device.quitRequested());
}

}  // namespace
}  // namespace frontend
