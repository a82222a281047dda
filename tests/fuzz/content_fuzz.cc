// The content loader on scenes and object templates, with every component kind of the game
// registered. The first byte picks the form: even bytes load the rest as a build-list scene file, odd
// ones as a template file, over the shipped content folder, so the input may start from shipped
// templates and refer to shipped assets. One library serves every input, as the game's one library
// serves the whole run: what it caches of the shipped folder reads the same for every input, and the
// input's own file, with whatever was loaded from it, is removed again after each. Promise checked:
// a file that fails to load builds nothing, and its error names the file and the JSON path at fault
// (or says the text is not JSON).
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/content/ContentFolder.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/log/Log.h"

namespace {

// A build-list scene whose file the input stands in for.
constexpr const char* kScene = "Boss2";
constexpr const char* kTemplate = "FuzzTemplate";

struct World {
    Platform::Engine engine;
    Platform::ProjectSettings project;
    Platform::ContentLibrary library{engine, project, engine.Content().Directory()};
};

World* world = nullptr;

void ExpectNamedError(const std::string& error, const std::string& file) {
    const std::string lead = "content/" + file + ": ";
    FUZZ_EXPECT(error.rfind(lead, 0) == 0, "the error does not name " + file + ": " + error);
    const std::string rest = error.substr(lead.size());
    FUZZ_EXPECT(rest.rfind("$", 0) == 0 || rest == "not valid JSON",
                "the error names no JSON path: " + error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetLevel(Platform::Log::Level::Off);
    world = new World();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(Fuzz::Text(data + 1, size - 1));
    Platform::ContentLibrary& library = world->library;
    std::string error;
    if ((data[0] & 1) == 0) {
        const std::string file = std::string("scenes/") + kScene + ".json";
        library.AddFile(file, text);
        const int index = library.SceneIndex(kScene);
        FUZZ_EXPECT(index >= 0, std::string("the shipped build list has no ") + kScene);
        auto roots = library.BuildScene(index, error);
        if (!roots)
            ExpectNamedError(error, file);
        else
            FUZZ_EXPECT(error.empty(), "a scene was built with an error: " + error);
        roots.reset();
        library.RemoveFile(file);
    } else {
        const std::string file = std::string("templates/") + kTemplate + ".json";
        library.AddFile(file, text);
        Platform::GameObject* root = library.Template(kTemplate, error);
        if (root == nullptr)
            ExpectNamedError(error, file);
        else
            FUZZ_EXPECT(!root->IsLive(), std::string("a template is live"));
        library.RemoveFile(file);
    }
    return 0;
}
