// Type tables: each behaviour class, and each of the engine's own components, declares its
// authorable fields (and a behaviour its callable-by-name methods) once, next to the class.
// Loading, validation, error messages and the scene dump all read this one table.
//
//   void PlayerDirection::Describe(TypeBuilder<PlayerDirection>& t) {
//       t.field("speed", &PlayerDirection::speed, "steering speed, units per second");
//       t.method("TimeRetriveGoDown", &PlayerDirection::TimeRetriveGoDown);
//   }
//   registry.add<PlayerDirection>("PlayerDirection");
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace sf {

struct Art;

// A data value being read into a field. Implemented by the asset loader; codecs below only
// see this interface, so component and behaviour code never depends on the JSON library.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    virtual bool isNull() const = 0;
    virtual bool isArray() const = 0;
    virtual bool isObject() const = 0;
    virtual bool asBool() = 0;
    virtual double asNumber() = 0;
    virtual int64_t asInteger() = 0;
    virtual std::string asString() = 0;
    virtual size_t size() const = 0;
    virtual FieldSource& at(size_t i) = 0;
    // A key of an object value (null when absent); `allowed` lists the keys it may hold.
    virtual FieldSource* member(const char* key) = 0;
    virtual void checkKeys(std::initializer_list<const char*> allowed) = 0;
    // Defers a reference: `resolve` receives the object the path names, after every object
    // of the file exists; it returns false when that object lacks the wanted component.
    virtual void reference(const std::string& path, const char* wanted,
                           std::function<bool(GameObject*, int index)> resolve) = 0;
    // The same, with this value (a string) as the path.
    virtual void referenceHere(const char* wanted,
                               std::function<bool(GameObject*, int index)> resolve) {
        reference(asString(), wanted, std::move(resolve));
    }
    // Names a template asset; checked to exist.
    virtual std::string templateName() = 0;
    // Names a sound clip; checked to exist.
    virtual uint32_t clipId() = 0;
    // Vector art: a name of the art library or an inline description (null: none).
    virtual std::shared_ptr<const Art> art() = 0;
    // A sorting layer by name (a null value: the project's "Default" layer).
    virtual int sortingLayer() = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
};

// A sound clip by id in the audio library (0: none).
struct ClipRef {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};
// A template asset by name (empty: none).
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(bool& v, FieldSource& s) { v = s.asBool(); }
    static const char* name() { return "bool"; }
};
template <>
struct FieldCodec<int32_t> {
    static void read(int32_t& v, FieldSource& s) {
        int64_t i = s.asInteger();
        if (i < INT32_MIN || i > INT32_MAX) s.fail("integer out of range");
        v = static_cast<int32_t>(i);
    }
    static const char* name() { return "int"; }
};
template <>
struct FieldCodec<float> {
    static void read(float& v, FieldSource& s) {
        double d = s.asNumber();
        if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) s.fail("number out of range");
        v = static_cast<float>(d);
    }
    static const char* name() { return "float"; }
};
template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, FieldSource& s) { v = s.asString(); }
    static const char* name() { return "string"; }
};
template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, FieldSource& s) {
        if (!s.isArray() || s.size() != 2) s.fail("expected [x, y]");
        FieldCodec<float>::read(v.x, s.at(0));
        FieldCodec<float>::read(v.y, s.at(1));
    }
    static const char* name() { return "vec2"; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, FieldSource& s) {
        if (!s.isArray() || (s.size() != 2 && s.size() != 3)) s.fail("expected [x, y, z]");
        FieldCodec<float>::read(v.x, s.at(0));
        FieldCodec<float>::read(v.y, s.at(1));
        v.z = 0;
        if (s.size() == 3) FieldCodec<float>::read(v.z, s.at(2));
    }
    static const char* name() { return "vec3"; }
};
template <>
struct FieldCodec<Color> {
    static void read(Color& v, FieldSource& s) {
        if (!s.isArray()) {
            // "#rrggbb" or "#rrggbbaa"
            std::string h = s.asString();
            auto hex = [&](size_t i) {
                int x = 0;
                for (size_t k = i; k < i + 2; ++k) {
                    char c = h[k];
                    int d = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                   : -1;
                    if (d < 0) s.fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
                    x = x * 16 + d;
                }
                return static_cast<float>(x) / 255.0f;
            };
            if ((h.size() != 7 && h.size() != 9) || h[0] != '#')
                s.fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
            v = {hex(1), hex(3), hex(5), h.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        if (s.size() != 3 && s.size() != 4) s.fail("expected [r, g, b, a]");
        FieldCodec<float>::read(v.r, s.at(0));
        FieldCodec<float>::read(v.g, s.at(1));
        FieldCodec<float>::read(v.b, s.at(2));
        v.a = 1.0f;
        if (s.size() == 4) FieldCodec<float>::read(v.a, s.at(3));
    }
    static const char* name() { return "colour"; }
};
template <>
struct FieldCodec<ClipRef> {
    static void read(ClipRef& v, FieldSource& s) { v.id = s.isNull() ? 0 : s.clipId(); }
    static const char* name() { return "sound clip"; }
};
template <>
struct FieldCodec<TemplateRef> {
    static void read(TemplateRef& v, FieldSource& s) {
        v.name = s.isNull() ? std::string() : s.templateName();
    }
    static const char* name() { return "template"; }
};

// Picks the wanted component of a referenced object ("#n" selects the n-th of that type).
template <class T>
T* PickComponent(GameObject* o, int index) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return index == 0 ? o : nullptr;
    } else {
        int n = 0;
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get())) {
                if (n++ == index) return t;
            }
        return nullptr;
    }
}

