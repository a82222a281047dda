/*
 * Builds scenes, templates and data assets out of JSON files, taking text added in memory before
 * files on disk. Each file gets its own ContentLoader, which works in two passes: BuildTree makes
 * the objects and notes which fields are still to be read, then LoadFields reads them, so a field
 * may refer to an object that comes later in the file. Templates and assets are built on first
 * request and cached by name, and loading one can lead back into the library for others. Failures
 * travel up as an error text with file and JSON path, and the partly built result is discarded.
 */
#include "platform/content/ContentLibrary.h"

#include <algorithm>

#include "platform/content/ContentFolder.h"
#include "platform/core/Component.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"

namespace Platform {

// Loads one file: builds objects first, then reads their fields once every id of the file exists.
class ContentLoader final : public LoadContext {
public:
    // `file` serves only as the prefix of error messages; the JSON itself is handed to the build
    // methods.
    ContentLoader(ContentLibrary& library, std::string file) : library(library), file(std::move(file)) {}

    // Knows only the ids of this loader's own file: a template is built by a separate loader, so
    // ids inside it cannot be found from the scene that copies it.
    GameObject* FindObjectById(std::string_view id) override {
        auto it = ids.find(std::string(id));
        return it == ids.end() ? nullptr : it->second;
    }
    // May load another file through a new loader. That loader's full error text is wrapped in this
    // one's, so the message shows both the place that asked and the place that failed.
    GameObject* FindTemplate(std::string_view name, const std::string& path) override {
        std::string err;
        GameObject* t = library.Template(name, err);
        if (t == nullptr)
            Error(path, err);
        return t;
    }
    DataAsset* FindAsset(std::string_view name, const std::string& path) override {
        std::string err;
        DataAsset* a = library.Asset(name, err);
        if (a == nullptr)
            Error(path, err);
        return a;
    }
    void Error(const std::string& path, const std::string& message) override {
        // Only the first error is kept. A complete one reads like "content/scenes/Init.json:
        // $.objects[0].active: expected true or false".
        if (error.empty())
            error = file + ": " + path + ": " + message;
    }

    bool Failed() const { return !error.empty(); }
    const std::string& ErrorText() const { return error; }

