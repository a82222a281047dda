/*
 * Sends a request through HttpService and splits the handling of its reply between two threads.
 * The digest runs on the worker thread and returns a closure; the main thread runs that closure
 * and then keeps the body in `response`.
 */
#include "network/RequestBase.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

namespace Network::API::Requests {

void RequestBase::Describe(Platform::TypeBuilder<RequestBase>& t) {
    t.Field("url", &RequestBase::url);
    t.Field("response", &RequestBase::response);
}

bool RequestBase::SendGet(Callback callback) {
    return Send("GET", std::move(callback));
}

bool RequestBase::Send(std::string_view method, Callback callback) {
    // The outer function runs on the worker thread and builds the result there; the inner one
    // carries it to the main thread. The shared pointer keeps the record alive until the callback
    // has run.
    return SendRequest(method, [callback = std::move(callback)](const Platform::HttpResponse& reply) {
        auto result = std::make_shared<BaseRequestResult>(reply);
        return std::function<void()>([callback, result] {
            if (callback)
                callback(*result);
        });
    });
}

bool RequestBase::SendRequest(std::string_view method, Digest digest) {
    if (url.empty())
        return false;
    Platform::HttpRequest request;
    request.method = std::string(method);
    request.url = url;
    request.headers.Set("Content-Type", "application/json");
    // Filled on the worker thread, read on the main thread after delivery (the hand-over orders it).
    auto onMain = std::make_shared<std::function<void()>>();
    Platform::Ref<RequestBase> self(this);
    engine().GetSystem<Platform::HttpService>().Send(
        std::move(request),
        [self, onMain](Platform::HttpResponse& reply) {
            if (*onMain)
                (*onMain)();
            // The component is looked up after the callback, which may itself have destroyed it.
            // During the callback Response() still returns the previous body, and an unfinished
            // reply leaves it unchanged.
            if (RequestBase* request = self.Get(); request != nullptr && reply.finished)
                request->SetResponse(std::move(reply.body));
        },
        [digest = std::move(digest), onMain](const Platform::HttpResponse& reply) {
            *onMain = digest(reply);
        });
    return true;
}

GA_REGISTER_ABSTRACT_COMPONENT(RequestBase)

}  // namespace Network::API::Requests
