/*
 * Gives game code one place to send the level-table request from. A send finds the request
 * component, checks that it has a URL and hands the callback on to it; when either is missing, it
 * logs the reason and returns false.
 */
#include "network/RequestManaget.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/log/Log.h"

namespace Network::API::Management {
namespace {
using Single = Platform::SingleInstance<RequestManaget>;
}

void RequestManaget::Describe(Platform::TypeBuilder<RequestManaget>& t) {
    t.Field("getGenerateLevelDatalListRequest", &RequestManaget::getGenerateLevelDatalListRequest);
}

RequestManaget* RequestManaget::Instance() {
    return Single::Instance();
}

void RequestManaget::Awake() {
    Single::Claim(*this, Platform::SingleInstancePin::AcrossLoads);
}

void RequestManaget::OnDestroy() {
    Single::Release(*this);
}

// The designated reference wins; a request component on the manager's own object is the fallback,
// and the result is null when there is neither.
Requests::GetGenerateLevelDatalListRequest* RequestManaget::LevelTableRequest() const {
    if (Requests::GetGenerateLevelDatalListRequest* designated = getGenerateLevelDatalListRequest.Get())
        return designated;
    return GetComponent<Requests::GetGenerateLevelDatalListRequest>();
}

bool RequestManaget::SendGetGenerateLevelDatalListRequest(
    Requests::GetGenerateLevelDatalListRequest::Callback callback) {
    Requests::GetGenerateLevelDatalListRequest* request = LevelTableRequest();
    if (request == nullptr) {
        Platform::Log::Warning(
            "request manager: no level-table request component (set getGenerateLevelDatalListRequest); the "
            "default level table stays");
        return false;
    }
    // SendGet would also refuse an empty URL, but silently. Checking here leaves a log line that
    // says why the default table stays.
    if (request->URL().empty()) {
        Platform::Log::Info(
            "request manager: no level-table URL is set (\"levelTableUrl\" in --config); the default level "
            "table stays");
        return false;
    }
    return request->SendGet(std::move(callback));
}

GA_REGISTER_COMPONENT(RequestManaget)

}  // namespace Network::API::Management
