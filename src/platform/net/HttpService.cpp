/*
 * Runs HTTP exchanges on detached threads and hands the results back to the thread that sent them.
 * Send files the completion under an id and normally starts two threads: one follows redirects and
 * fills the response, the other cuts the connection at the deadline or when the service closes.
 * The ended exchange goes into a shared mailbox, from which DeliverReplies takes it and calls the
 * completion. Exchanges and mailbox are held by shared pointers, so a worker can outlast the
 * service. The completions map has no lock: Send, WaitForReplies and DeliverReplies belong on one
 * thread.
 */
#include "platform/net/HttpService.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/HttpUrl.h"

namespace Platform {

using Clock = std::chrono::steady_clock;

// One request from Send to delivery. The worker owns `response` until `done`; the watchdog and the
// service reach the rest under `mutex` or through the atomics.
struct HttpService::Exchange {
    std::uint64_t id = 0;
    HttpRequest request;
    HttpLimits limits;
    // Runs after a failed exchange too, and possibly after the service is gone, so what it
    // captures must not depend on the service's lifetime.
    WorkerStep onWorker;
    Clock::time_point started;
    Clock::time_point deadline;
    std::shared_ptr<Mailbox> mailbox;

    std::mutex mutex;
    std::condition_variable wake;
    // The connection in use, so that the watchdog can cut it; reset between redirects.
    std::shared_ptr<httplib::Client> client;
    bool done = false;
    // Set once by the watchdog (TimedOut) or the closing service (Abandoned); read by the worker's
    // receive callbacks, which must never block.
    std::atomic<HttpFailure> stopReason{HttpFailure::None};
    // Credential headers dropped on a redirect to another origin, reported at delivery.
    bool droppedCredentialsOnRedirect = false;

    HttpResponse response;
};

// Where workers leave ended exchanges for the main thread. Shared with the workers so that a worker
// outliving the service finds it closed rather than gone.
struct HttpService::Mailbox {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::shared_ptr<Exchange>> ready;
    std::atomic<std::size_t> readyCount{0};
    // Weak, so that the list lets the destructor reach exchanges in flight without keeping ended
    // ones alive.
    std::vector<std::weak_ptr<Exchange>> running;
    bool closed = false;
};

namespace {

constexpr std::chrono::milliseconds kBackstop{1000};

std::atomic<HttpTransport> replacedTransport{nullptr};

constexpr const char* kCredentialHeaders[] = {"Authorization", "Proxy-Authorization", "Cookie"};

// Other 3xx codes, such as 304, are delivered as finished replies.
bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool StopRequested(const HttpService::Exchange& x) {
    return x.stopReason.load(std::memory_order_relaxed) != HttpFailure::None;
}

void Fail(HttpResponse& r, HttpFailure failure, std::string error) {
    r = HttpResponse{};
    r.failure = failure;
    r.error = std::move(error);
}

long long Millis(std::chrono::milliseconds ms) {
    return static_cast<long long>(ms.count());
}

std::string StopText(HttpFailure reason, const HttpLimits& limits) {
    if (reason == HttpFailure::TimedOut)
        return "no complete reply within the " + std::to_string(Millis(limits.deadline)) + " ms deadline";
    return "the request was abandoned";
}

std::string TransportText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "could not connect";
        case httplib::Error::Read:
            return "the connection broke while reading the reply";
        case httplib::Error::Write:
            return "the connection broke while sending the request";
        case httplib::Error::SSLConnection:
            return "the TLS handshake failed";
        case httplib::Error::SSLLoadingCerts:
            return "the system's CA certificates could not be loaded";
        case httplib::Error::SSLServerVerification:
            return "the server's certificate or host name did not verify";
        case httplib::Error::Compression:
            return "the reply's compressed body is corrupt";
        default:
            return "transport error (" + httplib::to_string(error) + ")";
    }
}

