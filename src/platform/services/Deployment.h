#pragma once
// The deployment settings the running game was started with (--config), for the game's components
// to read when they wake: the request components take their URL, the network cache its authorization
// value; the ad and link settings wait here for the ads facade and the settings panel. Empty settings
// when the host gave none.
#include "platform/core/Engine.h"
#include "platform/services/DeploymentSettings.h"

namespace Platform {

class Deployment : public EngineSystem {
public:
    explicit Deployment(Engine&) {}

    const DeploymentSettings& Settings() const { return settings; }
    /// Set by the host before the first scene loads.
    void SetSettings(DeploymentSettings value) { settings = std::move(value); }

private:
    DeploymentSettings settings;
};

}  // namespace Platform
