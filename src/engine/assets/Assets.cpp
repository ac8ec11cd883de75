/*
 * Loads a project folder's settings, art and sounds into lookup tables when the library is
 * constructed, then reads scenes and templates on demand and hands them to Builder, which makes
 * the objects. Parsed files come through doc(), which keeps one copy per library and shares it
 * with the rest of the process in a mutex-guarded table; art lists and prepared batches have
 * tables of the same kind. The library's own maps have no lock, so two threads must not use one
 * library at once. Bad data leaves as an AssetError, except from instantiate(), which logs it and
 * returns null.
 */
#include "engine/assets/Assets.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/EngineTypes.hpp"
#include "engine/assets/Builder.hpp"
#include "engine/assets/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/render/ArtCache.hpp"

namespace fs = std::filesystem;

namespace sf {

namespace {
// Every error of the JSON library a check missed still becomes the file's message.
template <class F>
auto Guard(const std::string& file, F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const AssetError&) {
        throw;
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        // The library starts its messages with a bracketed id, as in
        // "[json.exception.type_error.302] type must be string"; cutting after "] " leaves "type
        // must be string".
        size_t p = what.find("] ");
        throw AssetError(file + ": " + (p == std::string::npos ? what : what.substr(p + 2)));
    }
}

// A missing folder gives an empty list, so a project may have no art or no sounds. The sort
// matters because directory order is unspecified, and loadSounds() numbers clips in the order the
// files come.
std::vector<std::string> JsonFilesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The result uses forward slashes on every platform, since it serves as a key of docs_ and in
// messages. If no relative path can be made, the full path is returned.
std::string Relative(const std::string& full, const std::string& root) {
    std::error_code ec;
    auto r = fs::relative(full, root, ec);
    return ec ? full : r.generic_string();
}

// Keys that are absent keep the defaults of SynthLayer; an unknown key or wave name is an error.
SynthLayer ReadLayer(const Json& j, const Where& w) {
    static const std::set<std::string> keys = {
        "wave",   "freq", "freqEnd", "attack", "decay",     "sustain",     "release",
        "length", "gain", "lowpass", "delay",  "vibratoHz", "vibratoDepth"};
    CheckKeys(j, keys, w);
    SynthLayer l;
    if (j.contains("wave")) {
        std::string s = GetString(j["wave"], w.with("wave"));
        static const std::map<std::string, SynthLayer::Wave> waves = {
            {"sine", SynthLayer::Sine},
            {"square", SynthLayer::Square},
            {"triangle", SynthLayer::Triangle},
            {"saw", SynthLayer::Saw},
            {"noise", SynthLayer::Noise}};
        auto it = waves.find(s);
        if (it == waves.end()) w.with("wave").fail("unknown wave '" + s + "'");
        l.wave = it->second;
    }
    auto f = [&](const char* k, float& v) {
        if (j.contains(k)) v = GetFloat(j[k], w.with(k));
    };
    f("freq", l.freq);
    // This copy has to stand between the two reads: a layer with only "freq": 440 then also ends
    // at 440, while a given "freqEnd" still overrides it.
    l.freqEnd = l.freq;
    f("freqEnd", l.freqEnd);
    f("attack", l.attack);
    f("decay", l.decay);
    f("sustain", l.sustain);
    f("release", l.release);
    f("length", l.length);
    f("gain", l.gain);
    f("lowpass", l.lowpass);
    f("delay", l.delay);
    f("vibratoHz", l.vibratoHz);
    f("vibratoDepth", l.vibratoDepth);
    return l;
}
}  // namespace

// Defined here because the header only forward-declares BuildScratch, and its unique_ptr needs the
// complete type to delete it.
AssetLibrary::~AssetLibrary() = default;

// Each step throws on bad data, so a library that exists has its settings, art and sounds loaded.
// Scenes and templates are not read here, so their errors show up when they are first used.
AssetLibrary::AssetLibrary(std::string root) : root_(std::move(root)) {
    RegisterEngineTypes(Types());
    Guard("project.json", [&] { loadProject(); });
    Guard("art", [&] { loadArt(); });
    Guard("sounds", [&] { loadSounds(); });
}