void Configure(httplib::Client& client, const HttpLimits& limits, Clock::duration left) {
    // At least 1 ms, because the time left may already be zero or negative. With 7000 ms left and
    // the default limits, connecting gets 5000 ms and reads 8000 ms; with 2000 ms left they get
    // 2000 and 3000.
    const auto leftMs = std::max<std::chrono::milliseconds>(
        std::chrono::milliseconds(1), std::chrono::duration_cast<std::chrono::milliseconds>(left));
    client.set_connection_timeout(std::min(limits.connectTimeout, leftMs));
    // The watchdog ends the exchange at its deadline; the per-read and per-write time-outs only stand
    // behind it, a little later, so that a silent server is reported as the time-out it is.
    client.set_read_timeout(leftMs + kBackstop);
    client.set_write_timeout(leftMs + kBackstop);
    client.set_follow_location(false);  // redirects are ours: counted, and never from https to http
    client.set_url_encode(false);       // the path and query go out exactly as written
    client.set_keep_alive(false);
    client.enable_server_certificate_verification(true);
}

// One exchange on the worker thread, redirects included. Fills x.response.
void RunExchange(HttpService::Exchange& x) {
    HttpResponse& r = x.response;
    // Redirects rewrite these copies; x.request keeps its method and URL, which delivery logs.
    std::string url = x.request.url;
    std::string method = x.request.method;
    std::string body = x.request.body;
    HttpHeaders headers = x.request.headers;
    if (!body.empty() && !x.request.contentType.empty() && !headers.Has("Content-Type"))
        headers.Set("Content-Type", x.request.contentType);
    std::string urlError;
    std::optional<HttpUrl> parsed = HttpUrl::Parse(url, &urlError);
    // One pass per hop, each with a fresh client. A redirect to an unusable URL also comes back
    // here with parsed empty, and urlError then describes that target.
    for (int redirects = 0;;) {
        if (!parsed) {
            Fail(r, HttpFailure::BadUrl, "the URL " + urlError);
            return;
        }
        auto client = std::make_shared<httplib::Client>(parsed->Origin());
        if (!client->is_valid()) {
            Fail(r, HttpFailure::BadUrl, "no client can be made for " + parsed->Origin());
            return;
        }
        Configure(*client, x.limits, x.deadline - Clock::now());
        {
            std::lock_guard lock(x.mutex);
            x.client = client;
        }
        // Checked after the client is published: an earlier stop is caught here, and a later one
        // finds a client to cut.
        if (StopRequested(x)) {
            Fail(r, x.stopReason.load(), StopText(x.stopReason.load(), x.limits));
            return;
        }

        httplib::Request req;
        req.method = method;
        req.path = parsed->target;
        for (const HttpHeader& h : headers)
            req.headers.emplace(h.name, h.value);
        req.body = body;
        std::string received;
        bool tooLarge = false;
        const std::size_t cap = x.limits.maxBodyBytes;
        req.response_handler = [&](const httplib::Response& res) {
            // A declared length over the cap is refused before a byte of the body is read.
            const std::string length = res.get_header_value("Content-Length");
            std::uint64_t declared = 0;
            // Counts only when the whole text is a number in range: 1048577 is refused under the
            // default cap of 1048576, while a missing length, 12abc or an overflowing value is
            // left to the count in the receiver.
            const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), declared);
            if (!length.empty() && ec == std::errc() && end == length.data() + length.size() &&
                declared > cap) {
                tooLarge = true;
                return false;
            }
            return !StopRequested(x);
        };
        req.content_receiver = [&](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
            if (StopRequested(x))
                return false;
            // A body of exactly cap bytes passes. With 1048000 bytes held and the default cap, a
            // piece of 576 fits and one of 577 ends the transfer.
            if (received.size() + size > cap) {
                tooLarge = true;
                return false;
            }
            received.append(data, size);
            return true;
        };
        httplib::Response res;
        httplib::Error error = httplib::Error::Success;
        // A replaced transport gets the same request object. The final body is what
        // content_receiver collected, so text put in res.body alone would not reach the caller.
        const HttpTransport transport = replacedTransport.load(std::memory_order_acquire);
        const bool sent = transport != nullptr ? transport(parsed->Origin(), req, res, error)
                                               : client->send(req, res, error);
        {
            std::lock_guard lock(x.mutex);
            x.client.reset();
        }
        // The stop reason and the cap are looked at before the send error, because both make the
        // send fail and would otherwise be reported as transport errors.
        if (StopRequested(x)) {
            Fail(r, x.stopReason.load(), StopText(x.stopReason.load(), x.limits));
            return;
        }
        if (tooLarge) {
            Fail(r, HttpFailure::TooLarge,
                 "the reply body is larger than the cap of " + std::to_string(cap) + " bytes");
            return;
        }
        if (!sent) {
            // A failure at or past the deadline counts as a time-out even if the watchdog has not
            // set stopReason yet.
            if (error == httplib::Error::ConnectionTimeout)
                Fail(r, HttpFailure::TimedOut,
                     "no connection within " + std::to_string(Millis(x.limits.connectTimeout)) + " ms");
            else if (Clock::now() >= x.deadline)
                Fail(r, HttpFailure::TimedOut, StopText(HttpFailure::TimedOut, x.limits));
            else if (error == httplib::Error::SSLServerVerification)
                Fail(r, HttpFailure::Certificate, TransportText(error));
            else
                Fail(r, HttpFailure::Connection, TransportText(error));
            return;
        }
        // A status line's code has three digits, 100 to 599; anything else ("HTTP/1.1 031") is not a
        // reply whose status means something.
        if (res.status < 100 || res.status > 599) {
            Fail(r, HttpFailure::Connection, "the reply's status line has no valid status code");
            return;
        }
        // A redirect status without a Location header falls through and is delivered as the
        // finished reply.
        if (IsRedirect(res.status) && res.has_header("Location")) {
            // Counts before comparing: with the default of 5 the sixth redirect fails, and with 0
            // the first one does.
            if (++redirects > x.limits.maxRedirects) {
                Fail(r, HttpFailure::TooManyRedirects,
                     "more than " + std::to_string(x.limits.maxRedirects) + " redirects");
                return;
            }
            const std::string next = parsed->Resolve(res.get_header_value("Location"));
            std::optional<HttpUrl> nextParsed = HttpUrl::Parse(next, &urlError);
            // A target that did not parse skips this check and the next; the top of the loop
            // reports it.
            if (nextParsed && parsed->IsHttps() && !nextParsed->IsHttps()) {
                Fail(r, HttpFailure::InsecureRedirect, "an https request was redirected to plain http");
                return;
            }
            // The headers copy loses them for the rest of the chain: going from origin A to B and
            // back to A does not restore them.
            if (nextParsed && nextParsed->Origin() != parsed->Origin()) {
                // Remove stands on the left of the or, so it runs for each name even after one was
                // found.
                for (const char* name : kCredentialHeaders)
                    x.droppedCredentialsOnRedirect = headers.Remove(name) || x.droppedCredentialsOnRedirect;
            }
            // After 303 any method becomes a GET without a body. For 301 and 302 only POST does,
            // so a PUT answered with 302 is repeated as PUT with its body; 307 and 308 keep both.
            if (res.status == 303 || ((res.status == 301 || res.status == 302) && method == "POST")) {
                method = "GET";
                body.clear();
            }
            url = next;
            parsed = std::move(nextParsed);
            continue;
        }
        r = HttpResponse{};
        r.finished = true;
        r.status = res.status;
        for (const auto& [name, value] : res.headers)
            r.headers.Add(name, value);
        r.body = std::move(received);
        return;
    }
}

