// `gunarena save`: the save store as JSON and plain values, for players' support and QA.
// Every argument is checked before the store is opened, so bad input changes nothing; commands that only
// read (dump, get) open the store read-only: they create nothing, and a damaged file or another
// program's is reported (exit 2) and left exactly as it is.
#include "app/Commands.h"
#include "app/Output.h"
#include "platform/storage/SaveStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace App {
namespace {

using Platform::SaveStore;

// One instance is shared by get, set, delete and reset; each fills just the fields it has options
// for. The type stays plain text here and is resolved in Set, so an unknown name gets this
// command's own message.
struct SaveArguments {
    std::string key;
    std::string type;
    std::string value;
    bool confirmed = false;
};

template <typename... A>
int Fail(std::string_view command, fmt::format_string<A...> format, A&&... args) {
    Output::Error("gunarena save {}: {}\n", command, fmt::format(format, std::forward<A>(args)...));
    return 1;
}

// Called from inside the stored run closures, so savePath is read when the command runs, after the
// options have been parsed, and not while they are being declared.
std::string StorePath(const CommonOptions& common) {
    return common.savePath.empty() ? SaveStore::DefaultPath() : common.savePath;
}

bool StoreExists(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw. If the path cannot be examined the answer is false,
    // and callers treat it like a store that is not there.
    return std::filesystem::exists(path, ec);
}

// Null when the store did not open, with `exitCode` 2 for a file that is there but is not a store this
// game can read (another program's, a newer game's, or damaged), else 1.
std::unique_ptr<SaveStore> OpenStore(std::string_view command, const std::string& path,
                                     SaveStore::Access access, int& exitCode) {
    auto opened = SaveStore::Open(path, access);
    if (opened.store)
        return std::move(opened.store);
    switch (opened.failure) {
        case SaveStore::Failure::NotOurs:
            exitCode = 2;
            Fail(command, "{} is not this game's save store, so it is left untouched: {}", path,
                 opened.error);
            break;
        case SaveStore::Failure::Damaged:
            exitCode = 2;
            Fail(command,
                 "the save store {} is damaged ({}); it is left as it is (the game, or save set, delete or "
                 "reset, keeps it aside and starts a fresh one)",
                 path, opened.error);
            break;
        default:
            exitCode = 1;
            Fail(command, "cannot open the save store {}: {}", path, opened.error);
            break;
    }
    return nullptr;
}

// The value as `get` prints it: digits, true/false, ISO 8601, or the string as stored.
std::string PlainText(const SaveStore::Value& value) {
    // std::get throws when the variant holds another type, so TypeOf has to agree with what is
    // stored. A new ValueType needs a case here, in JsonValue and in ParseValue.
    switch (SaveStore::TypeOf(value)) {
        case SaveStore::ValueType::Int:
            return std::to_string(std::get<int>(value));
        case SaveStore::ValueType::Bool:
            return std::get<bool>(value) ? "true" : "false";
        case SaveStore::ValueType::DateTime:
            return SaveStore::FormatDateTime(std::get<SaveStore::TimePoint>(value));
        case SaveStore::ValueType::String:
            return std::get<std::string>(value);
    }
    // Reached only for a type outside the four cases above.
    return {};
}

// Ints and bools stay native JSON values, but a date-time becomes a string, so a reader of the
// dump needs the "type" field beside it to tell a date from ordinary text.
nlohmann::ordered_json JsonValue(const SaveStore::Value& value) {
    switch (SaveStore::TypeOf(value)) {
        case SaveStore::ValueType::Int:
            return std::get<int>(value);
        case SaveStore::ValueType::Bool:
            return std::get<bool>(value);
        case SaveStore::ValueType::DateTime:
            return SaveStore::FormatDateTime(std::get<SaveStore::TimePoint>(value));
        case SaveStore::ValueType::String:
            return std::get<std::string>(value);
    }
    return nullptr;
}

// A date-time is held as nanoseconds since 1970 in 64 bits: about 292 years either way. ParseDateTime
// keeps a second clear of either end, so that a fraction or a zone offset never wraps the count.
SaveStore::TimePoint EarliestDateTime() {
    const auto limit =
        std::chrono::duration_cast<std::chrono::seconds>(SaveStore::TimePoint::duration::max());
    return SaveStore::TimePoint(-(limit - std::chrono::seconds(1)));
}

SaveStore::TimePoint LatestDateTime() {
    const auto limit =
        std::chrono::duration_cast<std::chrono::seconds>(SaveStore::TimePoint::duration::max());
    return SaveStore::TimePoint(limit - std::chrono::seconds(1) + std::chrono::nanoseconds(999'999'999));
}

// True when `text` was refused only for its year: the same text in a year of the same place in the
// 400-year cycle of leap days, well inside the clock's range, reads.
bool OutsideClockRange(std::string_view text) {
    if (text.size() < 4)
        return false;
    int year = 0;
    for (const char digit : text.substr(0, 4)) {
        if (digit < '0' || digit > '9')
            return false;
        year = year * 10 + (digit - '0');
    }
    const std::string moved = std::to_string(1700 + year % 400) + std::string(text.substr(4));
    return SaveStore::ParseDateTime(moved).has_value();
}

// The typed value `text` stands for; nullopt with `problem` saying what a valid one looks like.
std::optional<SaveStore::Value> ParseValue(SaveStore::ValueType type, std::string_view text,
                                           std::string& problem) {
    switch (type) {
        case SaveStore::ValueType::Int: {
            std::string_view digits = text;
            if (!digits.empty() && digits.front() == '+')
                digits.remove_prefix(1);
            int value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (error == std::errc::result_out_of_range) {
                problem = fmt::format("'{}' is out of range for an int (-2147483648 to 2147483647)", text);
                return std::nullopt;
            }
            if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
                problem = fmt::format("'{}' is not an int; write whole decimal digits, e.g. 4 or -12", text);
                return std::nullopt;
            }
            return SaveStore::Value(value);
        }
        case SaveStore::ValueType::Bool:
            if (text == "true")
                return SaveStore::Value(true);
            if (text == "false")
                return SaveStore::Value(false);
            problem = fmt::format("'{}' is not a bool; write true or false", text);
            return std::nullopt;
        case SaveStore::ValueType::DateTime:
            if (auto time = SaveStore::ParseDateTime(text))
                return SaveStore::Value(*time);
            if (OutsideClockRange(text)) {
                problem = fmt::format("'{}' is outside the date-times the save store can hold: {} to {}",
                                      text, SaveStore::FormatDateTime(EarliestDateTime()),
                                      SaveStore::FormatDateTime(LatestDateTime()));
                return std::nullopt;
            }
            problem = fmt::format(
                "'{}' is not an ISO 8601 date-time with a zone; write e.g. 2024-05-01T09:30:00Z or "
                "2024-05-01T11:30:00+02:00",
                text);
            return std::nullopt;
        case SaveStore::ValueType::String:
            return SaveStore::Value(std::string(text));
    }
    return std::nullopt;
}

