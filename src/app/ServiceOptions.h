#pragma once
// The outside services a running game talks to, stood in for in this build: the ad network's fill
// mode (--ads) and the file the analytics providers write their events to (--analytics-log).
#include <string>

#include "app/Commands.h"
#include "platform/core/Engine.h"

namespace App {

/// The analytics log of a game whose save store is at `savePath` (empty: the default store):
/// `analyticsLogPath` when given, else analytics.jsonl in the save file's folder.
std::string AnalyticsLogPath(const CommonOptions& options);

/// Sets the ad network's fill mode, activates AppMetrica and points the analytics log at its file.
void StartServices(Platform::Engine& engine, const CommonOptions& options);

}  // namespace App