// Cuts the exchange's connection once its deadline has passed or the service has closed, and keeps
// cutting until the worker notices: a cut that lands between two connections would be lost.
void Watch(const std::shared_ptr<HttpService::Exchange>& x) {
    std::unique_lock lock(x->mutex);
    while (!x->done) {
        if (!StopRequested(*x) && Clock::now() >= x->deadline) {
            // Exchanged only if still None, so an Abandoned set in the meantime is kept: the first
            // reason wins.
            HttpFailure expected = HttpFailure::None;
            x->stopReason.compare_exchange_strong(expected, HttpFailure::TimedOut);
        }
        if (!StopRequested(*x)) {
            x->wake.wait_until(lock, x->deadline);
            continue;
        }
        // The copied pointer keeps the client alive while the lock is released. Cutting without
        // the lock lets the worker take the mutex to reset the client or finish.
        if (std::shared_ptr<httplib::Client> client = x->client) {
            lock.unlock();
            client->stop();
            lock.lock();
        }
        x->wake.wait_for(lock, std::chrono::milliseconds(20));
    }
}

// Ends an exchange in a fixed order: response and worker step first, then done, which releases the
// watchdog, then the mailbox. Once x is in ready the delivering thread may use the response, so
// nothing here may touch it afterwards.
void Work(const std::shared_ptr<HttpService::Exchange>& x) {
    RunExchange(*x);
    if (x->onWorker) {
        try {
            x->onWorker(x->response);
        } catch (const std::exception&) {
            // Worker steps are parsers that report errors as results; one that throws anyway must not
            // take the program down. Its result is whatever it had set.
        }
    }
    {
        std::lock_guard lock(x->mutex);
        x->done = true;
        x->client.reset();
    }
    x->wake.notify_all();
    HttpService::Mailbox& box = *x->mailbox;
    {
        std::lock_guard lock(box.mutex);
        box.running.erase(std::remove_if(box.running.begin(), box.running.end(),
                                         [&](const std::weak_ptr<HttpService::Exchange>& w) {
                                             const auto locked = w.lock();
                                             return !locked || locked == x;
                                         }),
                          box.running.end());
        // A closed mailbox takes nothing: the exchange is freed when its last holder lets go, and
        // its completion does not run.
        if (!box.closed) {
            box.ready.push_back(x);
            box.readyCount.store(box.ready.size(), std::memory_order_release);
        }
    }
    box.changed.notify_all();
}

}  // namespace

