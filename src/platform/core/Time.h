#pragma once
// Frame time as the game sees it. The engine owns one `Time` and advances it once per frame.
// Scaled time stops under time scale 0; real (unscaled) time never does. Fixed steps follow scaled
// time, so physics freezes with the game.

namespace Platform {

struct Time {
    double time = 0;                       ///< scaled seconds since start
    double unscaledTime = 0;               ///< real seconds since start
    float deltaTime = 0;                   ///< scaled seconds of the current frame
    float unscaledDeltaTime = 0;           ///< real seconds of the current frame
    float timeScale = 1;                   ///< 1 normal, 0 frozen
    float fixedDeltaTime = 1.0f / 60.0f;   ///< seconds per physics step
    double fixedTime = 0;                  ///< scaled time of the last fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  ///< longest scaled frame the game is shown (hitches are cut)
    int targetFrameRate = 60;              ///< frames per second the window paces to; -1 unpaced
    long long frameCount = 0;              ///< frames begun so far
    bool inFixedStep = false;              ///< true while fixed-step callbacks run
};

}  // namespace Platform