    // Builds one object and, by recursion, its children, without reading component fields. Returns
    // nullptr after reporting an error; the objects made so far in this tree are then destroyed
    // with their owning pointers, so the loader's ids and pending entries must not be used after a
    // failure.
    std::unique_ptr<GameObject> BuildTree(const nlohmann::json& j, const std::string& path) {
        if (!j.is_object()) {
            Error(path, "expected an object, found " + Detail::JsonKind(j));
            return nullptr;
        }
        static const char* known[] = {"name",     "id",    "tag",      "layer",      "active",    "position",
                                      "rotation", "scale", "template", "components", "overrides", "children"};
        // Refusing unknown keys turns a misspelt property into an error instead of a setting that
        // silently does nothing.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) {
                Error(path + "." + it.key(), "unknown object property");
                return nullptr;
            }
        }
        std::unique_ptr<GameObject> go;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Error(path + ".template", "expected a template name");
                return nullptr;
            }
            GameObject* proto = FindTemplate(t->get<std::string>(), path + ".template");
            if (proto == nullptr)
                return nullptr;
            // The object starts as a copy of the template's whole tree, so the properties read
            // below replace the copied values, while components and children are added to those it
            // already has.
            go = proto->CopyTree();
        } else {
            go = std::make_unique<GameObject>(library.engine, "GameObject");
        }
        if (!ReadString(j, "name", path, [&](std::string v) { go->SetName(std::move(v)); }))
            return nullptr;
        if (!ReadString(j, "tag", path, [&](std::string v) { go->SetTag(std::move(v)); }))
            return nullptr;
        if (auto l = j.find("layer"); l != j.end()) {
            // The starting -1 makes a value that is neither an integer nor a string, such as 2.5,
            // fail the range test below.
            int layer = -1;
            if (l->is_number_integer())
                layer = l->get<int>();
            else if (l->is_string())
                layer = library.LayerFromName(l->get<std::string>());
            if (layer < 0 || layer > 31) {
                Error(path + ".layer", "unknown layer " + l->dump());
                return nullptr;
            }
            go->SetLayer(layer);
        }
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean()) {
                Error(path + ".active", "expected true or false");
                return nullptr;
            }
            go->SetActive(a->get<bool>());
        }
        Transform& t = go->transform();
        glm::vec3 v;
        glm::quat q;
        if (auto p = j.find("position"); p != j.end()) {
            if (!FieldCodec<glm::vec3>::Load(*p, v, *this, path + ".position"))
                return nullptr;
            t.SetLocalPosition(v);
        }
        if (auto r = j.find("rotation"); r != j.end()) {
            if (!FieldCodec<glm::quat>::Load(*r, q, *this, path + ".rotation"))
                return nullptr;
            t.SetLocalRotation(q);
        }
        if (auto s = j.find("scale"); s != j.end()) {
            if (!FieldCodec<glm::vec3>::Load(*s, v, *this, path + ".scale"))
                return nullptr;
            t.SetLocalScale(v);
        }
        if (auto id = j.find("id"); id != j.end()) {
            // Ids must be unique over the whole file, because all trees built by one loader share
            // the map.
            if (!id->is_string() || ids.count(id->get<std::string>()) != 0) {
                Error(path + ".id", "ids must be unique strings");
                return nullptr;
            }
            // The raw pointer stays good when the object is later handed to its parent or to the
            // scene's list, since only ownership moves.
            ids[id->get<std::string>()] = go.get();
        }
        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array()) {
                Error(path + ".components", "expected an array");
                return nullptr;
            }
            // Runs before the overrides are matched, so an override can also reach a component
            // added here.
            for (std::size_t i = 0; i < cs->size(); ++i) {
                if (!AddComponentFromJson(*go, (*cs)[i], path + ".components[" + std::to_string(i) + "]"))
                    return nullptr;
            }
        }
        if (auto ov = j.find("overrides"); ov != j.end()) {
            if (!ov->is_object()) {
                Error(path + ".overrides", "expected an object of component kinds");
                return nullptr;
            }
            for (auto it = ov->begin(); it != ov->end(); ++it) {
                Component* target = nullptr;
                // There is no early exit, so when several components match the kind, the last one
                // receives the overrides.
                for (const auto& c : go->Components())
                    if (Detail::ComponentIsA(c.get(), it.key()))
                        target = c.get();
                if (target == nullptr) {
                    Error(path + ".overrides." + it.key(), "the object has no component of this kind");
                    return nullptr;
                }
                // Uses the component's own type rather than the kind named by the key, so fields
                // of a derived kind can be set through the name of its base. Entries are read in
                // the order they were added, which puts overrides after the fields of this
                // object's "components".
                pending.push_back({target, &target->Type(), &it.value(), path + ".overrides." + it.key()});
            }
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                Error(path + ".children", "expected an array");
                return nullptr;
            }
            for (std::size_t i = 0; i < ch->size(); ++i) {
                auto child = BuildTree((*ch)[i], path + ".children[" + std::to_string(i) + "]");
                if (!child)
                    return nullptr;
                go->AdoptChild(std::move(child));
            }
        }
        return go;
    }

    /// Reads every field recorded while building; false on the first error.
    bool LoadFields() {
        // Nothing called from this loop may add to `pending`, as growing the vector would break
        // the iteration. Templates and assets requested by a field keep to this rule because they
        // load through loaders of their own.
        for (auto& p : pending) {
            if (!p.fields->is_object()) {
                Error(p.path, "expected an object of fields");
                return false;
            }
            if (!Detail::LoadRecordFields(*p.type, p.owner, *p.fields, *this, p.path))
                return false;
        }
        pending.clear();
        return true;
    }

    // Reads an asset's fields by the same route as a component's. No tree is built for an asset,
    // so the id map is empty and FindObjectById finds nothing.
    bool LoadAssetFields(DataAsset& asset, const nlohmann::json& fields, const std::string& path) {
        pending.push_back({&asset, &asset.Type(), &fields, path});
        return LoadFields();
    }

private:
    struct PendingFields {
        void* owner;
        const TypeInfo* type;
        // Points into the parsed document instead of copying it, so the JSON must outlive the call
        // to LoadFields.
        const nlohmann::json* fields;
        std::string path;
    };

    // A missing key counts as success and leaves the object's value alone; only a value of the
    // wrong kind is an error.
    template <typename F>
    bool ReadString(const nlohmann::json& j, const char* key, const std::string& path, F&& set) {
        auto it = j.find(key);
        if (it == j.end())
            return true;
        if (!it->is_string()) {
            Error(path + "." + key, "expected a string");
            return false;
        }
        set(it->get<std::string>());
        return true;
    }

    bool AddComponentFromJson(GameObject& go, const nlohmann::json& c, const std::string& path) {
        if (!c.is_object()) {
            Error(path, "expected an object");
            return false;
        }
        auto typeIt = c.find("type");
        if (typeIt == c.end() || !typeIt->is_string()) {
            Error(path + ".type", "a component needs a \"type\"");
            return false;
        }
        const TypeInfo* type = TypeRegistry::Get().Find(typeIt->get<std::string>());
        // A type that is registered but is not a component, or has no way to be created, is
        // reported just like an unknown name.
        if (type == nullptr || type->Kind() != TypeKind::Component || !type->create) {
            Error(path + ".type", "unknown component kind '" + typeIt->get<std::string>() + "'");
            return false;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
                Error(path + "." + it.key(), "unknown component property");
                return false;
            }
        }
        Component* made = go.AddComponent(*type);
        if (made == nullptr) {
            Error(path, "cannot create " + type->Name());
            return false;
        }
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) {
                Error(path + ".enabled", "expected true or false");
                return false;
            }
            made->SetEnabled(e->get<bool>());
        }
        // Only noted for the second pass, because the fields may name ids that have not been built
        // yet.
        if (auto f = c.find("fields"); f != c.end())
            pending.push_back({made, type, &*f, path + ".fields"});
        return true;
    }

    ContentLibrary& library;
    std::string file;
    std::string error;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<PendingFields> pending;
};