void SetHttpTransport(HttpTransport transport) {
    replacedTransport.store(transport, std::memory_order_release);
}

HttpService::HttpService(Engine&) : mailbox(std::make_shared<Mailbox>()) {}

HttpService::~HttpService() {
    // Collected under the mailbox lock but stopped after it is released, so the mailbox mutex and
    // an exchange's mutex are never held together.
    std::vector<std::shared_ptr<Exchange>> running;
    {
        std::lock_guard lock(mailbox->mutex);
        mailbox->closed = true;
        for (const auto& w : mailbox->running) {
            if (auto x = w.lock())
                running.push_back(std::move(x));
        }
        // Breaks a cycle: the mailbox owns the ready exchanges and each of them owns the mailbox.
        mailbox->ready.clear();
    }
    // The workers are not joined: they hold what they use, and the watchdogs cut their connections.
    for (const auto& x : running) {
        {
            // Locked so that the watchdog cannot test stopReason, miss this change and then sleep
            // through the notification. A TimedOut already set stays.
            std::lock_guard lock(x->mutex);
            HttpFailure expected = HttpFailure::None;
            x->stopReason.compare_exchange_strong(expected, HttpFailure::Abandoned);
        }
        x->wake.notify_all();
    }
    if (!running.empty())
        Log::Debug("http: {} request(s) still on their way were abandoned", running.size());
}

