/*
 * Starts from a copy of the default headers, lays the request's own over it, then hands the
 * request to HttpService.
 */
#include "platform/net/HttpClient.h"

#include <utility>

#include "platform/core/Engine.h"

namespace Platform {

void HttpClient::Send(HttpRequest request, HttpService::Completion completion) {
    HttpHeaders headers = defaultHeaders;
    // Set replaces by name, so the request's value beats the default.
    for (const HttpHeader& own : request.headers)
        headers.Set(own.name, own.value);
    request.headers = std::move(headers);
    engine.GetSystem<HttpService>().Send(std::move(request), std::move(completion));
}

}  // namespace Platform
