// Device facilities headless: requests are recorded (and reach a backend when there is one), bad
// requests are refused, and the clock and application details can be set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/services/Device.h"
#include "platform/services/DeviceBackend.h"

namespace {

using namespace Platform;
using Kind = Device::Action::Kind;

// Stands in for a real device: it writes each request to the caller's log and answers success or
// failure, so a test can compare what got through with what the device returned.
class FakePhone : public DeviceBackend {
public:
    explicit FakePhone(std::vector<std::string>& log) : log(log) {}
    void Vibrate() override { log.push_back("buzz"); }
    bool OpenURL(const std::string& url) override {
        log.push_back("open " + url);
        // rfind with position 0 is a prefix test, so a URL of any other scheme counts as one the
        // phone could not open.
        return url.rfind("https:", 0) == 0;
    }
    bool ShareText(const std::string& text) override {
        log.push_back("share " + text);
        return true;
    }
    // Only a reference is held, so the vector must outlive every call made through the backend.
    std::vector<std::string>& log;
};

TEST(DeviceTest, RequestsAreRecordedAndPassedToTheBackendAndBadOnesRefused) {
    Engine engine;
    Device& device = engine.GetSystem<Device>();
    device.Vibrate();
    EXPECT_TRUE(device.OpenURL("market://details?id=gun.arena"));
    EXPECT_FALSE(device.OpenURL(""));
    EXPECT_FALSE(device.OpenURL("www.example.org/privacy"));
    EXPECT_FALSE(device.ShareText(""));
    // Of the five requests only the vibration and the market link are kept. Refused ones leave no
    // record, and with no backend a well-formed request still succeeds.
    ASSERT_EQ(device.Actions().size(), 2u);
    EXPECT_EQ(device.Actions()[0].kind, Kind::Vibrate);
    EXPECT_EQ(device.Actions()[1].text, "market://details?id=gun.arena");

    std::vector<std::string> phone;
    device.SetBackend(std::make_unique<FakePhone>(phone));
    device.ClearActions();
    device.Vibrate();
    EXPECT_TRUE(device.ShareText("Hey, check this out"));
    EXPECT_FALSE(device.OpenURL("intent:nothing-handles-this")) << "the backend's failure is reported";
    EXPECT_EQ(phone, (std::vector<std::string>{"buzz", "share Hey, check this out",
                                               "open intent:nothing-handles-this"}));
    // The open that the backend turned down is counted too: a request is recorded once it is well
    // formed, whatever the backend answers.
    EXPECT_EQ(device.Actions().size(), 3u);
}

TEST(DeviceTest, TheClockAndTheApplicationDetailsCanBeSet) {
    Engine engine;
    engine.Content().AddFile("project.json",
                             R"({"scenes": [], "application": {"name": "Gun Arena", "version": "2.3.1"}})");
    // The engine already exists when the file is added, so the project is loaded again before its
    // details are read.
    engine.Content().ReloadProject();
    Device& device = engine.GetSystem<Device>();
    EXPECT_EQ(device.ApplicationName(), "Gun Arena");
    EXPECT_EQ(device.ApplicationVersion(), "2.3.1");

    const auto before = std::chrono::system_clock::now();
    EXPECT_GE(device.Now(), before);
    const auto saved = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{9};
    // 23 * 60 + 30 is 1410 minutes, which the fractional hour type below shows as exactly 23.5.
    device.SetNow(saved + std::chrono::minutes{23 * 60 + 30});
    using Hours = std::chrono::duration<double, std::ratio<3600>>;
    EXPECT_EQ(Hours(device.Now() - saved).count(), 23.5);
    device.ClearNow();
    // The time set above lies in March 2024, so this holds only if the real clock is back.
    EXPECT_GE(device.Now(), before);
}

}  // namespace
