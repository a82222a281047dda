#pragma once
// What came of one HTTP request: a reply (status, headers, body) when the exchange finished, or why it
// was given up. Error texts name the limit or the transport failure; they never hold header values or
// body text, so they are safe to log.
#include <string>

#include "platform/net/HttpHeaders.h"

namespace Platform {

enum class HttpFailure {
    None,              ///< finished: a reply with a status came back
    BadUrl,            ///< not an absolute http(s) URL we can send to
    Connection,        ///< no connection, refused, reset, or a transport error
    Certificate,       ///< https: the server's certificate or name did not verify against the CA store
    TimedOut,          ///< no connection within the connect time-out, or the exchange passed its deadline
    TooLarge,          ///< the reply body passed the size cap
    TooManyRedirects,  ///< more redirects than allowed
    InsecureRedirect,  ///< an https request was redirected to plain http
    Abandoned,         ///< the service closed while the request was on its way
};

/// "time-out", "size cap", … for log lines.
const char* ToString(HttpFailure failure);

struct HttpResponse {
    /// True when a reply came back, whatever its status; false when the request was given up.
    bool finished = false;
    /// Status code of the reply; 0 without one.
    int status = 0;
    /// The reply headers (lines in order); empty without a reply.
    HttpHeaders headers;
    /// The reply body as received (bytes); empty without a reply.
    std::string body;
    /// Why the request was not finished; None when it was.
    HttpFailure failure = HttpFailure::None;
    /// A sentence on the failure, for the log; empty when finished.
    std::string error;

    /// Finished with a 2xx status.
    bool IsSuccess() const { return finished && status >= 200 && status < 300; }
};

}  // namespace Platform