int Dump(const std::string& path) {
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    if (StoreExists(path)) {
        int exitCode = 0;
        auto store = OpenStore("dump", path, SaveStore::Access::ReadOnly, exitCode);
        if (!store)
            return exitCode;
        // A value that does not read is shown with its stored type and what is wrong, never as a value.
        std::vector<SaveStore::Unreadable> unreadable;
        std::map<std::string, nlohmann::ordered_json> members;
        for (const auto& entry : store->Entries(&unreadable)) {
            members[entry.key] = {{"type", SaveStore::TypeName(SaveStore::TypeOf(entry.value))},
                                  {"value", JsonValue(entry.value)}};
        }
        for (const auto& row : unreadable)
            members[row.key] = {{"type", row.type}, {"unreadable", row.problem}};
        // The map orders keys by bytes, as the store does; the ordered object keeps that order.
        for (auto& [key, member] : members)
            dump[key] = std::move(member);
    }
    Output::Print("{}\n", dump.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return 0;
}

int Get(const std::string& path, const std::string& key) {
    if (!StoreExists(path))
        return Fail("get", "no value under '{}': there is no save store at {}", key, path);
    int exitCode = 0;
    auto store = OpenStore("get", path, SaveStore::Access::ReadOnly, exitCode);
    if (!store)
        return exitCode;
    const auto read = store->Read(key);
    if (!read.problem.empty()) {
        Fail("get", "the value under '{}' in {} cannot be read: it holds {}", key, path, read.problem);
        return 2;
    }
    if (!read.value)
        return Fail("get", "no value under '{}' in {}", key, path);
    Output::Print("{}\n", PlainText(*read.value));
    return 0;
}

int Set(const std::string& path, const SaveArguments& args) {
    if (args.key.empty()) {
        // No part of the game reads a value without a name: one stored there would never be seen.
        Fail("set", "the key is empty; name the value, e.g. levelNo; nothing was changed");
        return 2;
    }
    const auto type = SaveStore::TypeFromName(args.type);
    if (!type)
        return Fail("set", "unknown type '{}'; use int, bool, datetime or string", args.type);
    std::string problem;
    const auto value = ParseValue(*type, args.value, problem);
    if (!value)
        return Fail("set", "{}; nothing was changed", problem);
    int exitCode = 0;
    auto store = OpenStore("set", path, SaveStore::Access::ReadWrite, exitCode);
    if (!store)
        return exitCode;
    if (!store->Set(args.key, *value))
        return Fail("set", "writing '{}' to {} failed", args.key, path);
    return 0;
}

int Delete(const std::string& path, const std::string& key) {
    if (!StoreExists(path))
        return Fail("delete", "no value under '{}': there is no save store at {}", key, path);
    int exitCode = 0;
    auto store = OpenStore("delete", path, SaveStore::Access::ReadWrite, exitCode);
    if (!store)
        return exitCode;
    if (!store->HasKey(key))
        return Fail("delete", "no value under '{}' in {}", key, path);
    if (!store->DeleteKey(key))
        return Fail("delete", "deleting '{}' from {} failed", key, path);
    return 0;
}

int Reset(const std::string& path, bool confirmed) {
    if (!confirmed) {
        return Fail("reset", "this deletes every saved value in {}; run it again with --yes to confirm",
                    path);
    }
    if (!StoreExists(path))
        return 0;
    int exitCode = 0;
    auto store = OpenStore("reset", path, SaveStore::Access::ReadWrite, exitCode);
    if (!store)
        return exitCode;
    const std::size_t count = store->Keys().size();
    if (!store->DeleteAll())
        return Fail("reset", "deleting the values of {} failed", path);
    Output::Error("gunarena save reset: deleted {} values from {}\n", count, path);
    return 0;
}

}  // namespace

