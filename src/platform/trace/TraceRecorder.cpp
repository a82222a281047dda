/*
 * Compares the UI tree with what was last written for each object and turns the differences into
 * JSON lines, beside lines for clicks, audio and device actions. Events append to `pending` as
 * they are raised; a capture gathers its lines in side buffers and appends them afterwards, so a
 * frame's events precede its UI lines. Both routes share the table of entries: a click may give an
 * object its path before any capture has visited it, and that object's first line is still left
 * for a capture to write. Everything leaves through one flush, and the first refused write stops
 * the recording for good.
 */
#include "platform/trace/TraceRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

namespace {

// A number as the trace writes it: thousandths. Values that are not finite (a bug upstream) read as 0
// rather than break the line; very large ones saturate.
long long Thousandths(double v) {
    if (!std::isfinite(v))
        return 0;
    // Clamping before the multiplication keeps the result within 1e15 either way, which fits a
    // long long. Rounding to an integer here also means -0.0004 becomes plain 0, so "-0.000" is
    // never written.
    return std::llround(std::clamp(v, -1e12, 1e12) * 1000.0);
}

// The sign is written by hand because the integer division would lose it between -1 and 0: -250
// gives "-", then 250 / 1000 = 0 and 250 % 1000 = 250, so "-0.250".
void AppendThousandths(std::string& out, long long m) {
    if (m < 0) {
        out += '-';
        m = -m;
    }
    fmt::format_to(std::back_inserter(out), "{}.{:03}", m / 1000, m % 1000);
}

// A JSON string. Bytes from 0x80 up pass through as they are (texts are UTF-8), so a malformed
// text in content reaches the trace as it is instead of failing the whole line.
void AppendString(std::string& out, std::string_view s) {
    out += '"';
    for (const char ch : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the `< 0x20` test
        // below; as unsigned they compare as 128 to 255 and are copied through.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20)
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
                else
                    out += ch;
        }
    }
    out += '"';
}

// The widget kinds by precedence: an object holding several is named after the first of them.
const char* KindOf(const GameObject& go) {
    struct Widget {
        const TypeInfo& type;
        const char* kind;
    };
    // A slider also passes the Selectable test (WriteState reads its value inside that branch), so
    // its row must stay first or it would be called a button.
    const Widget widgets[] = {{Slider::StaticType(), "slider"},
                              {Selectable::StaticType(), "button"},
                              {Text::StaticType(), "text"},
                              {Image::StaticType(), "image"}};
    // The widget table is the outer loop, so its order decides and not the order of the
    // components: an object with an Image first and a Text second is "text".
    for (const Widget& w : widgets)
        for (const auto& c : go.Components())
            if (c->Type().IsA(w.type))
                return w.kind;
    return "panel";
}

// Climbs from `group` through its parents. The name is tested before the look-up, so a parent
// called "Music" counts even if the mixer does not list it. Case is ignored for that test only;
// the look-up needs the exact name.
bool IsMusicGroup(const AudioMixer& mixer, std::string_view group) {
    const auto& groups = mixer.Groups();
    // The depth cap stops a parent loop in hand-made data from hanging the recorder.
    for (std::size_t depth = 0; !group.empty() && depth <= groups.size(); ++depth) {
        if (EqualsIgnoringAsciiCase(group, "Music"))
            return true;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const AudioMixerGroup& g) { return g.name == group; });
        if (it == groups.end())
            return false;
        group = it->parent;
    }
    return false;
}

const char* ChannelOf(const AudioSystem::AudioEvent& e) {
    // Routing decides whenever the mixer knows the group, even for a clip in the music folder.
    // With no mixer, or a group the mixer does not have, the clip's folder decides.
    if (const AudioMixer* mixer = e.mixer.Get(); mixer != nullptr && mixer->HasGroup(e.group))
        return IsMusicGroup(*mixer, e.group) ? "music" : "sound";
    // The slash belongs to the comparison: "music/Theme" is music, "Musical/Theme" is not.
    constexpr std::string_view folder = "Music/";
    const bool inFolder = e.clip.size() >= folder.size() &&
                          EqualsIgnoringAsciiCase(std::string_view(e.clip).substr(0, folder.size()), folder);
    return inFolder ? "music" : "sound";
}

}  // namespace

