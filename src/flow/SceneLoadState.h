#pragma once
// The step a scene-load report describes; stored as its number.
enum class SceneLoadState {
    Start = 0,     ///< the load was started
    Loading = 1,   ///< the load is in progress (reported once per frame)
    Complete = 2,  ///< the scene is loaded and active
    Break = 3,     ///< declared for completeness; never reported
    Error = 4,     ///< the load was refused or failed; reported to the load's callback only
};
