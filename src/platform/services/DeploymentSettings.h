#pragma once
// The settings of one deployment of the game, read from the file given with --config: the level
// table's URL, the authorization value the server wants, the ad unit ids, the store and privacy links.
// None of them is built into the game. The file is a JSON object whose members are all optional and
// matched without regard to case:
//
//   {"levelTableUrl": "https://…",      the level-table request's URL (http or https)
//    "authorization": "Basic …",        the complete Authorization header value
//    "adUnits":    {"midLevel": "…", "doubleCoins": "…", "revive": "…", "interstitial": "…"},
//    "storeLinks": {"web": "…", "app": "…", "privacyPolicy": "…"}}
//
// An empty string is the same as a member left out. The authorization value is a secret: it is kept
// in memory only and no message of this file ever quotes the file's text (a parser's message would
// show the text near the error, which may be the secret).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct AdUnitIds {
    std::string midLevel;
    std::string doubleCoins;
    std::string revive;
    std::string interstitial;
};

struct StoreLinks {
    std::string web;
    std::string app;
    std::string privacyPolicy;
};

struct DeploymentSettingsRead;

struct DeploymentSettings {
    std::string levelTableUrl;
    std::string authorization;
    AdUnitIds adUnits;
    StoreLinks storeLinks;

    /// Reads the settings file at `path`.
    static DeploymentSettingsRead Read(const std::string& path);
    /// Reads settings from `text`; `name` stands for the file in messages.
    static DeploymentSettingsRead FromText(std::string_view text, std::string_view name);

    /// "level table from http://…/path, authorization set, 2 ad unit ids, no store links": what is set,
    /// never the secret itself.
    std::string Summary() const;
};

struct DeploymentSettingsRead {
    /// The settings; nullopt when the file cannot be used (see `error`).
    std::optional<DeploymentSettings> settings;
    /// "FILE: …" naming the line and column of a syntax error, or the member at fault.
    std::string error;
    /// One line per unknown member, naming it; the rest of the file is still used.
    std::vector<std::string> warnings;
};

}  // namespace Platform
