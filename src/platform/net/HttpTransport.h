#pragma once
// Where the HTTP service's exchanges meet the network, for platform code and its test programs only (it
// includes httplib). By default every attempt of an exchange goes out on the httplib client the service
// made and configured for it. A replacement takes the request as the service built it and fills the
// reply as httplib's parser read it, so that a test can hand the service reply bytes from memory and
// still run the whole of its reading: status, headers, body cap, redirects, failures.
#include <httplib.h>

#include <string>

namespace Platform {

/// Sends `request` to `origin` ("scheme://host:port") and reads the reply into `response`; false with
/// `error` when no reply was read, as httplib::Client::send.
using HttpTransport = bool (*)(const std::string& origin, httplib::Request& request,
                               httplib::Response& response, httplib::Error& error);

/// Replaces the transport of every attempt started from now on; nullptr puts the network back. Set it
/// while no request is on its way. A replaced transport answers at once, from memory: its exchanges run
/// inside Send, on the sending thread, with no watchdog, and are delivered as ever by the next
/// DeliverReplies (never from inside Send).
void SetHttpTransport(HttpTransport transport);

}  // namespace Platform
