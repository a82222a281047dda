#pragma once
// How a rewarded ad ended, as every caller of the ads facade hears it. Only Completed pays out.
#include <string>
#include <utility>

namespace Ads {

enum class AdsResult {
    None = 0,
    Completed = 1,
    Closed = 2,
    Failed = 3,
    Skiped = 4,
};

class AdsResultData {
public:
    AdsResultData(AdsResult result, std::string message) : result(result), message(std::move(message)) {}

    AdsResult Result() const { return result; }
    const std::string& Message() const { return message; }

private:
    AdsResult result;
    std::string message;
};

}  // namespace Ads