// ---------------------------------------------------------------------------------------------------
ContentLibrary::ContentLibrary(Engine& engine, ProjectSettings& project, std::string dir)
    : engine(engine), project(project), directory(std::move(dir)) {
    // Reads from disk at this point, since no file can have been added in memory yet. A
    // project.json given later through AddFile takes effect when ReloadProject is called again.
    ReloadProject();
}

ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::ReloadProject() {
    std::string error;
    auto p = ReadJson("project.json", error);
    if (!p) {
        // A project without content (tests building scenes by hand) is fine; say so once at debug level.
        Log::Debug("no project file: {}", error);
        // Text that is not valid JSON ends here as well as a missing file, so Read is called on
        // either path.
        project.Read(nlohmann::json::object());
        return;
    }
    project.Read(std::move(*p));
}

int ContentLibrary::SceneCount() const {
    return project.SceneCount();
}

std::string ContentLibrary::SceneName(int buildIndex) const {
    return project.SceneName(buildIndex);
}

int ContentLibrary::SceneIndex(std::string_view name) const {
    return project.SceneIndex(name);
}

int ContentLibrary::LayerFromName(std::string_view name) const {
    return project.LayerFromName(name);
}

void ContentLibrary::AddFile(std::string relativePath, std::string text) {
    // Replaces the text only. A template or asset already built from this path stays cached, so
    // call RemoveFile first when the new text has to take effect.
    memoryFiles[std::move(relativePath)] = std::move(text);
}

// Forgets the in-memory text and what was built from it: "templates/Enemy.json" drops the cached
// template "Enemy". Dropping it destroys the object, so pointers obtained earlier from Template or
// Asset must no longer be used.
void ContentLibrary::RemoveFile(std::string_view relativePath) {
    const std::string key(relativePath);
    memoryFiles.erase(key);
    constexpr std::string_view suffix = ".json";
    // A key no longer than ".json" itself has no name to look up.
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return;
    const std::string stem = key.substr(0, key.size() - suffix.size());
    constexpr std::string_view templateFolder = "templates/";
    constexpr std::string_view assetFolder = "assets/";
    if (stem.rfind(templateFolder, 0) == 0)
        templates.erase(stem.substr(templateFolder.size()));
    else if (stem.rfind(assetFolder, 0) == 0)
        assets.erase(stem.substr(assetFolder.size()));
}

std::optional<std::string> ContentLibrary::ReadText(std::string_view relativePath) {
    const std::string key(relativePath);
    // Files in memory come first and so hide a file of the same path on disk. They are matched by
    // exact key, and the path check below does not apply to them.
    if (auto it = memoryFiles.find(key); it != memoryFiles.end())
        return it->second;
    if (key.find("..") != std::string::npos) {
        Log::Error("content path '{}' leaves the content folder; refused", key);
        return std::nullopt;
    }
    return ContentFolder::ReadFile(directory, key);
}

std::optional<nlohmann::json> ContentLibrary::ReadJson(std::string_view relativePath, std::string& error) {
    auto text = ReadText(relativePath);
    if (!text) {
        error = "content/" + std::string(relativePath) + ": cannot be read";
        return std::nullopt;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value, tested next.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = "content/" + std::string(relativePath) + ": not valid JSON";
        return std::nullopt;
    }
    return j;
}

std::optional<std::vector<std::unique_ptr<GameObject>>> ContentLibrary::BuildScene(int buildIndex,
                                                                                   std::string& error) {
    const std::string name = SceneName(buildIndex);
    if (name.empty()) {
        error = "scene " + std::to_string(buildIndex) + " is not in the build list";
        return std::nullopt;
    }
    const std::string file = "scenes/" + name + ".json";
    auto j = ReadJson(file, error);
    if (!j)
        return std::nullopt;
    ContentLoader loader(*this, "content/" + file);
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        error = "content/" + file + ": $: a scene needs an \"objects\" array";
        return std::nullopt;
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    // The loader keeps pointers into this array until LoadFields has run, so `j` has to live to
    // the end of the function.
    const auto& objects = (*j)["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto go = loader.BuildTree(objects[i], "$.objects[" + std::to_string(i) + "]");
        if (!go)
            break;
        roots.push_back(std::move(go));
    }
    // Fields are read once for all roots together, so an object can refer to one under a different
    // root.
    if (!loader.Failed())
        loader.LoadFields();
    if (loader.Failed()) {
        error = loader.ErrorText();
        return std::nullopt;  // roots die here, never awoken
    }
    return roots;
}

