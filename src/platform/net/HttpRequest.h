#pragma once
// One HTTP request as the game builds it: method, absolute URL, headers and the bytes to upload. The
// reply is always received into memory (HttpResponse).
#include <string>

#include "platform/net/HttpHeaders.h"

namespace Platform {

struct HttpRequest {
    std::string method = "GET";
    /// Absolute http:// or https:// URL. Its path and query are sent exactly as written.
    std::string url;
    HttpHeaders headers;
    /// Bytes to upload; empty for none.
    std::string body;
    /// Content type of the upload, sent as "Content-Type" when `body` is not empty and no header of
    /// that name was set.
    std::string contentType;
};

}  // namespace Platform
