#pragma once
// The persistent manager in the first scene through which game code reaches the server request
// components. Single: a second copy destroys its own object while waking; pinned across scene loads.
#include "network/GetGenerateLevelDatalListRequest.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Network::API::Management {

class RequestManaget : public Platform::Component {
    GA_COMPONENT(RequestManaget, Platform::Component)
public:
    static void Describe(Platform::TypeBuilder<RequestManaget>& t);

    /// The live RequestManaget; null before the first scene has woken it and after it is gone.
    static RequestManaget* Instance();

    /// Sends the level-table request; `callback` comes exactly once, on the main thread. False, with
    /// one log line and no callback, when nothing is sent: no request component, or no URL for it.
    bool SendGetGenerateLevelDatalListRequest(Requests::GetGenerateLevelDatalListRequest::Callback callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Requests::GetGenerateLevelDatalListRequest* LevelTableRequest() const;

    Platform::Ref<Requests::GetGenerateLevelDatalListRequest> getGenerateLevelDatalListRequest;
};

}  // namespace Network::API::Management
