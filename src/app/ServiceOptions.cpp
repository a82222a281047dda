/*
 * Declares the service flags on a CLI11 command and later applies the parsed values to an engine.
 * AddServiceOptions binds each flag to a CommonOptions field, which parsing fills; StartServices
 * reads those fields, so it has to run after parsing.
 */
#include "app/ServiceOptions.h"

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AnalyticsLog.h"
#include "platform/services/AppMetrica.h"
#include "platform/storage/SaveStore.h"

namespace App {

// CLI11 keeps references to the bound fields, so `common` must outlive the parsing of `command`.
void AddServiceOptions(CLI::App& command, CommonOptions& common) {
    // The default shown in the help is captured here, so adsMode must hold it before this call.
    command
        .add_option("--ads", common.adsMode,
                    "how the stand-in ad network answers: fill (ads load after 1 s and play for 2 s), "
                    "nofill (no ad ever loads) or error (ads load but fail to show)")
        ->capture_default_str()
        ->check(CLI::IsMember({"fill", "nofill", "error"}));
    command.add_option("--analytics-log", common.analyticsLogPath,
                       "append every analytics event to this file as a JSON line (default: analytics.jsonl "
                       "beside the save file)");
    command
        .add_option("--trace", common.tracePath,
                    "write what a person sees, hears and feels to this file as JSON lines: UI changes, "
                    "clicks, sounds, mixer settings and device requests, each with its frame and game time")
        ->type_name("FILE");
}

std::string AnalyticsLogPath(const CommonOptions& options) {
    if (!options.analyticsLogPath.empty())
        return options.analyticsLogPath;
    const std::string save = options.savePath.empty() ? Platform::SaveStore::DefaultPath() : options.savePath;
    // A save at "saves/a.json" gives "saves/analytics.jsonl"; a bare "a.json" has an empty parent,
    // which leaves "analytics.jsonl" in the working directory.
    return (std::filesystem::path(save).parent_path() / "analytics.jsonl").string();
}

void StartServices(Platform::Engine& engine, const CommonOptions& options) {
    auto& ads = engine.GetSystem<Platform::AdNetwork>();
    // A mode that doesn't parse is only warned about: SetFillMode is skipped and startup goes on.
    if (const auto mode = Platform::ParseAdFillMode(options.adsMode))
        ads.SetFillMode(*mode);
    else
        Platform::Log::Warning("--ads {}: not fill, nofill or error; the ads fill", options.adsMode);
    Platform::AppMetrica::Activate(engine);
    engine.GetSystem<Platform::AnalyticsLog>().SetPath(AnalyticsLogPath(options));
}

}  // namespace App