std::unique_ptr<TraceRecorder> TraceRecorder::Open(Engine& engine, const std::string& path,
                                                   std::string& error) {
    // Binary mode keeps each line ending a single "\n" on platforms that translate text files.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        // errno is read at once, before another library call can change it.
        error = std::strerror(errno);
        return nullptr;
    }
    // A std::function must be copyable, which rules out capturing a unique_ptr. The file closes
    // when the last copy of the sink goes, which is after the destructor's final Flush, because
    // members are destroyed after the destructor's body.
    std::shared_ptr<std::FILE> owned(file, [](std::FILE* f) { std::fclose(f); });
    return std::make_unique<TraceRecorder>(engine, [owned](std::string_view lines) {
        // Flushing each batch hands it to the system at once, and shows write errors that fwrite
        // alone may hide while the data still sits in its buffer.
        return std::fwrite(lines.data(), 1, lines.size(), owned.get()) == lines.size() &&
               std::fflush(owned.get()) == 0;
    });
}

TraceRecorder::TraceRecorder(Engine& e, Sink s) : engine(e), sink(std::move(s)) {
    ui = &engine.GetSystem<UiSystem>();
    audio = &engine.GetSystem<AudioSystem>();
    device = &engine.GetSystem<Device>();
    // The callbacks capture `this`, so the recorder must stay at one address and every
    // subscription made here must be undone in the destructor.
    clickId = ui->OnButtonClick.Subscribe([this](Button& b) { OnClick(b); });
    audioId = audio->OnAudioEvent.Subscribe([this](const AudioSystem::AudioEvent& a) { OnAudio(a); });
    mixerId =
        audio->OnMixerParameterSet.Subscribe([this](const AudioSystem::MixerParameterSet& m) { OnMixer(m); });
    deviceId = device->OnAction.Subscribe([this](const Device::Action& a) { OnDevice(a); });
    engine.SetFrameEndHook([this] { Capture(); });
}

TraceRecorder::~TraceRecorder() {
    // Detaching comes first so that nothing can call into a recorder being destroyed. The Flush
    // then writes events raised since the last capture; UI changes since then are not looked for.
    engine.SetFrameEndHook({});
    ui->OnButtonClick.Unsubscribe(clickId);
    audio->OnAudioEvent.Unsubscribe(audioId);
    audio->OnMixerParameterSet.Unsubscribe(mixerId);
    device->OnAction.Unsubscribe(deviceId);
    Flush();
}

// ---- UI state -----------------------------------------------------------------------------------

void TraceRecorder::Capture() {
    if (failed)
        return;
    // Passes count from 1, so a new entry, whose seenPass is 0, never looks already seen.
    ++pass;
    seenCount = 0;
    frameUi.clear();
    frameGone.clear();
    RefreshRoots();
    // The last walk's entry pointers are still good here: a capture erases only entries its own
    // walk did not reach, and an unordered_map does not move its elements when it grows.
    std::swap(walk, lastWalk);
    walk.clear();
    for (std::size_t i = 0; i < roots.size(); ++i)
        if (GameObject* root = roots[i].Get())
            Visit(*root, nullptr);
    // This must follow the whole walk, since it takes every entry not stamped with this pass as
    // gone.
    CollectGone();
    // What left comes first: a newcomer may take the path a departed object had.
    pending += frameGone;
    pending += frameUi;
    Flush();
}

void TraceRecorder::RefreshRoots() {
    // Drops roots that no longer exist, lost their Canvas or stopped being root canvases. Their
    // objects are then not visited, unless another root reaches them, and CollectGone reports
    // them. The remaining roots keep their order.
    std::erase_if(roots, [](const Ref<GameObject>& r) {
        const GameObject* go = r.Get();
        const Canvas* canvas = go != nullptr ? LookupComponent<Canvas>(*go) : nullptr;
        return canvas == nullptr || !canvas->IsRootCanvas();
    });
    // Only enabled canvases are listed; a root that is switched off later stays in `roots`, so its
    // objects report going inactive.
    for (Canvas* canvas : ui->Canvases()) {
        if (!canvas->IsRootCanvas())
            continue;
        GameObject* go = &canvas->gameObject();
        if (std::find(roots.begin(), roots.end(), Ref<GameObject>(go)) == roots.end())
            roots.emplace_back(go);
    }
}

bool TraceRecorder::IsRoot(const GameObject& go) const {
    for (const auto& r : roots)
        if (r.Get() == &go)
            return true;
    return false;
}