// A number read from data that must lie in lo..hi.
inline void ReadFloatIn(float& v, FieldSource& s, float lo, float hi) {
    FieldCodec<float>::read(v, s);
    if (!(v >= lo && v <= hi)) {
        auto text = [](float x) {
            std::string t = std::to_string(x);
            t.erase(t.find_last_not_of('0') + 1);
            if (!t.empty() && t.back() == '.') t.pop_back();
            return t;
        };
        s.fail("expected a number from " + text(lo) + " to " + text(hi));
    }
}

// Reads a reference path into `v`, resolved once every object of the file exists; `wanted`
// names the component for messages.
template <class T>
void ReadRef(Ref<T>& v, FieldSource& s, const char* wanted) {
    v = nullptr;
    if (s.isNull()) return;
    Ref<T>* target = &v;
    s.referenceHere(wanted, [target](GameObject* o, int index) {
        T* c = PickComponent<T>(o, index);
        if (!c) return false;
        *target = c;
        return true;
    });
}

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, FieldSource& s) { ReadRef(v, s, name()); }
    static const char* name() { return "reference"; }
};

// Layer numbers 0..31 as a bit mask.
inline uint32_t ReadLayerMask(FieldSource& s) {
    if (!s.isArray()) s.fail("expected a list of layer numbers");
    uint32_t m = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        int64_t n = s.at(i).asInteger();
        if (n < 0 || n > 31) s.at(i).fail("layer numbers are 0..31");
        m |= 1u << n;
    }
    return m;
}

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, FieldSource& s) {
        if (!s.isArray()) s.fail("expected a list");
        v.clear();
        v.resize(s.size());
        for (size_t i = 0; i < v.size(); ++i)
            FieldCodec<T>::read(v[i], s.at(i));
    }
    static const char* name() { return "list"; }
};

struct FieldInfo {
    std::string name;
    std::string doc;
    const char* typeName;
    std::function<void(Component&, FieldSource&)> read;
    // Runs when the data leaves the field out (null: the member keeps its default).
    std::function<void(Component&, FieldSource&)> absent;
};

struct MethodInfo {
    std::string name;
    std::function<void(Behaviour&)> call;
};