void AddSaveCommand(CLI::App& app, CommonOptions& common, CommandRun& run) {
    // The option values must outlive this call; the callbacks CLI11 keeps hold them.
    auto args = std::make_shared<SaveArguments>();

    CLI::App* save = app.add_subcommand("save", "Read and change the save store, for support and QA");
    save->require_subcommand(1);
    // Also accepted here so `gunarena save dump --save PATH` works whatever the main app declares.
    save->add_option("--save", common.savePath, "Save store file (default: $XDG_DATA_HOME/gunarena/save.db)");

    // Each action falls through to `save` (and on to the main app) for the options they share.
    CLI::App* dump = save->add_subcommand(
        "dump", "Print the whole store as one JSON object sorted by key: {\"key\":{\"type\":…,\"value\":…}}");
    dump->fallthrough();
    dump->callback([&run, &common] { run = [&common] { return Dump(StorePath(common)); }; });

    CLI::App* get = save->add_subcommand(
        "get", "Print the value under KEY (exits 1 when there is none, 2 when it cannot be read)");
    get->fallthrough();
    get->add_option("KEY", args->key, "Save key, e.g. levelNo")->required();
    get->callback(
        [&run, &common, args] { run = [&common, args] { return Get(StorePath(common), args->key); }; });

    CLI::App* set = save->add_subcommand("set", "Store VALUE of TYPE under KEY, replacing what it held");
    set->fallthrough();
    set->add_option("KEY", args->key, "Save key, e.g. levelNo")->required();
    set->add_option("TYPE", args->type, "int, bool, datetime or string")->required();
    set->add_option("VALUE", args->value,
                    "int: decimal digits; bool: true or false; datetime: ISO 8601 with a zone "
                    "(2024-05-01T09:30:00Z); string: taken as is (put -- before a value that starts with -)")
        ->required();
    set->callback([&run, &common, args] { run = [&common, args] { return Set(StorePath(common), *args); }; });

    CLI::App* remove =
        save->add_subcommand("delete", "Remove KEY and its value (exits 1 when there is none)");
    remove->fallthrough();
    remove->add_option("KEY", args->key, "Save key, e.g. levelNo")->required();
    remove->callback(
        [&run, &common, args] { run = [&common, args] { return Delete(StorePath(common), args->key); }; });

    CLI::App* reset =
        save->add_subcommand("reset", "Delete every value of the save store (preferences are kept)");
    reset->fallthrough();
    reset->add_flag("--yes", args->confirmed, "Confirm that every saved value goes");
    reset->callback([&run, &common, args] {
        run = [&common, args] { return Reset(StorePath(common), args->confirmed); };
    });
}

}  // namespace App