std::unique_ptr<GameObject> ContentLibrary::BuildObject(const nlohmann::json& object,
                                                        const std::string& fileName, std::string& error) {
    ContentLoader loader(*this, fileName);
    auto go = loader.BuildTree(object, "$");
    // The pending fields point into the caller's `object`, which is needed only until this call
    // returns.
    if (!loader.Failed())
        loader.LoadFields();
    if (loader.Failed()) {
        error = loader.ErrorText();
        return nullptr;
    }
    return go;
}

GameObject* ContentLibrary::Template(std::string_view name) {
    std::string error;
    GameObject* t = Template(name, error);
    if (t == nullptr)
        Log::Error("{}", error);
    return t;
}

GameObject* ContentLibrary::Template(std::string_view name, std::string& error) {
    const std::string key(name);
    // The cache is asked before the chain of unfinished templates, so one that is registered but
    // still reading its fields is handed out rather than refused.
    if (auto it = templates.find(key); it != templates.end())
        return it->second.get();
    const std::string file = "templates/" + key + ".json";
    // A template whose objects copy a template still being built (itself, or one that copies it)
    // would be built forever: refused, naming the chain.
    if (std::find(building.begin(), building.end(), key) != building.end()) {
        std::string chain;
        // If A copies B and B copies A, the list holds A and B when A is asked for again, and the
        // message shows "A -> B -> A".
        for (const auto& name : building)
            chain += name + " -> ";
        error = "content/" + file + ": template '" + key + "' contains itself (" + chain + key + ")";
        return nullptr;
    }
    auto j = ReadJson(file, error);
    if (!j)
        return nullptr;
    ContentLoader loader(*this, "content/" + file);
    building.push_back(key);
    auto go = loader.BuildTree(*j, "$");
    // Taken off before the fields load: the list guards only against copying, and a field that
    // refers to the template is allowed.
    building.pop_back();
    if (!go) {
        error = loader.ErrorText();
        return nullptr;
    }
    GameObject* raw = go.get();
    // Registered before its fields load, so a template may refer to itself.
    templates[key] = std::move(go);
    if (!loader.LoadFields()) {
        error = loader.ErrorText();
        // Without this, the next request would get the half-loaded template from the cache instead
        // of the error.
        templates.erase(key);
        return nullptr;
    }
    return raw;
}

GameObject& ContentLibrary::AddTemplate(std::unique_ptr<GameObject> root) {
    // `root` must not be null. The template gets no name, so it is reached only through the
    // returned reference, which stays valid while the library owns the object.
    GameObject& kept = *root;
    builtTemplates.push_back(std::move(root));
    return kept;
}

DataAsset* ContentLibrary::Asset(std::string_view name) {
    std::string error;
    DataAsset* a = Asset(name, error);
    if (a == nullptr)
        Log::Error("{}", error);
    return a;
}

DataAsset* ContentLibrary::Asset(std::string_view name, std::string& error) {
    const std::string key(name);
    if (auto it = assets.find(key); it != assets.end())
        return it->second.get();
    const std::string file = "assets/" + key + ".json";
    auto j = ReadJson(file, error);
    if (!j)
        return nullptr;
    const std::string where = "content/" + file;
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        error = where + ": $.type: an asset needs a \"type\"";
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::Get().Find((*j)["type"].get<std::string>());
    if (type == nullptr || type->Kind() != TypeKind::Asset || !type->create) {
        error = where + ": $.type: unknown asset kind '" + (*j)["type"].get<std::string>() + "'";
        return nullptr;
    }
    auto made = type->create();
    std::unique_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(made.release()));
    if (!asset) {
        error = where + ": $.type: not an asset kind";
        return nullptr;
    }
    asset->SetAssetName(key);
    DataAsset* raw = asset.get();
    assets[key] = std::move(asset);  // before its fields: assets may refer to each other in cycles
    // Static because the loader keeps a pointer to the fields; an asset without "fields" then
    // takes the same path with an empty object.
    static const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& fields = j->contains("fields") ? (*j)["fields"] : empty;
    ContentLoader loader(*this, where);
    if (!loader.LoadAssetFields(*raw, fields, "$.fields")) {
        error = loader.ErrorText();
        assets.erase(key);
        return nullptr;
    }
    // Runs after this asset's own fields are in. In a cycle where A names B and B names A, B
    // receives A from the cache while A is still loading, so B's OnLoaded comes before A's and
    // cannot count on A being complete.
    raw->OnLoaded();
    return raw;
}

}  // namespace Platform
