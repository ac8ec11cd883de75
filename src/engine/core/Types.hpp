// Behaviour type table: each behaviour class declares its authorable fields and its
// callable-by-name methods once, next to the class. Loading, validation and the scene dump
// all read this one table.
//
//   void PlayerDirection::Describe(TypeBuilder<PlayerDirection>& t) {
//       t.field("speed", &PlayerDirection::speed, "steering speed, units per second");
//       t.method("TimeRetriveGoDown", &PlayerDirection::TimeRetriveGoDown);
//   }
//   registry.add<PlayerDirection>("PlayerDirection");
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace sf {

// A data value being read into a field. Implemented by the asset loader; codecs below only
// see this interface, so behaviour code never depends on the JSON library.
class FieldSource {
  public:
    virtual ~FieldSource() = default;
    virtual bool isNull() const = 0;
    virtual bool isArray() const = 0;
    virtual bool asBool() = 0;
    virtual double asNumber() = 0;
    virtual int64_t asInteger() = 0;
    virtual std::string asString() = 0;
    virtual size_t size() const = 0;
    virtual FieldSource& at(size_t i) = 0;
    // Defers a reference: `resolve` receives the object the path names, after every object
    // of the file exists; it returns false when that object lacks the wanted component.
    virtual void reference(const std::string& path, const char* wanted,
                           std::function<bool(GameObject*, int index)> resolve) = 0;
    // Names a template asset; checked to exist.
    virtual std::string templateName() = 0;
    // Names a sound clip; checked to exist.
    virtual uint32_t clipId() = 0;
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
    static void read(float& v, FieldSource& s) { v = static_cast<float>(s.asNumber()); }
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
        v = {static_cast<float>(s.at(0).asNumber()), static_cast<float>(s.at(1).asNumber())};
    }
    static const char* name() { return "vec2"; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, FieldSource& s) {
        if (!s.isArray() || (s.size() != 2 && s.size() != 3)) s.fail("expected [x, y, z]");
        v = {static_cast<float>(s.at(0).asNumber()), static_cast<float>(s.at(1).asNumber()),
             s.size() == 3 ? static_cast<float>(s.at(2).asNumber()) : 0.0f};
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
        v = {static_cast<float>(s.at(0).asNumber()), static_cast<float>(s.at(1).asNumber()),
             static_cast<float>(s.at(2).asNumber()),
             s.size() == 4 ? static_cast<float>(s.at(3).asNumber()) : 1.0f};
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

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& v, FieldSource& s) {
        v = nullptr;
        if (s.isNull()) return;
        Ref<T>* target = &v;
        s.reference(s.asString(), name(), [target](GameObject* o, int index) {
            T* c = PickComponent<T>(o, index);
            if (!c) return false;
            *target = c;
            return true;
        });
    }
    static const char* name() { return "reference"; }
};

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
    std::function<void(Behaviour&, FieldSource&)> read;
};

struct MethodInfo {
    std::string name;
    std::function<void(Behaviour&)> call;
};

struct TypeInfo {
    std::string name;
    // Hooks of lower order run first in every tick (input readers run before their users).
    int order = 0;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const MethodInfo* method(const std::string& n) const {
        for (auto& m : methods)
            if (m.name == n) return &m;
        return nullptr;
    }
};

template <class B>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    template <class C, class M>
    TypeBuilder& field(const char* name, M C::*member, const char* doc = "") {
        static_assert(std::is_base_of_v<C, B>, "field of another class");
        info_.fields.push_back(
            {name, doc, FieldCodec<M>::name(), [member](Behaviour& b, FieldSource& s) {
                 FieldCodec<M>::read(static_cast<B&>(b).*member, s);
             }});
        return *this;
    }
    // A field read by a function of its own (arrays of slots, tables of named references).
    TypeBuilder& custom(const std::string& name, std::function<void(B&, FieldSource&)> read,
                        const char* typeName, const char* doc = "") {
        info_.fields.push_back({name, doc, typeName, [read](Behaviour& b, FieldSource& s) {
                                    read(static_cast<B&>(b), s);
                                }});
        return *this;
    }
    TypeBuilder& order(int o) {
        info_.order = o;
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

class TypeRegistry {
  public:
    template <class B>
    void add(const char* name) {
        static_assert(std::is_base_of_v<Behaviour, B>);
        TypeInfo& info = TypeOf<B>();
        if (!info.name.empty()) return;  // registered already
        info.name = name;
        info.create = [] { return std::unique_ptr<Behaviour>(new B()); };
        TypeBuilder<B> builder(info);
        B::Describe(builder);
        byName_[name] = &info;
    }
    const TypeInfo* find(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const TypeInfo*>& all() const { return byName_; }

  private:
    std::map<std::string, const TypeInfo*> byName_;
};

// The process-wide table of behaviour types (types are facts of the program, not of a run).
TypeRegistry& Types();

}  // namespace sf