// Visits the parent before its children, because a child's path is built from its parent's entry.
void TraceRecorder::Visit(GameObject& go, Entry* parent) {
    // The tree seldom changes between frames: the object at this place of the last walk is most
    // often this one, and its entry is then found without a look-up.
    const std::size_t at = walk.size();
    const std::uint64_t id = go.InstanceId();
    // The id check makes a wrong hint impossible; a miss only costs the map look-up. An object
    // inserted at place 5 shifts the later ones by one, so they miss in this capture and match
    // again in the next if nothing else changes.
    Entry* hint = at < lastWalk.size() && lastWalk[at].first == id ? lastWalk[at].second : nullptr;
    Entry& e = Track(go, parent, hint);
    walk.emplace_back(id, &e);
    // Counts an entry once per pass, even if it is reached twice, so that CollectGone can compare
    // the count with the size of the table.
    if (e.seenPass != pass)
        ++seenCount;
    e.seenPass = pass;
    WriteState(e, go);
    const auto& children = go.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        Visit(*children[i], &e);
}

TraceRecorder::Entry& TraceRecorder::Track(GameObject& go, Entry* parent, Entry* hint) {
    // Orders start at 1, which leaves 0 free to mean "no parent".
    const std::uint64_t parentOrder = parent != nullptr ? parent->order : 0;
    Entry* e = hint;
    if (e == nullptr)
        if (auto it = entries.find(go.InstanceId()); it != entries.end())
            e = &it->second;
    if (e != nullptr) {
        if (e->parentOrder == parentOrder && e->name == go.Name())
            return *e;
        // Moved or renamed: its old path ends here and it starts afresh under the new one, and its
        // children follow it (their parent link no longer matches). Entries are only ever erased at
        // the end of a capture, so the walk's pointers stay good.
        if (e->reported)
            WriteGone(*e, frameGone);
    } else {
        e = &entries.emplace(go.InstanceId(), Entry{}).first->second;
        e->object = &go;
    }
    // A fresh order is what unlinks the children: if an object with order 4 is renamed and gets 9,
    // a child still holding parentOrder 4 fails the test above and is given a new path as well.
    e->order = ++lastOrder;
    e->parentOrder = parentOrder;
    e->name = go.Name();
    e->label = FreeLabel(go, parent);
    e->path = parent != nullptr ? parent->path + "/" + e->label : e->label;
    // Makes the next WriteState treat the object as new and write every property it has.
    e->reported = false;
    e->shown = Shown{};
    return *e;
}

// Picks the first free name among siblings that already have a path under the same parent entry.
// With "Pointer", "Pointer#2" and "Pointer#3" given out, the second one leaving frees its label,
// and the next newcomer becomes "Pointer#2"; the third keeps its own.
std::string TraceRecorder::FreeLabel(const GameObject& go, const Entry* parent) const {
    std::vector<const std::string*> taken;
    const auto consider = [&](const GameObject& other) {
        if (&other == &go)
            return;
        auto it = entries.find(other.InstanceId());
        if (it != entries.end() && it->second.parentOrder == (parent != nullptr ? parent->order : 0) &&
            it->second.name == go.Name())
            taken.push_back(&it->second.label);
    };
    // A root has no parent entry, whatever its object hangs under, so its namesakes are looked for
    // among the other roots.
    if (parent != nullptr && go.Parent() != nullptr) {
        for (const auto& sibling : go.Parent()->Children())
            consider(*sibling);
    } else {
        for (const auto& r : roots)
            if (const GameObject* root = r.Get())
                consider(*root);
    }
    const auto isTaken = [&](const std::string& label) {
        return std::any_of(taken.begin(), taken.end(), [&](const std::string* t) { return *t == label; });
    };
    if (!isTaken(go.Name()))
        return go.Name();
    for (int k = 2;; ++k) {
        std::string label = fmt::format("{}#{}", go.Name(), k);
        if (!isTaken(label))
            return label;
    }
}

// Leaves the JSON object open: the caller adds fields that each begin with a comma, then closes it
// with "}\n". The doubled brace is fmt's escape for a single one.
void TraceRecorder::BeginLine(std::string& out) {
    const Time& t = engine.time();
    fmt::format_to(std::back_inserter(out), "{{\"frame\":{},\"t\":", t.frameCount);
    AppendThousandths(out, Thousandths(t.time));
}

