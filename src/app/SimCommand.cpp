// `gunarena sim`: the whole game headless, as fast as the machine allows.
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/GameHost.h"

namespace App {

void AddSimCommand(CLI::App& app, CommonOptions& common, CommandRun& run) {
    auto* sim = app.add_subcommand("sim", "run the game headless and print a JSON summary");
    auto frames = std::make_shared<int>(600);
    sim->add_option("--frames", *frames, "frames to run (1/60 s each)")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    sim->callback([&run, &common, frames] {
        run = [&common, frames] {
            const auto start = std::chrono::steady_clock::now();
            GameHost host(common);
            if (!host.Boot())
                return 1;
            host.engine().RunFrames(*frames);
            const auto wall =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            nlohmann::ordered_json out;
            out["frames"] = *frames;
            out["simulated_seconds"] = host.engine().time().time;
            out["wall_ms"] = wall;
            std::printf("%s\n", out.dump().c_str());
            return 0;
        };
    });
}

}  // namespace App