namespace {
// Files already read in this process, by full path, kept while their size and time stamp are
// unchanged: starting another engine (every test does) then costs no parsing or tessellation.
struct Stamp {
    uintmax_t size = 0;
    fs::file_time_type time;
    bool operator==(const Stamp& o) const { return size == o.size && time == o.time; }
};
// Returns false when the size or the time can't be read; doc() then bypasses the process-wide
// table and lets the read itself report the problem.
bool StampOf(const std::string& full, Stamp& s) {
    std::error_code ec;
    s.size = fs::file_size(full, ec);
    if (ec) return false;
    s.time = fs::last_write_time(full, ec);
    return !ec;
}
// The art stays null until loadArt() has built it from this very doc. Both are replaced together
// when the file changes, so art is never paired with a newer parse.
struct CachedFile {
    Stamp stamp;
    std::shared_ptr<AssetLibrary::Doc> doc;
    std::shared_ptr<std::map<std::string, ArtPtr>> art;  // the art a file defines, once built
};
std::mutex gFilesMutex;
std::map<std::string, CachedFile> gFiles;
// Batches made by any library of the process, by folder and key; a library takes one when
// every file it was made from is the very file that library reads.
std::mutex gPreparedMutex;
std::map<std::string, std::shared_ptr<const Prepared>> gPrepared;
}  // namespace

// The two locks are taken one after the other, never nested, so no lock order arises. Libraries
// that already exist keep what they hold through their shared pointers. The table of shared art is
// left alone because it compares file contents, not time stamps.
void AssetLibrary::ForgetCachedFiles() {
    {
        std::lock_guard<std::mutex> lock(gFilesMutex);
        gFiles.clear();
    }
    std::lock_guard<std::mutex> lock(gPreparedMutex);
    gPrepared.clear();
}

// The call to doc() either fills the entry or throws, so at() finds it.
std::shared_ptr<const AssetLibrary::Doc> AssetLibrary::docShared(const std::string& rel) const {
    doc(rel);
    return docs_.at(rel);
}

// The library's own copy wins without a look at the disk, so a file stays as first read for the
// library's whole life. Entries are not removed from docs_, so the returned reference is good for
// as long as the library.
const AssetLibrary::Doc& AssetLibrary::doc(const std::string& rel) const {
    auto it = docs_.find(rel);
    if (it != docs_.end()) return *it->second;
    std::string full = (fs::path(root_) / rel).string();
    Stamp stamp;
    // The stamp is taken before the read. If the file changes in between, the new content is
    // stored under the old stamp, and the next library sees a mismatch and reads again.
    bool stamped = StampOf(full, stamp);
    {
        // The lock covers only the lookup, not the parse. Two threads may therefore parse the same
        // file, each keeping its own Doc, and the later one to finish stays in the table.
        std::lock_guard<std::mutex> lock(gFilesMutex);
        auto c = gFiles.find(full);
        if (stamped && c != gFiles.end() && c->second.stamp == stamp && c->second.doc) {
            docs_[rel] = c->second.doc;
            return *c->second.doc;
        }
    }
    auto d = std::make_shared<Doc>();
    d->path = rel;
    d->json = ReadJsonFile(full, rel);
    // Checked before anything is stored, so a file with a refused format enters neither table and
    // fails again on the next request.
    CheckFormat(d->json, Where{rel, "", ""});
    docs_[rel] = d;
    if (stamped) {
        std::lock_guard<std::mutex> lock(gFilesMutex);
        gFiles[full] = CachedFile{stamp, d, nullptr};
    }
    return *d;
}