void TraceRecorder::WriteState(Entry& e, const GameObject& go) {
    // Read what shows now, the first component of each kind speaking for the object.
    Shown now;
    now.active = go.ActiveInHierarchy();
    // Only a pointer is kept, so that an unchanged text is compared each frame without being
    // copied.
    const Text* text = nullptr;
    for (const auto& c : go.Components()) {
        const TypeInfo& t = c->Type();
        if (!now.hasText && t.IsA(Text::StaticType())) {
            now.hasText = true;
            text = static_cast<const Text*>(c.get());
        } else if (!now.hasAlpha && t.IsA(Image::StaticType())) {
            const auto* image = static_cast<const Image*>(c.get());
            now.hasAlpha = true;
            now.alpha = Thousandths(image->Alpha());
            // Only the first Image is asked: if it is not Filled, a Filled one further down the
            // list adds no fill.
            if (image->GetImageType() == Image::ImageType::Filled) {
                now.hasFill = true;
                now.fill = Thousandths(image->FillAmount());
            }
        } else if (!now.hasInteractable && t.IsA(Selectable::StaticType())) {
            const auto* selectable = static_cast<const Selectable*>(c.get());
            now.hasInteractable = true;
            now.interactable = selectable->Interactable() && selectable->Enabled();
            if (t.IsA(Slider::StaticType())) {
                now.hasValue = true;
                now.value = Thousandths(static_cast<const Slider*>(c.get())->Value());
            }
        }
    }
    Shown& was = e.shown;
    const bool first = !e.reported;
    const bool textChanged = text != nullptr && (first || !was.hasText || was.text != text->GetText());
    // A property counts only while the object has it, so losing a component makes no line by
    // itself.
    const bool changed =
        first || now.active != was.active || textChanged ||
        (now.hasInteractable && (!was.hasInteractable || now.interactable != was.interactable)) ||
        (now.hasValue && (!was.hasValue || now.value != was.value)) ||
        (now.hasFill && (!was.hasFill || now.fill != was.fill)) ||
        (now.hasAlpha && (!was.hasAlpha || now.alpha != was.alpha));
    // Only the flags need copying in this branch, because every value present now equals the
    // stored one. Clearing a flag is enough to have that property written again when it returns,
    // even with the same value.
    if (!changed) {
        // Nothing to write; a property that went away is written again when it comes back.
        was.hasText = now.hasText;
        was.hasInteractable = now.hasInteractable;
        was.hasValue = now.hasValue;
        was.hasFill = now.hasFill;
        was.hasAlpha = now.hasAlpha;
        return;
    }
    std::string& out = frameUi;
    BeginLine(out);
    out += ",\"ui\":";
    AppendString(out, e.path);
    if (first) {
        out += ",\"kind\":\"";
        out += KindOf(go);
        out += "\",\"components\":[";
        bool any = false;
        for (const auto& c : go.Components()) {
            if (c->Type().IsEngineKind())
                continue;
            if (any)
                out += ',';
            AppendString(out, c->Type().Name());
            any = true;
        }
        out += ']';
    }
    // Each field repeats its own part of the test above, so a line names only what differs: alpha
    // going from 1000 to 500 adds just "alpha":0.500.
    if (first || now.active != was.active)
        out += now.active ? ",\"active\":true" : ",\"active\":false";
    if (textChanged) {
        out += ",\"text\":";
        AppendString(out, text->GetText());
        now.text = text->GetText();
    } else if (text != nullptr) {
        // `now` replaces the stored state below, so the unchanged text has to move along with it;
        // otherwise the next capture would compare with an empty string and write the text again.
        now.text = std::move(was.text);
    }
    if (now.hasInteractable && (first || !was.hasInteractable || now.interactable != was.interactable))
        out += now.interactable ? ",\"interactable\":true" : ",\"interactable\":false";
    if (now.hasValue && (first || !was.hasValue || now.value != was.value)) {
        out += ",\"value\":";
        AppendThousandths(out, now.value);
    }
    if (now.hasFill && (first || !was.hasFill || now.fill != was.fill)) {
        out += ",\"fill\":";
        AppendThousandths(out, now.fill);
    }
    if (now.hasAlpha && (first || !was.hasAlpha || now.alpha != was.alpha)) {
        out += ",\"alpha\":";
        AppendThousandths(out, now.alpha);
    }
    out += "}\n";
    // This overwrites what `was` refers to, so it must stay after the last comparison.
    e.shown = std::move(now);
    e.reported = true;
}

// Call only for an entry whose first line was written, and before its path is replaced: the line
// ends the path the reader knows.
void TraceRecorder::WriteGone(const Entry& e, std::string& out) {
    BeginLine(out);
    out += ",\"ui\":";
    AppendString(out, e.path);
    out += ",\"destroyed\":true}\n";
}

