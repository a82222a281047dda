// The deployment settings file given with --config. Promises checked: a file that cannot be used gives
// no settings and an error led by the file's name; no message and no summary ever quotes the
// authorization value, the one secret of the file: a message that shows it must stop showing it when
// the value is replaced, else it comes from elsewhere (another text of the file, a member's name).
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/log/Log.h"
#include "platform/services/DeploymentSettings.h"

namespace {

constexpr std::string_view kName = "deploy.json";

// Lower-case copy, for matching member names as the reader does (without regard to case).
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Every text of the JSON document but the authorization value: member names and other strings. A
// secret that also stands in one of them may show through that one.
void CollectOtherTexts(const nlohmann::json& json, std::string& out) {
    if (json.is_object()) {
        for (const auto& [name, value] : json.items()) {
            out += name;
            out += '\n';
            if (Lower(name) != "authorization")
                CollectOtherTexts(value, out);
        }
    } else if (json.is_array()) {
        for (const auto& value : json)
            CollectOtherTexts(value, out);
    } else if (json.is_string()) {
        out += json.get<std::string>();
        out += '\n';
    }
}

// The authorization values a document holds, under any spelling of the name.
void CollectSecrets(const nlohmann::json& json, std::vector<std::string>& out) {
    if (!json.is_object())
        return;
    for (const auto& [name, value] : json.items())
        if (Lower(name) == "authorization" && value.is_string())
            out.push_back(value.get<std::string>());
}

// Every message and the summary of a read.
std::string Messages(const Platform::DeploymentSettingsRead& read) {
    std::string messages = read.error + "\n";
    for (const std::string& warning : read.warnings)
        messages += warning + "\n";
    if (read.settings)
        messages += read.settings->Summary();
    return messages;
}

// The document with every authorization value replaced by one of its length that cannot hold
// `secret`: what its messages show of `secret` then comes from the rest of the document or from the
// reader's own words (a member's name as the reader spells it), not from the value.
std::string WithoutSecret(nlohmann::json json, const std::string& secret) {
    char filler = 'x';
    for (const char c : std::string_view("xyzQ#0"))
        if (secret.find(c) == std::string::npos) {
            filler = c;
            break;
        }
    for (auto& [name, value] : json.items())
        if (Lower(name) == "authorization" && value.is_string())
            value = std::string(value.get<std::string>().size(), filler);
    return json.dump();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = Fuzz::Text(data, size);
    const Platform::DeploymentSettingsRead read = Platform::DeploymentSettings::FromText(text, kName);
    const std::string messages = Messages(read);
    if (read.settings) {
        FUZZ_EXPECT(read.error.empty(), "settings given with an error: " + read.error);
    } else {
        FUZZ_EXPECT(read.error.rfind(std::string(kName) + ": ", 0) == 0,
                    "the error is not led by the file's name: " + read.error);
    }
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return 0;
    std::vector<std::string> secrets;
    CollectSecrets(json, secrets);
    std::string others;
    CollectOtherTexts(json, others);
    for (const std::string& secret : secrets) {
        // Short values stand inside ordinary words of the messages by chance.
        if (secret.size() < 6 || Fuzz::Contains(others, secret) || !Fuzz::Contains(messages, secret))
            continue;
        const std::string without =
            Messages(Platform::DeploymentSettings::FromText(WithoutSecret(json, secret), kName));
        FUZZ_EXPECT(Fuzz::Contains(without, secret), "the authorization value shows in: " + messages);
    }
    return 0;
}