// Only "scenes" is required, and it may be an empty list; every other key has a default.
void AssetLibrary::loadProject() {
    const Doc& d = doc("project.json");
    Where w{d.path, "", ""};
    CheckKeys(d.json,
              {"format", "scenes", "firstScene", "sortingLayers", "layers", "physics", "links"}, w);
    const Json& j = d.json;
    if (!j.contains("scenes")) w.with("scenes").fail("expected a list of scene names");
    for (auto& s : GetArray(j["scenes"], w.with("scenes")))
        project_.scenes.push_back(GetString(s, w.with("scenes")));
    project_.firstScene = project_.scenes.empty() ? "" : project_.scenes.front();
    if (j.contains("firstScene"))
        project_.firstScene = GetString(j["firstScene"], w.with("firstScene"));
    if (j.contains("sortingLayers"))
        for (auto& s : GetArray(j["sortingLayers"], w.with("sortingLayers")))
            project_.sortingLayers.push_back(GetString(s, w.with("sortingLayers")));
    // Guarantees at least one sorting layer, so that "Default" resolves to index 0 in a project
    // that lists none.
    if (project_.sortingLayers.empty()) project_.sortingLayers.push_back("Default");
    if (j.contains("layers")) {
        const Json& layers = GetObject(j["layers"], w.with("layers"));
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int n = GetLayerKey(it.key(), w.with("layers"));
            project_.layerNames[n] = GetString(it.value(), w.with("layers." + it.key()));
        }
    }
    if (j.contains("physics")) {
        const Json& p = j["physics"];
        Where pw = w.with("physics");
        CheckKeys(p, {"gravity", "velocityIterations", "positionIterations", "collisions"}, pw);
        if (p.contains("gravity")) {
            project_.physics.gravity = GetVec2(p["gravity"], pw.with("gravity"));
            // Written as a negated <= so that a NaN magnitude fails too; a plain > would let it
            // through.
            if (!(project_.physics.gravity.magnitude() <= 1e4f))
                pw.with("gravity").fail("gravity is at most 10000 units per second squared");
        }
        // Box2D's step is linear in these: past a hundred a step takes seconds.
        auto iterations = [&](const char* k, int& v) {
            if (!p.contains(k)) return;
            v = GetInt(p[k], pw.with(k));
            if (v < 1 || v > 100) pw.with(k).fail("iterations are 1..100");
        };
        iterations("velocityIterations", project_.physics.velocityIterations);
        iterations("positionIterations", project_.physics.positionIterations);
        // Without this key the matrix keeps its default. With it the matrix is cleared first, so a
        // pair collides only if one side lists it: layer 3 listing [5] and nothing else lets only
        // 3 and 5 meet.
        if (p.contains("collisions")) {
            // Each layer lists the layers it meets; the matrix is made symmetric.
            project_.physics.matrix.fill(0);
            const Json& c = GetObject(p["collisions"], pw.with("collisions"));
            for (auto it = c.begin(); it != c.end(); ++it) {
                int n = GetLayerKey(it.key(), pw.with("collisions"));
                Where lw = pw.with("collisions." + it.key());
                for (auto& m : GetArray(it.value(), lw)) {
                    int k = GetInt(m, lw);
                    if (k < 0 || k > 31) lw.fail("layer numbers are 0..31");
                    project_.physics.setCollides(n, k, true);
                }
            }
        }
    }
    if (j.contains("links")) {
        const Json& links = GetObject(j["links"], w.with("links"));
        for (auto it = links.begin(); it != links.end(); ++it)
            project_.links[it.key()] = GetString(it.value(), w.with("links." + it.key()));
    }
}

namespace {

// Art files larger than this are not looked up in the art cache (the usual read still
// applies its own limit).
constexpr size_t kMaxArtCacheBytes = size_t(64) << 20;

// Art read from the art cache, kept for the other engines of the process (by file, with
// the bytes it was made from).
struct SharedArt {
    // The whole content is compared, so a changed file can't match and no stamp is needed.
    std::string bytes;
    std::shared_ptr<const std::vector<ArtPtr>> art;
};
std::mutex gArtMutex;
std::map<std::string, SharedArt> gArt;

}  // namespace

