// gunarena: the game and its tools in one command.
#include <cstdio>

#include "app/Commands.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"Gun Arena: a 3D arena shooter, and its tools"};
    app.require_subcommand(1);
    app.fallthrough();
    App::CommonOptions common;
    app.add_option("--save", common.savePath, "save store file (default $XDG_DATA_HOME/gunarena/save.db)");
    app.add_option("--config", common.configPath,
                   "deployment settings file (server URL, ad unit ids, links)");
    app.add_option("--seed", common.seed, "random seed; the same seed plays the same game")
        ->capture_default_str();
    app.add_option("--log-level", common.logLevel, "trace|debug|info|warning|error|off")
        ->capture_default_str();

    App::CommandRun run;
    App::AddPlayCommand(app, common, run);
    App::AddSimCommand(app, common, run);
    App::AddSaveCommand(app, common, run);
    App::AddBenchCommand(app, common, run);
    App::AddTableCommand(app, common, run);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    Platform::Log::Level level;
    if (!Platform::Log::ParseLevel(common.logLevel, level)) {
        std::fprintf(stderr, "unknown log level '%s' (use trace|debug|info|warning|error|off)\n",
                     common.logLevel.c_str());
        return 2;
    }
    Platform::Log::SetLevel(level);
    if (!common.configPath.empty()) {
        // Nothing reads deployment settings yet; a file silently ignored would look applied.
        std::fprintf(stderr, "--config %s: not supported yet (this build has no deployment settings)\n",
                     common.configPath.c_str());
        return 2;
    }
    return run ? run() : 0;
}
