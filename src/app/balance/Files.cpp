// The files of a balance folder: attempts.jsonl, campaigns.jsonl, and the prices read from content.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance/Balance.h"
#include "platform/log/Log.h"

namespace App::Balance {

namespace {

// Turns campaigns into the JSON-lines files of a balance folder and back, and gathers upgrade
// prices from the content folder. The writers build the whole text in memory, one compact JSON
// object per line, and hand it to WriteText. ReadFolder goes the other way: it first creates the
// campaigns from campaigns.jsonl, then attaches each line of attempts.jsonl to its campaign by
// skill and seed, so the order of those two steps matters. UpgradePrices stands apart from the
// folder and shares only ReadText with the rest.
std::string Dump(const nlohmann::ordered_json& json) {
    // Indent -1 keeps the object on one line, which the one-object-per-line files depend on; bytes
    // that are not valid UTF-8 are replaced, where the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Blank lines are dropped and a last line without a newline is kept, so positions in the result
// match line numbers only in a text without blank lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

}  // namespace

bool WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Small texts may sit in the stream's buffer until now, so flushing before the test lets a
    // failed write show up in the return value and not only in the destructor, where it would be
    // lost.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // No value means the file could not be opened; a file that exists but holds nothing gives an
    // empty string, so callers can tell the two apart.
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAttempts(const std::string& path, const Grid& grid, const std::vector<Campaign>& campaigns,
                   std::string& error) {
    // Sorting works on a copy, so the caller's vector keeps its order while the file follows the
    // grid.
    std::vector<Campaign> sorted = campaigns;
    SortCampaigns(grid, sorted);
    std::string text;
    for (const Campaign& campaign : sorted)
        for (const auto& attempt : campaign.attempts)
            text += Dump(attempt) + "\n";
    return WriteText(path, text, error);
}

bool WriteCampaigns(const std::string& path, const std::vector<Campaign>& campaigns, std::string& error) {
    std::string text;
    // Unlike WriteAttempts this keeps the order it is given; a campaign without attempts still
    // gets its line, which is the only trace it leaves in the folder.
    for (const Campaign& campaign : campaigns) {
        nlohmann::ordered_json line;
        line["skill"] = campaign.key.skill;
        line["seed"] = campaign.key.seed;
        line["exit"] = campaign.exitCode;
        line["interrupted"] = campaign.interrupted;
        // The count is for readers of the file; ReadFolder ignores it and rebuilds the attempts
        // from attempts.jsonl.
        line["attempts"] = campaign.attempts.size();
        line["summary"] = campaign.summary ? *campaign.summary : nlohmann::ordered_json(nullptr);
        text += Dump(line) + "\n";
    }
    return WriteText(path, text, error);
}

bool ReadFolder(const std::string& dir, std::vector<Campaign>& campaigns, std::string& error) {
    const std::string campaignsPath = dir + "/campaigns.jsonl";
    const std::optional<std::string> listed = ReadText(campaignsPath);
    if (!listed) {
        error = "cannot read " + campaignsPath;
        return false;
    }
    // New campaigns are appended, so several folders can be read into one vector; attempts are
    // matched from this index on and cannot land in a campaign read from an earlier folder.
    const std::size_t first = campaigns.size();
    for (const std::string& text : Lines(*listed)) {
        const auto line = nlohmann::ordered_json::parse(text, nullptr, false);
        // Parsing without exceptions yields a discarded value for broken text. The seed must be a
        // non-negative integer: 5 passes, while -5 and 5.0 do not.
        if (line.is_discarded() || !line.is_object() || !line.contains("skill") ||
            !line["skill"].is_string() || !line.contains("seed") || !line["seed"].is_number_unsigned()) {
            Platform::Log::Warning("balance: {}: a line that is not a campaign is skipped", campaignsPath);
            continue;
        }
        Campaign campaign;
        campaign.key = {line["skill"].get<std::string>(), line["seed"].get<std::uint64_t>()};
        // Missing members fall back to the same values as a fresh Campaign, that is, no known exit
        // and not interrupted.
        campaign.exitCode = line.value("exit", -1);
        campaign.interrupted = line.value("interrupted", false);
        if (line.contains("summary") && line["summary"].is_object())
            campaign.summary = line["summary"];
        campaigns.push_back(std::move(campaign));
    }
    const std::string attemptsPath = dir + "/attempts.jsonl";
    const std::optional<std::string> attempts = ReadText(attemptsPath);
    if (!attempts) {
        // A missing attempts file is not a failure: the campaigns read so far stay in the vector
        // and the error text is left untouched.
        Platform::Log::Warning("balance: cannot read {}; its campaigns count without attempts", attemptsPath);
        return true;
    }
    for (const std::string& text : Lines(*attempts)) {
        const auto line = nlohmann::ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object() || !line.contains("skill") || !line.contains("seed")) {
            Platform::Log::Warning("balance: {}: a line that is not an attempt is skipped", attemptsPath);
            continue;
        }
        const CampaignKey key{line["skill"].is_string() ? line["skill"].get<std::string>() : std::string(),
                              line["seed"].is_number_unsigned() ? line["seed"].get<std::uint64_t>() : 0};
        bool placed = false;
        // The search stops at the first match, so if two campaign lines share a skill and seed,
        // the first gets the attempts. Pushing in file order keeps the attempts in the order
        // played.
        for (std::size_t i = first; i < campaigns.size() && !placed; ++i) {
            if (campaigns[i].key == key) {
                campaigns[i].attempts.push_back(line);
                placed = true;
            }
        }
        if (!placed)
            Platform::Log::Warning("balance: {}: an attempt of {} seed {} without its campaign is skipped",
                                   attemptsPath, key.skill, key.seed);
    }
    return true;
}

nlohmann::ordered_json UpgradePrices(const std::string& contentFolder) {
    nlohmann::ordered_json prices = nlohmann::ordered_json::array();
    namespace fs = std::filesystem;
    for (const auto& [folder, kind] :
         {std::pair{"assets/Firearms", "firearm"}, std::pair{"assets/Grenades", "grenade"}}) {
        std::error_code code;
        const fs::path dir = fs::path(contentFolder) / folder;
        if (!fs::is_directory(dir, code))
            continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, code))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        // Directory iteration has no defined order; sorting gives the same price list for the same
        // content on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::optional<std::string> text = ReadText(file.string());
            const auto json = nlohmann::json::parse(text.value_or(""), nullptr, false);
            if (json.is_discarded() || !json.contains("fields") || !json["fields"].is_object())
                continue;
            const nlohmann::json& fields = json["fields"];
            double start = 0, step = 0;
            // Two shapes are accepted. An upgradeData.price object with startValue 100 and
            // upgradeIncreaseValue 50 gives start 100 and step 50; a plain numeric price of 100
            // gives start 100 and leaves step at 0. An asset with neither is left out.
            if (fields.contains("upgradeData") && fields["upgradeData"].contains("price") &&
                fields["upgradeData"]["price"].is_object()) {
                const nlohmann::json& price = fields["upgradeData"]["price"];
                start = price.value("startValue", 0.0);
                step = price.value("upgradeIncreaseValue", 0.0);
            } else if (fields.contains("price") && fields["price"].is_number()) {
                start = fields["price"].get<double>();
            } else {
                continue;
            }
            if (start <= 0)
                continue;  // given, not bought
            // The file name without its extension stands in when the asset has no key of its own.
            prices.push_back({{"key", fields.value("key", file.stem().string())},
                              {"kind", kind},
                              {"start", start},
                              {"step", step}});
        }
    }
    return prices;
}

}  // namespace App::Balance
