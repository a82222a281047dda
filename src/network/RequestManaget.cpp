/*
 * Keeps a single manager alive across scene loads: the first to wake claims the pointer, and a
 * later one destroys its own object.
 */
#include "network/RequestManaget.h"

#include "platform/core/Engine.h"

namespace Network::API::Management {

namespace {
RequestManaget* instance = nullptr;
}

RequestManaget* RequestManaget::Instance() {
    return instance;
}

void RequestManaget::Awake() {
    if (instance != nullptr && instance != this) {
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void RequestManaget::OnDestroy() {
    // A destroyed duplicate also passes through here and must not clear the pointer to the live
    // manager.
    if (instance == this)
        instance = nullptr;
}

GA_REGISTER_COMPONENT(RequestManaget)

}  // namespace Network::API::Management