// Tries three sources for each file, cheapest first: art already in this process with the same
// bytes, then the art cache on disk, then the parsed JSON. The first two never call doc(). Art
// names share one map, so a name must be unique across all art files, not just within its own.
void AssetLibrary::loadArt() {
    const ArtCache cache(ArtCache::DefaultDir());
    for (const std::string& full : JsonFilesIn((fs::path(root_) / "art").string())) {
        std::string rel = Relative(full, root_);
        Where w{rel, "", ""};
        // Art read before (this process or an earlier one) needs no parse of its file.
        std::string bytes;
        std::vector<Art> stored;
        std::string why;
        // With the cache disabled, bytes stays empty, and empty bytes skip both lookups and the
        // store further down.
        if (cache.enabled() &&
            ReadOutsideFile(full, kMaxArtCacheBytes, bytes, why) != FileRead::Done)
            bytes.clear();  // the file's own read below says what is wrong
        std::shared_ptr<const std::vector<ArtPtr>> shared;
        if (!bytes.empty()) {
            std::lock_guard<std::mutex> lock(gArtMutex);
            auto it = gArt.find(full);
            if (it != gArt.end() && it->second.bytes == bytes) shared = it->second.art;
        }
        if (!shared && !bytes.empty() && cache.load(bytes, stored)) {
            std::vector<std::shared_ptr<Art>> made;
            for (Art& a : stored)
                made.push_back(std::make_shared<Art>(std::move(a)));
            // Done before the list goes into gArt, because from then on other libraries pick up
            // these same Art objects.
            TessellateAll(made);
            auto list = std::make_shared<std::vector<ArtPtr>>(made.begin(), made.end());
            std::lock_guard<std::mutex> lock(gArtMutex);
            gArt[full] = {bytes, list};
            shared = list;
        }
        if (shared) {
            for (const ArtPtr& a : *shared) {
                if (art_.count(a->name)) w.with("art." + a->name).fail("art name used twice");
                art_[a->name] = a;
            }
            continue;
        }
        const Doc& d = doc(rel);
        std::shared_ptr<std::map<std::string, ArtPtr>> built;
        {
            std::lock_guard<std::mutex> lock(gFilesMutex);
            auto c = gFiles.find(full);
            // The pointer comparison matters: another library may have parsed a newer version of
            // the file since, and its entry would then hold art that doesn't belong to this doc.
            if (c != gFiles.end() && c->second.doc.get() == &d) built = c->second.art;
        }
        if (!built) {
            CheckKeys(d.json, {"format", "art"}, w);
            built = std::make_shared<std::map<std::string, ArtPtr>>();
            if (d.json.contains("art"))
                for (auto it = GetObject(d.json["art"], w.with("art")).begin();
                     it != d.json["art"].end(); ++it) {
                    auto a = std::make_shared<Art>(ReadArt(it.value(), w.with("art." + it.key())));
                    // The name is the key, which lies outside the value that ReadArt() gets.
                    a->name = it.key();
                    (*built)[it.key()] = a;
                }
            // The table was unlocked while the art was built, so the entry is looked up and
            // compared again before the art is attached to it.
            std::lock_guard<std::mutex> lock(gFilesMutex);
            auto c = gFiles.find(full);
            if (c != gFiles.end() && c->second.doc.get() == &d) c->second.art = built;
        }
        // Stored under the bytes read above, so that a later process can load this art without
        // parsing the file.
        if (!bytes.empty()) {
            std::vector<const Art*> all;
            for (auto& [name, a] : *built)
                all.push_back(a.get());
            cache.store(bytes, all);
        }
        for (auto& [name, a] : *built) {
            if (art_.count(name)) w.with("art." + name).fail("art name used twice");
            art_[name] = a;
        }
    }
}

