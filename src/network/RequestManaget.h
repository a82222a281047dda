#pragma once
// Stand-in for the request manager until the server requests are built: the persistent manager in
// the first scene through which game code reaches the request components. It sends nothing yet.
#include "platform/core/Component.h"

namespace Network::API::Management {

class RequestManaget : public Platform::Component {
    GA_COMPONENT(RequestManaget, Platform::Component)
public:
    /// The live RequestManaget; null before the first scene has woken it and after it is gone.
    static RequestManaget* Instance();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Network::API::Management
