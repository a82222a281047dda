#pragma once
// The level-table request: one GET of the level table from the game server. Its URL is the
// deployment's "levelTableUrl" (--config); with none, nothing is sent. The reply is parsed on the
// request's worker thread and nothing of it is stored on the device.
#include <functional>

#include "network/GetGenerateLevelDatalListRequestResult.h"
#include "network/RequestBase.h"

namespace Network::API::Requests {

class GetGenerateLevelDatalListRequest : public RequestBase {
    GA_COMPONENT(GetGenerateLevelDatalListRequest, RequestBase)
public:
    using Callback = std::function<void(const GetGenerateLevelDatalListRequestResult&)>;

    /// Sends the GET; `callback` comes exactly once, on the main thread. False (nothing sent, no
    /// callback) when there is no URL.
    bool SendGet(Callback callback);

protected:
    /// Takes the deployment's URL when it has one.
    void Awake() override;
};

}  // namespace Network::API::Requests
