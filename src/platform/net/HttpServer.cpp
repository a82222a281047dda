/*
 * Wraps the httplib server so that one handler answers requests on 127.0.0.1. The constructor
 * registers a callback that turns a library request into the handler's own types and the result
 * back again. Bind must succeed before Serve or Start, which run the accept loop on the calling
 * thread or on a new one; the destructor stops that loop and joins the new thread.
 */
#include "platform/net/HttpServer.h"

#include <httplib.h>

#include <chrono>
#include <utility>

namespace Platform {

struct HttpServer::Impl {
    httplib::Server server;
    Handler handler;
};

HttpServer::HttpServer() : impl(std::make_unique<Impl>()) {
    const auto answer = [this](const httplib::Request& req, httplib::Response& res) {
        HttpServerRequest request;
        request.method = req.method;
        request.target = req.target;
        for (const auto& [name, value] : req.headers)
            request.headers.Add(name, value);
        request.body = req.body;
        HttpServerResponse response;
        if (impl->handler)
            impl->handler(request, response);
        else
            response.status = 404;
        res.status = response.status;
        for (const HttpHeader& h : response.headers)
            res.set_header(h.name, h.value);
        if (response.stream) {
            // The response is a local of this call, while the library pulls chunks after it
            // returns, so the function moves into the provider's own copy.
            auto stream = std::move(response.stream);
            res.set_chunked_content_provider(
                response.contentType, [stream](std::size_t, httplib::DataSink& sink) {
                    std::string chunk;
                    // False ends the reply and discards whatever this last call put in chunk; true
                    // with an empty chunk writes nothing and is asked again.
                    if (!stream(chunk)) {
                        sink.done();
                        return true;
                    }
                    return chunk.empty() || sink.write(chunk.data(), chunk.size());
                });
        } else {
            res.set_content(response.body, response.contentType);
        }
    };
    for (const char* pattern : {".*"}) {
        impl->server.Get(pattern, answer);
        impl->server.Post(pattern, answer);
        impl->server.Put(pattern, answer);
        impl->server.Delete(pattern, answer);
        impl->server.Patch(pattern, answer);
    }
}

HttpServer::~HttpServer() {
    // The library closes its listening socket only when it stops serving: a server bound but never
    // served is served for a moment so that its port is let go.
    if (port != 0 && !served)
        Start();
    Stop();
    if (thread.joinable())
        thread.join();
}

bool HttpServer::Bind(int wanted, std::string& error) {
    if (wanted == 0) {
        port = impl->server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            // Back to 0, which the destructor reads as never bound.
            port = 0;
            error = "no free port on 127.0.0.1";
            return false;
        }
        return true;
    }
    if (!impl->server.bind_to_port("127.0.0.1", wanted)) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(wanted) + " (in use, or not allowed)";
        return false;
    }
    port = wanted;
    return true;
}

std::string HttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void HttpServer::SetHandler(Handler handler) {
    // Server threads read the handler without a lock, so it must be in place before serving
    // starts.
    impl->handler = std::move(handler);
}

void HttpServer::Serve() {
    // Set before listening, so the destructor knows the port needs no extra round of serving.
    served = true;
    impl->server.listen_after_bind();
}

void HttpServer::Start() {
    thread = std::thread([this] { Serve(); });
    // Connections queue from Bind on; this only makes sure a Stop that follows at once is not lost
    // (the library ignores a stop before it runs).
    for (int i = 0; i < 2000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpServer::Stop() {
    impl->server.stop();
}

}  // namespace Platform