void TraceRecorder::CollectGone() {
    // Entries seen are a subset of the table, so equal counts prove that none is missing and the
    // usual frame skips the scan.
    if (seenCount == entries.size())
        return;
    // Ids are gathered first and erased later, so the table does not change while it is being
    // iterated. Orders are unique, so the sort never falls back on the id.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> gone;  // (order, id)
    for (const auto& [id, e] : entries)
        if (e.seenPass != pass)
            gone.emplace_back(e.order, id);
    if (gone.empty())
        return;
    // Destroyed, or no longer under a root canvas: either way it is gone from the UI. The map's
    // order is not the game's, so the lines follow the order the objects were first seen in.
    std::sort(gone.begin(), gone.end());
    for (const auto& [order, id] : gone) {
        auto it = entries.find(id);
        // An object tracked by a click but gone before a capture reached it has no first line, so
        // its entry goes silently.
        if (it->second.reported)
            WriteGone(it->second, frameGone);
        entries.erase(it);
    }
}

std::string TraceRecorder::PathOf(GameObject& go) {
    std::vector<GameObject*> chain;
    bool underRoot = false;
    // Climbs to the nearest known root, so `chain` runs from the object upwards and is read
    // backwards below to build the path from the top.
    for (GameObject* o = &go; o != nullptr; o = o->Parent()) {
        chain.push_back(o);
        if (IsRoot(*o)) {
            underRoot = true;
            break;
        }
    }
    if (!underRoot) {
        // A canvas enabled since the last capture, or a button on no canvas at all (a test's).
        RefreshRoots();
        // Here the chain reached an object without a parent. If that is no root either, the names
        // are joined as they are: nothing is tracked and no "#k" is added.
        if (!IsRoot(*chain.back())) {
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                path += (path.empty() ? "" : "/") + (*it)->Name();
            return path;
        }
    }
    // Works from the root down, since each Track needs the entry above it. These entries are
    // neither stamped as seen nor reported, which leaves the first line to Capture. The chain
    // holds at least `go`, so `parent` is set when the loop ends.
    Entry* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        parent = &Track(**it, parent, nullptr);
    return parent->path;
}

// ---- clicks, sound and the device ------------------------------------------------------------

void TraceRecorder::OnClick(Button& button) {
    // After a failure Flush no longer empties `pending`, so without this check, here and in the
    // other handlers, it would grow for as long as the game runs.
    if (failed)
        return;
    const std::string path = PathOf(button.gameObject());
    BeginLine(pending);
    pending += ",\"ui\":";
    AppendString(pending, path);
    pending += ",\"click\":true}\n";
}

void TraceRecorder::OnAudio(const AudioSystem::AudioEvent& e) {
    if (failed)
        return;
    BeginLine(pending);
    // Every kind except Stop is written as "play".
    pending += e.kind == AudioSystem::AudioEvent::Kind::Stop ? ",\"audio\":\"stop\",\"clip\":"
                                                             : ",\"audio\":\"play\",\"clip\":";
    AppendString(pending, e.clip);
    pending += ",\"channel\":\"";
    pending += ChannelOf(e);
    pending += "\"}\n";
}

void TraceRecorder::OnMixer(const AudioSystem::MixerParameterSet& set) {
    if (failed)
        return;
    BeginLine(pending);
    pending += ",\"audio\":\"mixer\",\"param\":";
    AppendString(pending, set.parameter);
    pending += ",\"db\":";
    // Goes through the same rounding as the UI numbers: -20 dB becomes -20000 and is written as
    // -20.000.
    AppendThousandths(pending, Thousandths(set.db));
    pending += "}\n";
}

void TraceRecorder::OnDevice(const Device::Action& action) {
    if (failed)
        return;
    BeginLine(pending);
    // URLs and shared texts go through AppendString, so quotes or line breaks in them cannot break
    // the line.
    switch (action.kind) {
        case Device::Action::Kind::Vibrate:
            pending += ",\"device\":\"vibrate\"";
            break;
        case Device::Action::Kind::OpenURL:
            pending += ",\"device\":\"open_url\",\"url\":";
            AppendString(pending, action.text);
            break;
        case Device::Action::Kind::ShareText:
            pending += ",\"device\":\"share\",\"text\":";
            AppendString(pending, action.text);
            break;
    }
    pending += "}\n";
}

void TraceRecorder::Flush() {
    if (pending.empty() || failed)
        return;
    // The sink gets a view into `pending`, valid only until it returns, as the buffer is cleared
    // right after.
    if (!sink(pending)) {
        // Set before logging and never reset, so the error is logged once and later calls return
        // at the top.
        failed = true;
        Log::Error("trace: the lines could not be written (disk full?); the trace stops here");
    }
    pending.clear();
}

}  // namespace Platform
