#pragma once
// A general HTTP client with default headers, added to every request it sends (a header the request
// sets itself wins). Requests go through the engine's HttpService, with its limits and its rules for
// credentials.
#include <string>

#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpService.h"

namespace Platform {

class Engine;

class HttpClient {
public:
    explicit HttpClient(Engine& engine) : engine(engine) {}

    HttpHeaders& DefaultHeaders() { return defaultHeaders; }
    const HttpHeaders& DefaultHeaders() const { return defaultHeaders; }

    /// Sends `request` with the default headers; `completion` as HttpService::Send.
    void Send(HttpRequest request, HttpService::Completion completion);

private:
    Engine& engine;
    HttpHeaders defaultHeaders;
};

}  // namespace Platform