// Clip ids come from the load order: files by sorted path, and within a file the clips before the
// music. Adding or renaming a clip can therefore shift the ids of others, so names, not ids, are
// what to keep across runs.
void AssetLibrary::loadSounds() {
    for (const std::string& full : JsonFilesIn((fs::path(root_) / "sounds").string())) {
        std::string rel = Relative(full, root_);
        const Doc& d = doc(rel);
        Where w{rel, "", ""};
        CheckKeys(d.json, {"format", "clips", "music"}, w);
        if (d.json.contains("clips")) {
            // GetObject() has to return a reference to the same object, since its begin() is
            // compared with the end() taken from the document.
            for (auto it = GetObject(d.json["clips"], w.with("clips")).begin();
                 it != d.json["clips"].end(); ++it) {
                Where cw = w.with("clips." + it.key());
                // Clips and music share one set of names and one sequence of ids.
                if (clipIds_.count(it.key())) cw.fail("clip name used twice");
                const Json& c = it.value();
                CheckKeys(c, {"layers", "volume"}, cw);
                ClipDef def;
                def.name = it.key();
                def.synth.name = it.key();
                if (c.contains("volume"))
                    def.synth.volume = GetFloat(c["volume"], cw.with("volume"));
                if (!c.contains("layers") || !c["layers"].is_array())
                    cw.with("layers").fail("expected a list of layers");
                for (auto& l : c["layers"])
                    def.synth.layers.push_back(ReadLayer(l, cw.with("layers")));
                clips_.push_back(def);
                // Taken after the push, so the first clip gets 1 and 0 stays free to mean unknown.
                clipIds_[def.name] = static_cast<uint32_t>(clips_.size());
            }
        }
        if (d.json.contains("music")) {
            for (auto it = GetObject(d.json["music"], w.with("music")).begin();
                 it != d.json["music"].end(); ++it) {
                Where mw = w.with("music." + it.key());
                if (clipIds_.count(it.key())) mw.fail("clip name used twice");
                const Json& m = it.value();
                CheckKeys(m, {"bpm", "volume", "tracks"}, mw);
                ClipDef def;
                def.name = it.key();
                def.music = true;
                def.musicClip.name = it.key();
                if (m.contains("bpm")) def.musicClip.bpm = GetFloat(m["bpm"], mw.with("bpm"));
                if (m.contains("volume"))
                    def.musicClip.volume = GetFloat(m["volume"], mw.with("volume"));
                if (!m.contains("tracks") || !m["tracks"].is_array())
                    mw.with("tracks").fail("expected a list of tracks");
                for (auto& t : m["tracks"]) {
                    Where tw = mw.with("tracks");
                    CheckKeys(t, {"instrument", "notes", "stepBeats"}, tw);
                    MusicTrack tr;
                    if (t.contains("instrument"))
                        tr.instrument = ReadLayer(t["instrument"], tw.with("instrument"));
                    if (t.contains("stepBeats"))
                        tr.stepBeats = GetFloat(t["stepBeats"], tw.with("stepBeats"));
                    if (t.contains("notes")) {
                        const Json& n = t["notes"];
                        std::string all;
                        if (n.is_string()) {
                            all = n.get<std::string>();
                        } else if (n.is_array()) {
                            // The space in front keeps the last note of one string apart from the
                            // first of the next: ["C4 E4", "G4"] becomes " C4 E4 G4".
                            for (auto& s : n)
                                all += " " + GetString(s, tw.with("notes"));
                        } else {
                            tw.with("notes").fail("expected a string of notes");
                        }
                        size_t i = 0;
                        // Splits on spaces and bars, a run of them counting as one break: "C4 E4 |
                        // G4" gives C4, E4 and G4. Other characters, tabs included, stay part of a
                        // note.
                        while (i < all.size()) {
                            while (i < all.size() && (all[i] == ' ' || all[i] == '|'))
                                ++i;
                            size_t s = i;
                            while (i < all.size() && all[i] != ' ' && all[i] != '|')
                                ++i;
                            // The token is empty only when separators run to the end of the text,
                            // and then no note is added.
                            if (i > s) tr.notes.push_back(all.substr(s, i - s));
                        }
                    }
                    def.musicClip.tracks.push_back(tr);
                }
                clips_.push_back(def);
                clipIds_[def.name] = static_cast<uint32_t>(clips_.size());
            }
        }
    }
}

ArtPtr AssetLibrary::art(const std::string& name) const {
    auto it = art_.find(name);
    return it == art_.end() ? nullptr : it->second;
}