// One kind of component as data describes it: behaviours and the engine's own components
// (bodies, colliders, sprites...) alike. Fields are read in the order of this table.
struct TypeInfo {
    std::string name;
    bool behaviour = false;
    // Hooks of lower order run first in every tick (input readers run before their users).
    int order = 0;
    // Gets OnBecameVisible / OnBecameInvisible.
    bool visibilityEvents = false;
    // Which tick hooks the class (or a base below Behaviour) overrides: the world calls only
    // those. True when not known.
    bool physicsTick = true, frameTick = true, lateFrameTick = true;
    // Its frame and late frame hooks change only what is drawn (nothing the game reads): a
    // world that makes no pictures skips them.
    bool drawingOnly = false;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Runs after the fields are read (sizes that depend on several fields...).
    std::function<void(Component&, FieldSource&)> finish;
    // Engine components: the object's key that holds them ("body", "colliders") and, when
    // that key holds several kinds, the "type" value of this one ("box").
    std::string key;
    std::string variant;

    const FieldInfo* field(const std::string& n) const {
        int i = fieldIndex(n);
        return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
    }
    int fieldIndex(const std::string& n) const {
        if (index_.size() != fields.size()) reindex();
        auto it = index_.find(n);
        return it == index_.end() ? -1 : static_cast<int>(it->second);
    }
    // By name, without making a string of it (scheduling a call must not allocate).
    const MethodInfo* method(std::string_view n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
    // "count, ratio, flag" (for messages).
    std::string fieldList() const {
        std::string out;
        for (auto& f : fields)
            out += (out.empty() ? "" : ", ") + f.name;
        return out;
    }

  private:
    void reindex() const {
        index_.clear();
        for (size_t i = 0; i < fields.size(); ++i)
            index_.emplace(fields[i].name, i);
    }
    mutable std::map<std::string, size_t> index_;
};

template <class B>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class C, class M>
    TypeBuilder& field(const char* name, M C::*member, const char* doc = "") {
        static_assert(std::is_base_of_v<C, B>, "field of another class");
        info_.fields.push_back({name, doc, FieldCodec<M>::name(),
                                [member](Component& b, FieldSource& s) {
                                    FieldCodec<M>::read(static_cast<B&>(b).*member, s);
                                },
                                nullptr});
        return *this;
    }
    // A number that must lie in lo..hi.
    template <class C>
    TypeBuilder& fieldIn(const char* name, float C::*member, float lo, float hi,
                         const char* doc = "") {
        static_assert(std::is_base_of_v<C, B>, "field of another class");
        return custom(
            name, [member, lo, hi](B& b, FieldSource& s) { ReadFloatIn(b.*member, s, lo, hi); },
            "float", doc);
    }
    // A field read by a function of its own (arrays of slots, tables of named references).
    TypeBuilder& custom(const std::string& name, std::function<void(B&, FieldSource&)> read,
                        const char* typeName, const char* doc = "") {
        info_.fields.push_back(
            {name, doc, typeName,
             [read](Component& b, FieldSource& s) { read(static_cast<B&>(b), s); }, nullptr});
        return *this;
    }
    // A field holding one of a few names.
    template <class C, class E>
    TypeBuilder& choice(const char* name, E C::*member,
                        std::vector<std::pair<const char*, E>> names, const char* doc = "") {
        static_assert(std::is_base_of_v<C, B>, "field of another class");
        std::string expected;
        for (size_t i = 0; i < names.size(); ++i)
            expected += std::string(i == 0                  ? ""
                                    : i + 1 == names.size() ? " or "
                                                            : ", ") +
                        names[i].first;
        return custom(
            name,
            [member, names, expected](B& b, FieldSource& s) {
                std::string v = s.asString();
                for (auto& n : names)
                    if (v == n.first) {
                        b.*member = n.second;
                        return;
                    }
                s.fail("expected " + expected);
            },
            "choice", doc);
    }
    // What the last field declared does when the data leaves it out.
    TypeBuilder& whenAbsent(std::function<void(B&, FieldSource&)> fn) {
        info_.fields.back().absent = [fn](Component& b, FieldSource& s) {
            fn(static_cast<B&>(b), s);
        };
        return *this;
    }
    // The last field declared must be given.
    TypeBuilder& required() {
        return whenAbsent([](B&, FieldSource& s) { s.fail("required, but not given"); });
    }
    TypeBuilder& finish(std::function<void(B&, FieldSource&)> fn) {
        info_.finish = [fn](Component& b, FieldSource& s) { fn(static_cast<B&>(b), s); };
        return *this;
    }
    TypeBuilder& order(int o) {
        info_.order = o;
        return *this;
    }
    TypeBuilder& visibilityEvents() {
        info_.visibilityEvents = true;
        return *this;
    }
    TypeBuilder& drawingOnly() {
        info_.drawingOnly = true;
        return *this;
    }
    template <class C>
    TypeBuilder& method(const char* name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, B>, "method of another class");
        info_.methods.push_back({name, [fn](Behaviour& b) { (static_cast<B&>(b).*fn)(); }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class B>
TypeInfo& TypeOf() {
    static TypeInfo info;
    return info;
}

// Where engine components sit on an object in data: "colliders": [{"type": "box", ...}].
struct ComponentSlot {
    std::string key;
    bool list = false;                   // a list of components, not one
    std::vector<const TypeInfo*> kinds;  // several: picked by the entry's "type"
    const TypeInfo* kind(const std::string& variant) const {
        for (const TypeInfo* k : kinds)
            if (k->variant == variant) return k;
        return nullptr;
    }
    bool typed() const { return !kinds.empty() && !kinds.front()->variant.empty(); }
    // "box, circle, polygon or edge" (for messages).
    std::string variantList() const {
        std::string out;
        for (size_t i = 0; i < kinds.size(); ++i)
            out += std::string(i == 0                  ? ""
                               : i + 1 == kinds.size() ? " or "
                                                       : ", ") +
                   kinds[i]->variant;
        return out;
    }
};

class TypeRegistry {
  public:
    // A behaviour, named in data as {"type": name, fields...} in an object's "behaviours".
    template <class B>
    void add(const char* name) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        TypeInfo& info = TypeOf<B>();
        if (!info.name.empty()) return;  // registered already
        info.name = name;
        info.behaviour = true;
        // &B::Hook names the class that declares the hook B runs: Behaviour's is empty.
        using Hook = void (Behaviour::*)();
        info.physicsTick = !std::is_same_v<decltype(&B::PhysicsTick), Hook>;
        info.frameTick = !std::is_same_v<decltype(&B::FrameTick), Hook>;
        info.lateFrameTick = !std::is_same_v<decltype(&B::LateFrameTick), Hook>;
        info.create = [] { return std::unique_ptr<Component>(new B()); };
        TypeBuilder<B> builder(info);
        builder.custom(
            "enabled", [](B& b, FieldSource& s) { b.setEnabled(s.asBool()); }, "bool",
            "false: the behaviour starts disabled");
        B::Describe(builder);
        byName_[name] = &info;
    }
    // An engine component under the object's `key`; `variant` is its "type" value when the
    // key holds several kinds. Slots keep the order of registration, which is the order
    // components are added to an object.
    template <class C>
    void addComponent(const char* name, const char* key, bool list, const char* variant = "") {
        static_assert(std::is_base_of_v<Component, C> && !std::is_base_of_v<Behaviour, C>);
        TypeInfo& info = TypeOf<C>();
        if (!info.name.empty()) return;
        info.name = name;
        info.key = key;
        info.variant = variant;
        info.create = [] { return std::unique_ptr<Component>(new C()); };
        TypeBuilder<C> builder(info);
        C::Describe(builder);
        componentsByName_[name] = &info;
        for (ComponentSlot& s : slots_)
            if (s.key == key) {
                s.kinds.push_back(&info);
                return;
            }
        slots_.push_back({key, list, {&info}});
    }
    const TypeInfo* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return byName_; }
    const TypeInfo* findComponent(const std::string& name) const {
        auto it = componentsByName_.find(name);
        return it == componentsByName_.end() ? nullptr : it->second;
    }
    const std::vector<ComponentSlot>& slots() const { return slots_; }
    const ComponentSlot* slot(const std::string& key) const {
        for (const ComponentSlot& s : slots_)
            if (s.key == key) return &s;
        return nullptr;
    }

  private:
    std::map<std::string, const TypeInfo*> byName_;
    std::map<std::string, const TypeInfo*> componentsByName_;
    std::vector<ComponentSlot> slots_;
};

// The process-wide table of component and behaviour types (types are facts of the program,
// not of a run).
TypeRegistry& Types();

}  // namespace sf
