/*
 * Assembles a POST from the stored headers and the given body, hands it to the engine's HTTP
 * service and returns the same request to the caller, without waiting for the reply, which goes to
 * the callback.
 */
#include "network/HeaderPostClient.h"

#include <utility>

#include "network/NetworkAPIManager.h"
#include "platform/core/Engine.h"

namespace Network::API::Management {

Platform::HttpRequest HeaderPostClient::Post(std::string_view uri, std::string_view body,
                                             Platform::HttpService::Completion callback) {
    Platform::HttpRequest request;
    request.method = "POST";
    request.url = std::string(uri);
    for (const auto& [name, value] : headers)
        request.headers.Set(name, value);
    NetworkAPIManager::ApplyUTF8Body(request, body);
    engine.GetSystem<Platform::HttpService>().Send(request, std::move(callback));
    return request;
}

}  // namespace Network::API::Management
