// The HTTP service against a server inside the test (127.0.0.1, a free port) and short limits: each
// way an exchange can end gives one completion, on the main thread, at a frame after the send; the
// limits hold while receiving; what goes out is what the caller built, minus credentials for URLs
// that may not carry them.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/HttpServer.h"
#include "platform/net/HttpService.h"
#include "platform/net/HttpUrl.h"

namespace {

using Platform::HttpFailure;
using Platform::HttpResponse;
using Platform::HttpServerRequest;
using Platform::HttpServerResponse;

constexpr std::size_t kCap = 64 * 1024;

// A server whose answer per path the test chooses; "/silent" holds its reply until the test ends.
class TestServer {
public:
    TestServer() {
        std::string error;
        EXPECT_TRUE(server.Bind(0, error)) << error;
        server.SetHandler([this](const HttpServerRequest& request, HttpServerResponse& response) {
            {
                std::lock_guard lock(mutex);
                seen.push_back(request);
            }
            Answer(request, response);
        });
        server.Start();
    }
    ~TestServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
    }

    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + target;
    }
    std::vector<HttpServerRequest> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    void Answer(const HttpServerRequest& request, HttpServerResponse& response) {
        const std::string path = request.target.substr(0, request.target.find('?'));
        response.contentType = "application/json";
        if (path == "/ok") {
            response.body = R"({"values": []})";
        } else if (path == "/missing") {
            response.status = 404;
            response.body = R"({"error": "no such table"})";
        } else if (path == "/huge") {
            response.body.assign(kCap + 1, 'x');  // declared in Content-Length
        } else if (path == "/endless") {
            response.stream =
                [](std::string& chunk) {  // no length given: only the count while receiving stops it
                    chunk.assign(8192, 'x');
                    return true;
                };
        } else if (path == "/trickle") {
            response.stream = [](std::string& chunk) {  // each read is quick; the whole never ends
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                chunk = " ";
                return true;
            };
        } else if (path == "/silent") {
            std::unique_lock lock(mutex);
            release.wait(lock, [this] { return released; });
        } else if (path.rfind("/hop", 0) == 0) {
            // /hopN redirects to /hop(N-1); /hop0 is the table.
            const int n = std::stoi(path.substr(4));
            if (n == 0) {
                response.body = R"({"values": []})";
            } else {
                response.status = 302;
                response.headers.Set("Location", "/hop" + std::to_string(n - 1));
            }
        } else if (path == "/to-localhost") {
            response.status = 307;
            response.headers.Set("Location", "http://localhost:" + std::to_string(server.Port()) + "/ok");
        } else {
            response.status = 500;
        }
    }

    Platform::HttpServer server;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    std::vector<HttpServerRequest> seen;
};

class HttpServiceTest : public ::testing::Test {
protected:
    HttpServiceTest() : http(engine.GetSystem<Platform::HttpService>()) {
        Platform::HttpLimits limits;
        limits.connectTimeout = std::chrono::milliseconds(500);
        limits.deadline = std::chrono::milliseconds(300);
        limits.maxBodyBytes = kCap;
        limits.maxRedirects = 2;
        http.SetLimits(limits);
        engine.NewScene("http");
    }

    struct Delivery {
        int calls = 0;
        bool onMainThread = false;
        int frame = -1;
        HttpResponse response;
    };

    // Sends and runs frames until the completion came; records how it came.
    Delivery Exchange(Platform::HttpRequest request) {
        Delivery delivery;
        const auto main = std::this_thread::get_id();
        int frame = 0;
        http.Send(std::move(request), [&](HttpResponse& r) {
            ++delivery.calls;
            delivery.onMainThread = std::this_thread::get_id() == main;
            delivery.frame = frame;
            delivery.response = r;
        });
        EXPECT_EQ(delivery.calls, 0) << "a completion never comes from inside Send";
        for (; frame < 10 && http.PendingCount() > 0; ++frame) {
            http.WaitForReplies();
            engine.Step();
        }
        engine.Step();  // a second completion would show here
        return delivery;
    }

