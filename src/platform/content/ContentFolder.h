#pragma once
// Where the game's content folder is, found when the program starts, and the one way its files are
// read. Nothing holds the folder's path from the build: an installed copy finds it beside itself, and
// a copy moved with its prefix still does.
//
// The places, in order (the first one that names a folder decides):
//   1. --content DIR                                    given on the command line
//   2. $GUNARENA_CONTENT                                an empty value counts as unset
//   3. <program folder>/../share/gunarena/content       an installed copy (the program's own file is
//                                                       read from the system, not from argv[0])
//   4. the folder named in <program folder>/gunarena-content-path.txt, which the build writes beside
//      every program of a build tree (a relative path there is taken from that file's folder)
// A folder is usable when its project.json reads. The two that a person sets (1, 2) are taken as
// meant: when the one given is not usable the search ends there, rather than quietly playing other
// content. The two found on their own (3, 4) are passed over when absent.
//
// A port that ships content inside its package (Android's APK assets) replaces ReadFile and the
// search with its own asset reader; every content read of the game goes through ReadFile.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ContentFolder {
public:
    /// What the search looks at; a program passes ProcessSources(), tests pass their own.
    struct Sources {
        std::string option;       ///< --content; empty: not given
        std::string environment;  ///< $GUNARENA_CONTENT; empty: unset
        std::string programPath;  ///< the running program's file; empty: unknown
    };

    /// One place looked at, and why it was not taken (empty `problem`: taken).
    struct Place {
        std::string where;    ///< what named it: "--content", "$GUNARENA_CONTENT", "beside the program", ...
        std::string path;     ///< the folder (or the file naming it); may be empty when unknown
        std::string problem;  ///< why it is not usable; empty when it is the folder found
    };

    struct Search {
        std::string folder;        ///< the content folder; empty when none is usable
        std::vector<Place> tried;  ///< every place looked at, in order; the last is `folder` when found
        bool Found() const { return !folder.empty(); }
        /// "<folder> (<where>)", or "none found: " and every place tried with its problem, in one line.
        std::string Describe() const;
    };

    /// The name of the variable read for place 2.
    static constexpr const char* kEnvironmentVariable = "GUNARENA_CONTENT";
    /// The file a build tree writes beside its programs (place 4).
    static constexpr const char* kBuildTreeFile = "gunarena-content-path.txt";

    /// Looks at the places in order (see the top of this file). Touches only the file system.
    static Search Find(const Sources& sources);
    /// The sources of this process: `option` as given, $GUNARENA_CONTENT and the program's own file.
    static Sources ProcessSources(std::string option);
    /// The running program's file (from the system), or empty when it cannot be told.
    static std::string ProgramPath();

    /// Makes `folder` the content folder of this process (the program calls it once it has searched).
    static void Use(std::string folder);
    /// The folder given to Use, else the result of searching ProcessSources() with no option; empty
    /// when none is usable. Engines made without a content folder read this one.
    static std::string Current();

    /// The text of `relativePath` ("scenes/Init.json") in the content folder `folder`; nullopt when
    /// `folder` is empty or the file cannot be read. The single reader of content files.
    static std::optional<std::string> ReadFile(const std::string& folder, std::string_view relativePath);
};

}  // namespace Platform
