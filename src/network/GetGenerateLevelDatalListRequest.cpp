/*
 * Sends the level-table GET and splits the reply's handling in two: the outer lambda builds the
 * parsed result, and the function it returns delivers it to the callback.
 */
#include "network/GetGenerateLevelDatalListRequest.h"

#include <memory>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/net/HttpResponse.h"
#include "platform/services/Deployment.h"

namespace Network::API::Requests {

void GetGenerateLevelDatalListRequest::Awake() {
    if (const auto* deployment = engine().FindSystem<Platform::Deployment>()) {
        // An empty deployment setting leaves `url` as it was.
        if (!deployment->Settings().levelTableUrl.empty())
            url = deployment->Settings().levelTableUrl;
    }
}

bool GetGenerateLevelDatalListRequest::SendGet(Callback callback) {
    return SendRequest("GET", [callback = std::move(callback)](const Platform::HttpResponse& reply) {
        // Shared ownership lets the returned std::function be copied without copying the parsed
        // table.
        auto result = std::make_shared<GetGenerateLevelDatalListRequestResult>(BaseRequestResult(reply));
        return std::function<void()>([callback, result] {
            if (callback)
                callback(*result);
        });
    });
}

GA_REGISTER_COMPONENT(GetGenerateLevelDatalListRequest)

}  // namespace Network::API::Requests
