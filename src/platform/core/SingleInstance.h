#pragma once
// The one live copy of a manager component: the first copy to wake claims it, and a later copy destroys
// its own scene object (so a scene that carries the managers again, the first one reloaded, say, does
// not make a second of each). The claim is released when the holder is destroyed.
//
//   void AdsManager::Awake() {
//       if (!Platform::SingleInstance<AdsManager>::Claim(*this, Platform::SingleInstancePin::AcrossLoads))
//           return;  // a copy was live already; this object is on its way out
//       ...
//   }
//   void AdsManager::OnDestroy() { Platform::SingleInstance<AdsManager>::Release(*this); }
//   AdsManager* AdsManager::Instance() { return Platform::SingleInstance<AdsManager>::Instance(); }
//
// Main thread only, like every component.
#include "platform/core/Engine.h"

namespace Platform {

enum class SingleInstancePin {
    None,         ///< the holder lives and dies with its scene
    AcrossLoads,  ///< the holder's root object is pinned so it survives scene loads
};

template <typename T>
class SingleInstance {
public:
    /// The copy holding the claim; null before one woke and after it is gone.
    static T* Instance() { return instance; }

    /// Claims the instance for `self`. False when another copy holds it: `self`'s scene object is then
    /// destroyed (at the end of the frame) and the caller should leave its set-up undone.
    static bool Claim(T& self, SingleInstancePin pin = SingleInstancePin::AcrossLoads) {
        if (instance != nullptr && instance != &self) {
            self.engine().Destroy(self.gameObject());
            return false;
        }
        instance = &self;
        if (pin == SingleInstancePin::AcrossLoads)
            self.engine().DontDestroyOnLoad(self.gameObject());
        return true;
    }

    /// Makes `self` the instance even when another copy holds it; the earlier copy stays alive but is
    /// no longer returned. For managers where the newest copy must win.
    static void Replace(T& self) { instance = &self; }

    /// Gives the claim up when `self` holds it; anything else is ignored. Call from OnDestroy.
    static void Release(const T& self) {
        if (instance == &self)
            instance = nullptr;
    }

private:
    static inline T* instance = nullptr;
};

}  // namespace Platform
