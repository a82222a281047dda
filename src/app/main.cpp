// gunarena: the game and its tools in one command.
#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/BuildInfo.h"
#include "app/Commands.h"
#include "app/Output.h"
#include "platform/content/ContentFolder.h"
#include "platform/log/Log.h"
#include "platform/services/DeploymentSettings.h"

namespace {

// Decimal digits only: CLI11 would wrap -1 and clamp numbers past 2^64-1 to the same seed.
bool ParseSeed(const std::string& text, std::uint64_t& seed) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// True when --save was given an empty path, to the app or to a subcommand that declares it too.
bool EmptySavePathGiven(const CLI::App& app, const App::CommonOptions& common) {
    if (!common.savePath.empty())
        return false;
    if (const CLI::Option* save = app.get_option_no_throw("--save"); save != nullptr && save->count() > 0)
        return true;
    for (const CLI::App* sub : app.get_subcommands()) {
        if (EmptySavePathGiven(*sub, common))
            return true;
    }
    return false;
}

// What --version prints: the version, the commit built and the content folder a run would use.
std::string VersionText(const std::string& contentOption) {
    const auto search = Platform::ContentFolder::Find(Platform::ContentFolder::ProcessSources(contentOption));
    return fmt::format("gunarena {} (commit {})\ncontent: {}", App::BuildInfo::Version(),
                       App::BuildInfo::Commit(), search.Describe());
}

// The commands that play the game and cannot start without its content.
bool NeedsContent(const CLI::App& app) {
    return app.got_subcommand("play") || app.got_subcommand("sim");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gun Arena: a 3D arena shooter, and its tools"};
    app.require_subcommand(1);
    app.fallthrough();
    App::CommonOptions common;
    app.add_option("--save", common.savePath, "save store file (default $XDG_DATA_HOME/gunarena/save.db)");
    app.add_option("--config", common.configPath,
                   "deployment settings file (server URL, ad unit ids, links)");
    std::string seedText = std::to_string(common.seed);
    app.add_option("--seed", seedText,
                   "random seed, 0 to 18446744073709551615; the same seed plays the same game")
        ->type_name("UINT")
        ->capture_default_str();
    app.add_option("--log-level", common.logLevel, "trace|debug|info|warning|error|off")
        ->capture_default_str();
    app.add_option("--content", common.contentPath,
                   "the game's content folder (default: $GUNARENA_CONTENT, else share/gunarena/content "
                   "beside the installed program, else the build tree's content/)")
        ->type_name("DIR");
    // After --content, whose value is taken first, so that the content folder shown is the one a run
    // with the same options would use.
    app.set_version_flag(
        "--version", [&common] { return VersionText(common.contentPath); },
        "print the version, the commit it was built from and the content folder in use, and exit");

    App::CommandRun run;
    App::AddPlayCommand(app, common, run);
    App::AddSimCommand(app, common, run);
    App::AddSaveCommand(app, common, run);
    App::AddBenchCommand(app, common, run);
    App::AddTableCommand(app, common, run);
    App::AddBalanceCommand(app, common, run);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version print to stdout, which may fail like any output.
        return App::Output::Finish(app.exit(e));
    }
    if (EmptySavePathGiven(app, common)) {
        std::fprintf(stderr, "--save: the path is empty; leave --save out to use the default save store\n");
        return 2;
    }
    if (!ParseSeed(seedText, common.seed)) {
        std::fprintf(stderr, "--seed %s: a seed is a whole number from 0 to 18446744073709551615\n",
                     seedText.c_str());
        return 2;
    }
    Platform::Log::Level level;
    if (!Platform::Log::ParseLevel(common.logLevel, level)) {
        std::fprintf(stderr, "unknown log level '%s' (use trace|debug|info|warning|error|off)\n",
                     common.logLevel.c_str());
        return 2;
    }
    Platform::Log::SetLevel(level);
    if (!common.configPath.empty()) {
        // Messages name the file and the line or the member, never its text: it holds a secret.
        auto read = Platform::DeploymentSettings::Read(common.configPath);
        for (const std::string& warning : read.warnings)
            Platform::Log::Warning("--config {}", warning);
        if (!read.settings) {
            std::fprintf(stderr, "--config %s\n", read.error.c_str());
            return 2;
        }
        common.deployment = std::move(*read.settings);
        Platform::Log::Info("--config {}: {}", common.configPath, common.deployment.Summary());
    }
    const auto content =
        Platform::ContentFolder::Find(Platform::ContentFolder::ProcessSources(common.contentPath));
    if (!content.Found() && NeedsContent(app)) {
        std::fprintf(stderr,
                     "gunarena: cannot find the game's content folder (%s); give it with --content DIR or "
                     "$%s\n",
                     content.Describe().c_str(), Platform::ContentFolder::kEnvironmentVariable);
        return 2;
    }
    Platform::ContentFolder::Use(content.folder);
    return App::Output::Finish(run ? run() : 0);
}
