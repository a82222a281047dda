/*
 * Finds a usable content folder by trying places in a fixed order and reads files out of it. Find
 * does the search on the sources it is handed and notes each place with the reason it was refused,
 * which Describe turns into one line for a person. ProcessSources gathers those sources from the
 * running process. Current prefers the folder given to Use and otherwise runs the search again on
 * each call, so calling Use once spares later callers that work.
 */
#include "platform/content/ContentFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>

namespace Platform {

namespace {

namespace fs = std::filesystem;

// Guards `chosen`, which Use writes and Current reads.
std::mutex chosenMutex;
std::optional<std::string> chosen;  // set by Use

// Why `folder` cannot serve as the content folder; empty when it can.
std::string Problem(const std::string& folder) {
    // Passing an error code keeps the file system calls from throwing; a folder that cannot be
    // examined is then reported as a problem like any other.
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return fs::exists(folder, error) ? "not a folder" : "no such folder";
    if (!ContentFolder::ReadFile(folder, "project.json"))
        return "no readable project.json in it";
    return {};
}

// The first line of a small text file, without its line end; nullopt when it cannot be read.
std::optional<std::string> FirstLine(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    std::getline(in, line);
    if (in.bad())
        return std::nullopt;
    // The file is opened in binary mode, so a line ended with CR LF still has its CR here.
    // "content \r" becomes "content"; leading spaces stay.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

}  // namespace

std::string ContentFolder::Search::Describe() const {
    // The folder found is the last place tried, so its `where` tells what named it. The list can
    // be empty only in a Search that Find did not fill.
    if (Found())
        return tried.empty() ? folder : folder + " (" + tried.back().where + ")";
    std::string text = "none found; tried";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        const Place& place = tried[i];
        text += i == 0 ? " " : "; ";
        text += place.where;
        if (!place.path.empty())
            text += " " + place.path;
        text += " (" + place.problem + ")";
    }
    return text;
}

ContentFolder::Search ContentFolder::Find(const Sources& sources) {
    Search search;
    // Looks at one folder; true when it is the one.
    const auto tryFolder = [&search](std::string where, std::string folder) {
        std::string problem = Problem(folder);
        const bool usable = problem.empty();
        // `usable` is taken before `problem` is moved away, and `folder` is copied here because it
        // may still be moved into the result below.
        search.tried.push_back({std::move(where), folder, std::move(problem)});
        if (usable)
            search.folder = std::move(folder);
        return usable;
    };

    // A folder a person names is taken from the current folder, and shown as the absolute path it is.
    const auto absolute = [](const std::string& path) {
        std::error_code ignored;
        // If the absolute path cannot be worked out, the result is empty and the path is used as
        // given.
        const fs::path full = fs::absolute(path, ignored);
        return (full.empty() ? fs::path(path) : full).lexically_normal().string();
    };
    if (!sources.option.empty()) {
        // The result of the attempt is not looked at: a folder named by a person ends the search
        // whether or not it is usable.
        tryFolder("--content", absolute(sources.option));
        return search;
    }
    search.tried.push_back({"--content", "", "not given"});
    if (!sources.environment.empty()) {
        tryFolder(std::string("$") + kEnvironmentVariable, absolute(sources.environment));
        return search;
    }
    search.tried.push_back({std::string("$") + kEnvironmentVariable, "", "not set"});

    if (sources.programPath.empty()) {
        search.tried.push_back({"beside the program", "", "the program's own file cannot be told"});
        return search;
    }
    const fs::path programFolder = fs::path(sources.programPath).parent_path();
    const fs::path installed = (programFolder / ".." / "share" / "gunarena" / "content").lexically_normal();
    // Here a failure is not final, and the search goes on to the build tree file.
    if (tryFolder("beside the program", installed.string()))
        return search;

    const fs::path marker = programFolder / kBuildTreeFile;
    const std::optional<std::string> named = FirstLine(marker);
    if (!named) {
        search.tried.push_back({"build tree file", marker.string(), "no such file"});
        return search;
    }
    if (named->empty()) {
        search.tried.push_back({"build tree file", marker.string(), "names no folder"});
        return search;
    }
    fs::path folder(*named);
    // A relative name counts from the program's folder, not the current one: "../content" beside
    // /b/bin/game means /b/content.
    if (folder.is_relative())
        folder = (programFolder / folder).lexically_normal();
    tryFolder("named in " + marker.string(), folder.string());
    return search;
}

ContentFolder::Sources ContentFolder::ProcessSources(std::string option) {
    Sources sources;
    sources.option = std::move(option);
    if (const char* value = std::getenv(kEnvironmentVariable); value != nullptr)
        sources.environment = value;
    sources.programPath = ProgramPath();
    return sources;
}

std::string ContentFolder::ProgramPath() {
    // Linux names the program's file here whatever argv[0] says and wherever it was started from.
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    // An empty result makes Find stop at the places that need the program's folder.
    return error ? std::string() : self.string();
}

void ContentFolder::Use(std::string folder) {
    const std::lock_guard lock(chosenMutex);
    chosen = std::move(folder);
}

std::string ContentFolder::Current() {
    {
        // The lock is held only for the copy, so the slower search below runs without it.
        const std::lock_guard lock(chosenMutex);
        if (chosen)
            return *chosen;
    }
    return Find(ProcessSources({})).folder;
}

std::optional<std::string> ContentFolder::ReadFile(const std::string& folder, std::string_view relativePath) {
    if (folder.empty())
        return std::nullopt;
    const fs::path path = fs::path(folder) / fs::path(relativePath);
    // A folder opens like a file here and reads as nothing.
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A read error part way through gives nullopt rather than a cut-off text; an empty file gives
    // an empty string.
    if (in.bad())
        return std::nullopt;
    return text;
}

}  // namespace Platform
