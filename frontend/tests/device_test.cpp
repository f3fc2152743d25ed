// The desktop device: the language, which links may open, network state, the back key.
#include "frontend/device.h"

#include <gtest/gtest.h>

#include "frontend/desktop_host.h"
#include "frontend/tests/support.h"

#include "platform/log.h"

namespace frontend {
namespace {

using platform::Reachability;

// Through SDL, as the game reads the system's preferred locale at start.
TEST(DesktopDevice, NamesTheLanguageOfTheFirstPreferredLocale) {
  using namespace platform::languages;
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
  frontend_test::ScopedEnv noFallbacks("LANGUAGE", nullptr);
  for (auto [lang, want] : cases) {
    frontend_test::ScopedEnv env("LANG", lang);
    EXPECT_EQ(systemLanguage(), want) << "LANG=" << lang;
  }
  // LANGUAGE only adds fallbacks after LANG.
  frontend_test::ScopedEnv lang("LANG", "en_US.UTF-8");
  frontend_test::ScopedEnv fallbacks("LANGUAGE", "ko");
  EXPECT_EQ(systemLanguage(), kEnglish);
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
  std::vector<std::string> handed;
  DesktopDevice::Hooks hooks;
  hooks.openUrl = [&](const std::string& a) {
    handed.push_back(a);
    return true;
  };
  DesktopDevice device("English", false, hooks);
  platform::LogCapture log;
  device.openUrl("https://example.org/");
  device.openUrl("file:///etc/passwd");
  device.openUrl("sh -c reboot");
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/"}));
  EXPECT_EQ(device.openedUrls(), handed);
  EXPECT_TRUE(log.contains("refused to open \"file:///etc/passwd\""));
  EXPECT_TRUE(log.contains("refused to open \"sh -c reboot\""));
}

TEST(DesktopDevice, SaysSoWhenTheSystemCannotOpenALink) {
  DesktopDevice::Hooks hooks;
  hooks.openUrl = [](const std::string&) { return false; };
  DesktopDevice device("English", false, hooks);
  platform::LogCapture log;
  device.openUrl("https://example.org/");
  EXPECT_TRUE(log.contains("could not open https://example.org/"));
}

TEST(DesktopDevice, CountsOnlyALiveNonLoopbackInterfaceAsANetwork) {
  using I = NetworkInterface;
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
  hooks.interfaces = [] { return std::vector<NetworkInterface>{{true, false, true}}; };
  EXPECT_EQ(DesktopDevice("English", false, hooks).reachability(), Reachability::Local);
  EXPECT_EQ(DesktopDevice("English", true, hooks).reachability(), Reachability::NotReachable);
  // The machine's own list always has the loopback interface, at least where it is up.
  EXPECT_NO_THROW(machineInterfaces());
}

TEST(DesktopDevice, TheBackKeyIsDownForExactlyOneFrame) {
  DesktopDevice device("Japanese", false, {});
  EXPECT_EQ(device.language(), "Japanese");
  EXPECT_EQ(device.platformKind(), platform::PlatformKind::Desktop);
  std::vector<bool> seen;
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
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
}

TEST(DesktopDevice, WithoutAWindowCapturesNothing) {
  DesktopDevice device("English", false, {});
  EXPECT_EQ(device.captureScreen().rgba.size(), 0u);
  EXPECT_EQ(device.screenSize(), (platform::Vec2{0, 0}));
  device.quit();
  EXPECT_TRUE(device.quitRequested());
}

}  // namespace
}  // namespace frontend