int AssetLibrary::sortingLayer(const std::string& name) const {
    auto& l = project_.sortingLayers;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

uint32_t AssetLibrary::clipId(const std::string& name) const {
    auto it = clipIds_.find(name);
    return it == clipIds_.end() ? 0 : it->second;
}

// Ids agree only if `audio` numbers its clips 1, 2, 3 in one sequence for both kinds of sound, so
// nothing may have been added to it before. A mismatch is logged and the loading goes on.
void AssetLibrary::loadClips(Audio& audio) const {
    for (const ClipDef& c : clips_) {
        uint32_t id = c.music ? audio.addMusic(c.musicClip) : audio.addClip(c.synth);
        if (id != clipId(c.name)) LogError("clip ids out of step at '" + c.name + "'");
    }
}

namespace {
// A name of data that is a path inside its folder: no way out of it, nothing hidden.
bool SafeName(const std::string& name) {
    // Accepts "ui/button" but refuses "../x", "/x", "ui/.x" and "a//b".
    if (name.empty() || name.size() > 200 || name[0] == '/') return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the name.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? slash : slash - start);
        if (part.empty() || part[0] == '.') return false;
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 letter would be
        // negative and count as control characters.
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

// A file once read stays in use as it was read, so it is not looked for on disk again (a round
// reload asks for its scene and templates every time).
bool AssetLibrary::hasTemplate(const std::string& name) const {
    if (!SafeName(name)) return false;
    std::string rel = "templates/" + name + ".json";
    if (docs_.count(rel)) return true;
    // With an error code, a query that fails answers false instead of throwing.
    std::error_code ec;
    return fs::exists(fs::path(root_) / rel, ec);
}
bool AssetLibrary::hasScene(const std::string& name) const {
    if (!SafeName(name)) return false;
    std::string rel = "scenes/" + name + ".json";
    if (docs_.count(rel)) return true;
    std::error_code ec;
    return fs::exists(fs::path(root_) / rel, ec);
}

std::vector<std::string> AssetLibrary::templateNames() const {
    std::vector<std::string> out;
    std::string base = (fs::path(root_) / "templates").string();
    for (const std::string& f : JsonFilesIn(base)) {
        std::string rel = Relative(f, base);
        // Drops the five characters of ".json", so "ui/menu.json" becomes "ui/menu", the form that
        // hasTemplate() takes.
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    return out;
}
std::vector<std::string> AssetLibrary::sceneNames() const {
    std::vector<std::string> out;
    std::string base = (fs::path(root_) / "scenes").string();
    for (const std::string& f : JsonFilesIn(base)) {
        std::string rel = Relative(f, base);
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    return out;
}

// An index out of range gives an empty name, which hasScene() refuses.
std::string AssetLibrary::sceneNameForIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(project_.scenes.size())) return {};
    return project_.scenes[static_cast<size_t>(index)];
}
int AssetLibrary::sceneIndexForName(const std::string& name) const {
    auto& s = project_.scenes;
    auto it = std::find(s.begin(), s.end(), name);
    return it == s.end() ? -1 : static_cast<int>(it - s.begin());
}

// Made on first use and then kept for the library's life, so successive builds share it.
BuildScratch& AssetLibrary::scratch() {
    if (!scratch_) scratch_ = std::make_unique<BuildScratch>();
    return *scratch_;
}

// Looks in the library's own map first, then in the process-wide one, and calls `make` last. The
// own map needs no check for changes, since this library's files stay as first read.
std::shared_ptr<const Prepared> AssetLibrary::prepared(
    const std::string& key, const std::function<std::shared_ptr<const Prepared>()>& make) {
    auto own = prepared_.find(key);
    if (own != prepared_.end()) return own->second;
    // The root is part of the key because two projects may have scenes or templates of the same
    // name.
    std::string shared = root_ + '\n' + key;
    std::shared_ptr<const Prepared> p;
    {
        std::lock_guard<std::mutex> lock(gPreparedMutex);
        auto it = gPrepared.find(shared);
        if (it != gPrepared.end()) p = it->second;
    }
    // Docs are compared by address: this library gets the very same Doc only if the file still has
    // its stamp. One that differs makes the whole batch unusable here.
    if (p)
        for (const auto& [rel, d] : p->docs)
            if (docShared(rel) != d) {
                p = nullptr;
                break;
            }
    if (!p) {
        // Runs without the lock, so a `make` that comes back into prepared() doesn't block on a
        // mutex its own thread holds. If it throws, nothing is stored and the next call tries
        // again.
        p = make();
        std::lock_guard<std::mutex> lock(gPreparedMutex);
        // Replaces a batch that was out of date; libraries still using the old one keep it alive
        // through their own pointer.
        gPrepared[shared] = p;
    }
    prepared_[key] = p;
    return p;
}

std::shared_ptr<const Prepared> AssetLibrary::preparedScene(const std::string& rel) {
    return prepared("scene\n" + rel, [&] { return Builder::PrepareScene(*this, rel); });
}

// The parameters are part of the key as JSON text, so each different set of values gets its own
// batch.
std::shared_ptr<const Prepared> AssetLibrary::preparedTemplate(const std::string& name,
                                                               const Json& params) {
    return prepared("template\n" + name + "\n" + params.dump(),
                    [&] { return Builder::PrepareTemplate(*this, name, params); });
}

// The check also refuses names that would leave the scenes folder, before a path is made of them.
// Errors go to the caller, unlike in instantiate().
void AssetLibrary::buildScene(World& world, Scene& scene, const std::string& name) {
    if (!hasScene(name)) throw AssetError("scenes/" + name + ".json: no such scene");
    Builder b(*this, world, &scene);
    std::string file = "scenes/" + name + ".json";
    Guard(file, [&] { b.buildSceneFile(file); });
}

// Turns the arguments into JSON parameters and builds under `parent`. A failed build gives null,
// so callers must expect it.
GameObject* AssetLibrary::instantiate(World& world, const std::string& templateName,
                                      GameObject* parent, const TemplateArgs& args) {
    Builder b(*this, world, const_cast<Scene*>(&world.activeScene()));
    try {
        Json params = Json::object();
        if (!args.empty() && hasTemplate(templateName)) {
            const Json& declared = doc("templates/" + templateName + ".json").json;
            for (const TemplateArg& a : args) {
                // An argument the template doesn't declare is dropped silently, so one set of
                // arguments can serve templates that use only some of them.
                if (!declared.contains("params") || !declared["params"].contains(a.key)) continue;
                switch (a.kind) {
                    case TemplateArg::Kind::Bool:
                        params[a.key] = a.flag;
                        break;
                    case TemplateArg::Kind::Number:
                        // JSON keeps whole numbers and fractions as different kinds. The round
                        // trip tells them apart: 3.0 comes back equal and is passed as 3, while
                        // 3.5 comes back as 3.0 and stays as it is.
                        if (a.number == static_cast<double>(static_cast<int64_t>(a.number)))
                            params[a.key] = static_cast<int64_t>(a.number);
                        else
                            params[a.key] = a.number;
                        break;
                    case TemplateArg::Kind::Text:
                        params[a.key] = a.text;
                        break;
                    case TemplateArg::Kind::Colour:
                        params[a.key] = {a.colour.r, a.colour.g, a.colour.b, a.colour.a};
                        break;
                    case TemplateArg::Kind::Vector:
                        params[a.key] = {a.vector.x, a.vector.y, a.vector.z};
                        break;
                }
            }
        }
        // Guard() sits inside the try, so a stray JSON error from the build becomes an AssetError
        // and is caught below as well.
        return Guard("templates/" + templateName + ".json",
                     [&] { return b.buildTemplateInstance(templateName, parent, params); });
    } catch (const AssetError& e) {
        // A round must not die on a broken template: nothing of it stays.
        LogError(std::string("template not built: ") + e.what());
        b.discard();
        return nullptr;
    }
}

namespace {
// Walks the trees with its own stack instead of recursion, so depth costs no call stack. The last
// entry is taken first, so siblings come out in reverse order. names[i] and paths[i] belong to the
// same object.
void Collect(const std::vector<GameObject*>& roots, AssetLibrary::Checked* out) {
    if (!out) return;
    std::vector<const GameObject*> todo(roots.begin(), roots.end());
    while (!todo.empty()) {
        const GameObject* o = todo.back();
        todo.pop_back();
        out->names.push_back(o->name);
        out->paths.push_back(o->path());
        todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
}
}  // namespace

// Physics and the library itself are the only services this world gets. The physics world is
// declared first so that it is destroyed after the world that points to it. `out` gets its names
// only after a complete build, since an error leaves before Collect().
void AssetLibrary::validateScene(const std::string& name, Checked* out) {
    PhysicsWorld physics(project_.physics);
    Services s;
    s.physics = &physics;
    s.scenes = this;
    World w(s);
    Scene scene;
    buildScene(w, scene, name);
    Collect(scene.roots, out);
}

void AssetLibrary::validateTemplate(const std::string& name, Checked* out) {
    PhysicsWorld physics(project_.physics);
    Services s;
    s.physics = &physics;
    s.scenes = this;
    World w(s);
    Builder b(*this, w, const_cast<Scene*>(&w.activeScene()));
    // Has to be set before the build, which is when references are met. With no `out` there is no
    // list to receive the open ones.
    b.setStandalone(true, out ? &out->openReferences : nullptr);
    // Unlike instantiate(), this lets the AssetError through, because the caller wants the
    // message.
    GameObject* root = Guard("templates/" + name + ".json",
                             [&] { return b.buildTemplateInstance(name, nullptr); });
    if (root) Collect({root}, out);
}

}  // namespace sf