    Delivery Get(const std::string& url) {
        Platform::HttpRequest request;
        request.url = url;
        return Exchange(std::move(request));
    }

    Platform::Engine engine;
    Platform::HttpService& http;
    TestServer server;
};

TEST_F(HttpServiceTest, EveryWayAnExchangeEndsGivesOneCompletionOnTheMainThread) {
    struct Case {
        const char* name;
        std::string url;
        bool finished;
        int status;
        HttpFailure failure;
        std::size_t bodySize;
    };
    std::string refused;
    {
        // A port that was free a moment ago: nothing listens there now.
        Platform::HttpServer closed;
        std::string error;
        ASSERT_TRUE(closed.Bind(0, error));
        refused = closed.BaseUrl() + "ok";
    }
    const std::vector<Case> cases = {
        {"a 2xx reply", server.Url("/ok"), true, 200, HttpFailure::None, 14},
        {"an error status is still a reply", server.Url("/missing"), true, 404, HttpFailure::None, 26},
        {"redirects within the limit", server.Url("/hop2"), true, 200, HttpFailure::None, 14},
        {"one redirect too many", server.Url("/hop3"), false, 0, HttpFailure::TooManyRedirects, 0},
        {"a declared length over the cap", server.Url("/huge"), false, 0, HttpFailure::TooLarge, 0},
        {"a body without length past the cap", server.Url("/endless"), false, 0, HttpFailure::TooLarge, 0},
        {"a reply that trickles past the deadline", server.Url("/trickle"), false, 0, HttpFailure::TimedOut,
         0},
        {"a server that never answers", server.Url("/silent"), false, 0, HttpFailure::TimedOut, 0},
        {"nothing listening", refused, false, 0, HttpFailure::Connection, 0},
        {"not an http URL", "ftp://127.0.0.1/table", false, 0, HttpFailure::BadUrl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Delivery d = Get(c.url);
        EXPECT_EQ(d.calls, 1);
        EXPECT_TRUE(d.onMainThread);
        EXPECT_GE(d.frame, 0);
        EXPECT_EQ(d.response.finished, c.finished);
        EXPECT_EQ(d.response.status, c.status);
        EXPECT_EQ(d.response.failure, c.failure) << d.response.error;
        EXPECT_EQ(d.response.body.size(), c.bodySize);
        EXPECT_EQ(d.response.error.empty(), c.finished);
    }
}

// A listener that sends the same raw bytes to every connection, then closes: status lines that no
// HTTP server of ours would write.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply) : bytes(std::move(reply)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener, 4), 0);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] {
            for (;;) {
                const int connection = accept(listener, nullptr, nullptr);
                if (connection < 0)
                    return;  // the listener was shut down
                char request[4096];
                (void)recv(connection, request, sizeof request, 0);
                (void)send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                close(connection);
            }
        });
    }
    ~RawReplyServer() {
        shutdown(listener, SHUT_RDWR);
        close(listener);
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/table"; }

private:
    std::string bytes;
    int listener = -1;
    int port = 0;
    std::thread thread;
};

