#pragma once
// One report of a scene load, copied into every callback and event.
#include <memory>
#include <string>

#include "flow/SceneLoadState.h"

namespace Platform {
struct AsyncOperation;
}
class SceneAsset_Base;

struct LoadSceneData {
    /// The scene being loaded; null on Error. Assets live as long as the content library.
    SceneAsset_Base* Scene = nullptr;
    /// The engine's load (done flag, progress); empty on Error.
    std::shared_ptr<Platform::AsyncOperation> AsyncOperation;
    /// The step reported.
    ::SceneLoadState SceneLoadState = ::SceneLoadState::Start;
    /// Free text; never filled.
    std::string Message;
};
