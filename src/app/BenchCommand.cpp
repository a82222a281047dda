// `gunarena bench arena`: the arena workload (bench/ArenaWorkload.h) run headless on the deterministic
// clock, one JSON line per size on stdout, diagnostics on stderr.
#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../bench/ArenaWorkload.h"
#include "app/Commands.h"
#include "app/Output.h"

namespace App {
namespace {

// Typical, stress, then the scaling series E in {10, 30, 100, 300, 1000} with B = 7 E.
const std::vector<Arena::Size> kDefaultSizes = {{10, 50},   {300, 2000}, {10, 70},    {30, 210},
                                                {100, 700}, {300, 2100}, {1000, 7000}};

// The whole text must be a number: from_chars stops at the first character it cannot use, so "12x"
// leaves end short and fails. Empty text, a leading space or plus sign, and values too large for
// int fail as well; a minus sign parses, so the range check is left to ParseSizes.
bool ParseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "E:B,E:B,..." -> sizes; false with a message naming the bad entry.
bool ParseSizes(const std::string& text, std::vector<Arena::Size>& out, std::string& error) {
    out.clear();
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma is seen. For "10:50," the second pass starts
    // at 6, the text's size, and gets an empty item, which has no colon and is refused. Empty text
    // is refused the same way.
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item(text.data() + start,
                                    (comma == std::string::npos ? text.size() : comma) - start);
        const std::size_t colon = item.find(':');
        Arena::Size size;
        if (colon == std::string_view::npos || !ParseInt(item.substr(0, colon), size.enemies) ||
            !ParseInt(item.substr(colon + 1), size.bullets)) {
            error = fmt::format("'{}' is not E:B (two whole numbers)", item);
            return false;
        }
        if (size.enemies < 1 || size.enemies > Arena::kCellCount || size.bullets < 0) {
            error = fmt::format("'{}': E must be 1..{} and B at least 0", item, Arena::kCellCount);
            return false;
        }
        out.push_back(size);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

// Stops with 1 as soon as stdout fails, otherwise returns 0 after the last size.
int RunArena(const std::vector<Arena::Size>& sizes) {
    for (const Arena::Size& size : sizes) {
        Arena::Result r;
        {
            // The inner block destroys the workload before its line is printed and before the next
            // size is built, so two never exist at once; r alone outlives it.
            auto workload = std::make_unique<Arena::ArenaWorkload>(size);
            r = workload->Run();
        }
        // ordered_json keeps the keys in the order they are assigned below, where plain json would
        // sort them.
        nlohmann::ordered_json line;
        line["engine"] = "gunarena";
        line["E"] = size.enemies;
        line["B"] = size.bullets;
        line["frames"] = r.frames;
        // Rounds to two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
        line["mean_us"] = std::round(r.meanUs * 100) / 100;
        line["p50_us"] = std::round(r.p50Us * 100) / 100;
        line["p99_us"] = std::round(r.p99Us * 100) / 100;
        line["live_bullets_mean"] = std::round(r.liveBulletsMean * 100) / 100;
        // Flushed per size: a long series is followed as it runs, and stops when nobody can read it.
        Output::Print("{}\n", line.dump());
        if (!Output::Flush())
            return 1;
        Output::Error(
            "arena E={} B={}: spawned {}, removed wall {} hero {} lifetime {}, escaped {}, physics steps per "
            "frame {:.3f}\n",
            size.enemies, size.bullets, r.spawned, r.removedWall, r.removedHero, r.removedLifetime, r.escaped,
            r.physicsStepsPerFrame);
    }
    return 0;
}

}  // namespace

void AddBenchCommand(CLI::App& app, CommonOptions& /*common*/, CommandRun& run) {
    auto* bench = app.add_subcommand("bench", "measure the engine on fixed workloads");
    bench->require_subcommand(1);
    auto* arena = bench->add_subcommand("arena", "the arena workload: capsules, bullet triggers and walls");
    // CLI11 writes into this string while parsing, after this function has returned, so the string
    // is shared with the lambdas that keep it alive.
    auto sizes = std::make_shared<std::string>();
    arena->add_option("--sizes", *sizes,
                      "E:B pairs, comma separated (default: typical, stress and scaling sizes)");
    // Parsing just stores the work in run, which is held by reference and must outlive the parse.
    // The size list is checked later, when run is called.
    arena->callback([&run, sizes] {
        run = [sizes] {
            std::vector<Arena::Size> chosen = kDefaultSizes;
            // Without a list the defaults stand. ParseSizes clears them before filling in its own,
            // and a bad list exits with 2 before anything is measured.
            if (!sizes->empty()) {
                std::string error;
                if (!ParseSizes(*sizes, chosen, error)) {
                    Output::Error("gunarena bench arena: --sizes {}\n", error);
                    return 2;
                }
            }
            return RunArena(chosen);
        };
    });
}

}  // namespace App
