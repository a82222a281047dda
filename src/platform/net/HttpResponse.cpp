/*
 * Maps each failure reason to a short fixed phrase, which HttpService puts in its log line when it
 * delivers an unfinished request.
 */
#include "platform/net/HttpResponse.h"

namespace Platform {

const char* ToString(HttpFailure failure) {
    switch (failure) {
        case HttpFailure::None:
            return "finished";
        case HttpFailure::BadUrl:
            return "bad URL";
        case HttpFailure::Connection:
            return "connection error";
        case HttpFailure::Certificate:
            return "certificate error";
        case HttpFailure::TimedOut:
            return "time-out";
        case HttpFailure::TooLarge:
            return "size cap";
        case HttpFailure::TooManyRedirects:
            return "too many redirects";
        case HttpFailure::InsecureRedirect:
            return "redirect from https to http";
        case HttpFailure::Abandoned:
            return "abandoned";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // about one left out.
    return "unknown";
}

}  // namespace Platform