TEST_F(HttpServiceTest, AStatusCodeOutsideOneHundredToFiveNinetyNineIsNotAReply) {
    struct Case {
        const char* reply;
        bool finished;
        int status;
    };
    const Case cases[] = {
        {"HTTP/1.1 031 Found\r\nContent-Length: 2\r\n\r\n[]", false, 0},
        {"HTTP/1.1 000 OK\r\nContent-Length: 2\r\n\r\n[]", false, 0},
        {"HTTP/1.1 600 Odd\r\nContent-Length: 2\r\n\r\n[]", false, 0},
        {"HTTP/1.1 599 Odd\r\nContent-Length: 2\r\n\r\n[]", true, 599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        RawReplyServer raw(c.reply);
        const Delivery d = Get(raw.Url());
        EXPECT_EQ(d.calls, 1);
        EXPECT_EQ(d.response.finished, c.finished) << d.response.error;
        EXPECT_EQ(d.response.status, c.status);
        if (!c.finished) {
            EXPECT_EQ(d.response.failure, HttpFailure::Connection);
            EXPECT_EQ(d.response.error, "the reply's status line has no valid status code");
            EXPECT_TRUE(d.response.body.empty());
        }
    }
}

TEST_F(HttpServiceTest, ThePathAndQueryGoOutAsWrittenWithTheCallersHeaders) {
    Platform::HttpRequest request;
    request.url = server.Url("/ok/a%20b?x=1+2&y=%2F#fragment");
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("X-Probe", "1");
    ASSERT_TRUE(Get(request.url).response.finished);
    const Delivery d = Exchange(request);
    ASSERT_TRUE(d.response.finished);
    const std::vector<HttpServerRequest> seen = server.Seen();
    ASSERT_FALSE(seen.empty());
    const HttpServerRequest& last = seen.back();
    EXPECT_EQ(last.target, "/ok/a%20b?x=1+2&y=%2F");
    ASSERT_NE(last.headers.Find("Content-Type"), nullptr);
    EXPECT_EQ(*last.headers.Find("Content-Type"), "application/json");
    EXPECT_NE(last.headers.Find("X-Probe"), nullptr);
    EXPECT_EQ(last.headers.Find("Authorization"), nullptr);
    EXPECT_EQ(last.headers.Find("Cookie"), nullptr);
}

TEST_F(HttpServiceTest, CredentialsGoOnlyWhereTheyMayAndNeverFollowARedirectElsewhere) {
    struct Case {
        const char* name;
        std::string url;
        bool credentialsArrive;
    };
    const std::vector<Case> cases = {
        {"plain http to 127.0.0.1", server.Url("/ok"), true},
        {"plain http to a host name", "http://localhost:" + server.Url("").substr(17) + "/ok", false},
        {"redirected to another origin", server.Url("/to-localhost"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::HttpRequest request;
        request.url = c.url;
        request.headers.Set("Authorization", "Basic dXNlcjpwYXNz");
        request.headers.Set("Cookie", "_session=abc");
        const Delivery d = Exchange(request);
        ASSERT_TRUE(d.response.finished) << d.response.error;
        const HttpServerRequest last = server.Seen().back();
        EXPECT_EQ(last.headers.Has("Authorization"), c.credentialsArrive);
        EXPECT_EQ(last.headers.Has("Cookie"), c.credentialsArrive);
    }
}

TEST_F(HttpServiceTest, ARequestStillOnItsWayNeitherHoldsUpTheEndNorCallsBack) {
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        Platform::Engine other;
        auto& service = other.GetSystem<Platform::HttpService>();
        Platform::HttpLimits limits;
        limits.deadline = std::chrono::seconds(30);
        service.SetLimits(limits);
        Platform::HttpRequest request;
        request.url = server.Url("/silent");
        service.Send(request, [&](HttpResponse&) { called = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // on its way, waiting for the reply
        other.Step();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(called);
}

TEST(HttpUrlTest, OnlyAbsoluteHttpUrlsThatCanGoOutAsTheyStandAreTaken) {
    struct Case {
        const char* text;
        bool ok;
        const char* origin;
        const char* target;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8765/", true, "http://127.0.0.1:8765", "/"},
        {"HTTPS://Example.org/v1/table?sheet=2", true, "https://example.org:443", "/v1/table?sheet=2"},
        {"http://example.org?x=1", true, "http://example.org:80", "/?x=1"},
        {"http://[::1]:9000/t#part", true, "http://[::1]:9000", "/t"},
        {"ftp://example.org/", false, "", ""},
        {"example.org/table", false, "", ""},
        {"http://user:secret@example.org/", false, "", ""},
        {"http://example.org/a b", false, "", ""},
        {"http://example.org:99999/", false, "", ""},
        {"http:///table", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto url = Platform::HttpUrl::Parse(c.text, &error);
        ASSERT_EQ(url.has_value(), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find("secret"), std::string::npos) << "an error never repeats the URL";
            continue;
        }
        EXPECT_EQ(url->Origin(), c.origin);
        EXPECT_EQ(url->target, c.target);
    }
}

}  // namespace