void HttpService::Send(HttpRequest request, Completion completion, WorkerStep onWorker) {
    auto x = std::make_shared<Exchange>();
    x->id = ++lastId;
    x->limits = limits;
    x->onWorker = std::move(onWorker);
    x->started = Clock::now();
    // The deadline runs from here, so time spent starting threads counts too, and redirects share
    // it.
    x->deadline = x->started + limits.deadline;
    x->mailbox = mailbox;
    const std::optional<HttpUrl> url = HttpUrl::Parse(request.url);
    // An invalid URL counts as one that may not carry credentials, so they are stripped there as
    // well.
    const bool mayCarryCredentials = url && url->MayCarryCredentials();
    for (const char* name : kCredentialHeaders) {
        if (!mayCarryCredentials && request.headers.Remove(name))
            Log::Warning("http: the {} header was not sent to {}: credentials go only over https", name,
                         url ? url->ForLog() : std::string("an invalid URL"));
    }
    Log::Debug("http: {} {}", request.method, url ? url->ForLog() : std::string("(invalid URL)"));
    x->request = std::move(request);
    completions.emplace(x->id, std::move(completion));
    {
        std::lock_guard lock(mailbox->mutex);
        mailbox->running.push_back(x);
    }
    // On this path the worker step runs inside Send, on the calling thread; the completion still
    // waits for DeliverReplies.
    if (replacedTransport.load(std::memory_order_acquire) != nullptr) {
        // A replaced transport answers from memory: no connection to watch, no thread to wait on.
        Work(x);
        return;
    }
    // If the first thread starts and the second does not, done set in the handler below ends the
    // watchdog.
    try {
        std::thread([x] { Watch(x); }).detach();
        std::thread([x] { Work(x); }).detach();
    } catch (const std::system_error& e) {
        // No thread to run it on: it ends here, and is delivered like any other.
        Log::Error("http: cannot start a request thread ({}); the request fails", e.what());
        {
            std::lock_guard lock(x->mutex);
            Fail(x->response, HttpFailure::Connection, "no thread could be started for the request");
            x->done = true;
        }
        x->wake.notify_all();
        std::lock_guard lock(mailbox->mutex);
        mailbox->running.erase(std::remove_if(mailbox->running.begin(), mailbox->running.end(),
                                              [](const std::weak_ptr<Exchange>& w) { return w.expired(); }),
                               mailbox->running.end());
        mailbox->ready.push_back(x);
        mailbox->readyCount.store(mailbox->ready.size(), std::memory_order_release);
    }
}

void HttpService::WaitForReplies() {
    std::unique_lock lock(mailbox->mutex);
    // Nothing is called here; DeliverReplies must follow. With three requests pending and one
    // ready it sleeps, with none pending 0 >= 0 returns at once. The map cannot change meanwhile,
    // as its own thread is the one waiting.
    mailbox->changed.wait(lock, [&] { return mailbox->ready.size() >= completions.size(); });
}

void HttpService::DeliverReplies() {
    if (mailbox->readyCount.load(std::memory_order_acquire) == 0)
        return;
    std::vector<std::shared_ptr<Exchange>> batch;
    {
        std::lock_guard lock(mailbox->mutex);
        // Taken out in one go so that completions run without the lock. One of them may therefore
        // call Send, and the new request is delivered by a later call.
        batch.swap(mailbox->ready);
        mailbox->readyCount.store(0, std::memory_order_release);
    }
    for (const auto& x : batch) {
        const auto found = completions.find(x->id);
        if (found == completions.end())
            continue;
        // Moved out and erased before the call, so PendingCount no longer counts it and a Send
        // inside the completion cannot disturb the entry being run.
        Completion completion = std::move(found->second);
        completions.erase(found);
        HttpResponse& r = x->response;
        const std::optional<HttpUrl> url = HttpUrl::Parse(x->request.url);
        const std::string where = url ? url->ForLog() : std::string("(invalid URL)");
        if (x->droppedCredentialsOnRedirect)
            Log::Warning("http: {} {} was redirected to another origin; its credentials were not sent there",
                         x->request.method, where);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - x->started).count();
        if (r.finished)
            Log::Debug("http: {} {}: status {}, {} bytes, {:.0f} ms", x->request.method, where, r.status,
                       r.body.size(), ms);
        else
            Log::Debug("http: {} {}: {} ({}), {:.0f} ms", x->request.method, where, ToString(r.failure),
                       r.error, ms);
        if (completion)
            completion(r);
    }
}

}  // namespace Platform
