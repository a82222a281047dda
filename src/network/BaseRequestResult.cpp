/*
 * Turns an HTTP reply into the plain result record, with the body added only by the constructor.
 */
#include "network/BaseRequestResult.h"

#include "platform/net/HttpResponse.h"

namespace Network::API::Requests {

BaseRequestResult::BaseRequestResult(const Platform::HttpResponse& reply)
    : BaseRequestResult(FromWebRequest(reply)) {
    if (reply.finished)
        response = reply.body;
}

BaseRequestResult BaseRequestResult::FromWebRequest(const Platform::HttpResponse& request) {
    BaseRequestResult result;
    // Only an unfinished request counts as a network error: a finished 404 stays valid with code
    // 404, while a time-out gets code 0 and an error text.
    result.isNetworkError = !request.finished;
    result.isHttpError = false;
    result.code = request.finished ? request.status : 0;
    if (!request.finished)
        result.networkErrorText = std::string(Platform::ToString(request.failure)) + ": " + request.error;
    return result;
}

}  // namespace Network::API::Requests
