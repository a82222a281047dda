#pragma once
// Which of the game's standard headers NetworkAPIManager::ApplyRequestHeaders sets, as flags. They are
// applied in the order of their values.
namespace Network::API::Management {

enum class RequestHeaderOption : int {
    ContentTypeJson = 1,            ///< "Content-Type: application/json" (also the upload's type)
    DefualtAuthorizationToken = 2,  ///< "Authorization": the network cache's authorization value
    UserAgent = 4,                  ///< "User-Agent": NetworkAPIManager::UserAgentValue()
    Cookie = 8,                     ///< "Cookie": the session cookie, only when one is stored
    All = 31,
};

constexpr RequestHeaderOption operator|(RequestHeaderOption a, RequestHeaderOption b) {
    return static_cast<RequestHeaderOption>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RequestHeaderOption options, RequestHeaderOption flag) {
    return (static_cast<int>(options) & static_cast<int>(flag)) != 0;
}

}  // namespace Network::API::Management
