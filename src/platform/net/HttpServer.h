#pragma once
// A small HTTP server on 127.0.0.1 only, for development tools (serving a level table to a game on
// the same machine) and for tests. One handler answers every method and path; requests are handled
// on the server's own threads, so the handler must be safe to call from several at once.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/HttpHeaders.h"

namespace Platform {

struct HttpServerRequest {
    std::string method;
    std::string target;  ///< path and query as the client sent them
    HttpHeaders headers;
    std::string body;
};

struct HttpServerResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    HttpHeaders headers;
    /// When set, the body is sent in chunks as this produces them (chunked transfer): called again
    /// and again with an empty string to fill, until it returns false. For replies that trickle.
    std::function<bool(std::string& chunk)> stream;
};

class HttpServer {
public:
    using Handler = std::function<void(const HttpServerRequest&, HttpServerResponse&)>;

    HttpServer();
    /// Stops serving and waits for the server thread, when Start made one.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds to 127.0.0.1:`port` (0: a free port). False, with the reason in `error`, when it cannot.
    bool Bind(int port, std::string& error);
    /// The port bound to; 0 before Bind.
    int Port() const { return port; }
    /// "http://127.0.0.1:PORT/".
    std::string BaseUrl() const;

    void SetHandler(Handler handler);
    /// Serves on the calling thread until Stop (from another thread or a signal watcher).
    void Serve();
    /// Serves on a thread of its own.
    void Start();
    /// Stops serving; requests being handled finish first. Safe from any thread, and more than once.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    int port = 0;
    std::atomic<bool> served{false};
    std::thread thread;
};

}  // namespace Platform
