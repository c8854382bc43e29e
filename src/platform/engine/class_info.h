// Named settings and operations of a component class, from one declaration per class:
//
//   static void describe(engine::ClassBuilder<ShowMSG>& c) {
//       c.setting("message", &ShowMSG::message);
//       c.operation("showAnswer", &ShowMSG::showAnswer);
//   }
//
// Scene files, button bindings, delayed calls and routines all go through this table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/refs.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/value.h"

namespace engine {

class Component;
class Texture;
class AudioClip;

enum class SettingKind {
    Flag,
    Int,
    Number,
    Text,
    Color,
    Vec3,
    ColorList,
    Vec3List,
    NumberList,
    TextList,
    Object,
    Component,
    Texture,
    AudioClip,
    Choice,
    Bindings  // what a button runs; authored beside "settings", under the setting's name
};

struct ClassInfo;
struct OperationInfo;

// One thing a button runs when pressed: a component's operation with its argument, on an object;
// or, with no operation, the object's setActive(argument).
struct Binding {
    ObjectRef object;
    const ClassInfo* cls = nullptr;     // nullptr: setActive on the object
    const OperationInfo* op = nullptr;  // nullptr: setActive on the object
    Value argument;
};

// The component that a component-reference setting points at: found on this object by kind.
struct ComponentTarget {
    const SceneObject* object = nullptr;
    const Resolver* resolver = nullptr;
};

// A setting's value as the scene loader hands it over; monostate leaves an empty reference.
using SettingInput =
    std::variant<std::monostate, bool, int, float, std::string, Color, Vec3, std::vector<Color>, std::vector<Vec3>,
                 std::vector<float>, std::vector<std::string>, ObjectRef, ComponentTarget, std::shared_ptr<Texture>,
                 std::shared_ptr<AudioClip>, std::vector<Binding>>;

struct SettingInfo {
    std::string name;
    SettingKind kind;
    std::vector<std::string> choices;  // for Choice: the names, in the order of their values
    // Stores the value; false when a component reference finds no component of the wanted kind.
    std::function<bool(Component&, const SettingInput&)> set;
    // For Component: whether a component is of the kind this setting refers to.
    std::function<bool(const Component&)> accepts;
    // Why a value read from a scene file is refused ("longer than ..."), or empty; may be unset.
    std::function<std::string(const SettingInput&)> refuse;
};

struct OperationInfo {
    std::string name;
    ArgKind arg;
    std::function<void(Component&, const Value&)> call;  // the argument's kind is checked before
};

struct RoutineInfo {
    std::string name;
    ArgKind arg;
    std::function<Routine(Component&, const Value&)> make;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<SettingInfo> settings;
    std::vector<OperationInfo> operations;
    std::vector<RoutineInfo> routines;

    const SettingInfo* findSetting(std::string_view n) const { return find(settings, n); }
    const OperationInfo* findOperation(std::string_view n) const { return find(operations, n); }
    const RoutineInfo* findRoutine(std::string_view n) const { return find(routines, n); }

private:
    template <class T>
    static const T* find(const std::vector<T>& list, std::string_view n) {
        for (const T& item : list)
            if (item.name == n) return &item;
        return nullptr;
    }
};

namespace detail {

template <class M>
struct SettingTraits;
template <>
struct SettingTraits<bool> {
    static constexpr SettingKind kind = SettingKind::Flag;
};
template <>
struct SettingTraits<int> {
    static constexpr SettingKind kind = SettingKind::Int;
};
template <>
struct SettingTraits<float> {
    static constexpr SettingKind kind = SettingKind::Number;
};
template <>
struct SettingTraits<std::string> {
    static constexpr SettingKind kind = SettingKind::Text;
};
template <>
struct SettingTraits<Color> {
    static constexpr SettingKind kind = SettingKind::Color;
};
template <>
struct SettingTraits<Vec3> {
    static constexpr SettingKind kind = SettingKind::Vec3;
};
template <>
struct SettingTraits<std::vector<Color>> {
    static constexpr SettingKind kind = SettingKind::ColorList;
};
template <>
struct SettingTraits<std::vector<Vec3>> {
    static constexpr SettingKind kind = SettingKind::Vec3List;
};
template <>
struct SettingTraits<std::vector<float>> {
    static constexpr SettingKind kind = SettingKind::NumberList;
};
template <>
struct SettingTraits<std::vector<std::string>> {
    static constexpr SettingKind kind = SettingKind::TextList;
};
template <>
struct SettingTraits<ObjectRef> {
    static constexpr SettingKind kind = SettingKind::Object;
};
template <class T>
struct SettingTraits<Ref<T>> {
    static constexpr SettingKind kind = SettingKind::Component;
};
template <>
struct SettingTraits<std::shared_ptr<Texture>> {
    static constexpr SettingKind kind = SettingKind::Texture;
};
template <>
struct SettingTraits<std::shared_ptr<AudioClip>> {
    static constexpr SettingKind kind = SettingKind::AudioClip;
};
template <>
struct SettingTraits<std::vector<Binding>> {
    static constexpr SettingKind kind = SettingKind::Bindings;
};

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    using Stored = bool;
    static constexpr ArgKind kind = ArgKind::Flag;
};
template <>
struct ArgTraits<float> {
    using Stored = float;
    static constexpr ArgKind kind = ArgKind::Number;
};
template <>
struct ArgTraits<std::string> {
    using Stored = std::string;
    static constexpr ArgKind kind = ArgKind::Text;
};
template <>
struct ArgTraits<Color> {
    using Stored = Color;
    static constexpr ArgKind kind = ArgKind::Color;
};
template <>
struct ArgTraits<Vec3> {
    using Stored = Vec3;
    static constexpr ArgKind kind = ArgKind::Vec3;
};

template <class M>
bool assign(M& field, const SettingInput& in) {
    if constexpr (SettingTraits<M>::kind == SettingKind::Component) {
        using Target = std::remove_reference_t<decltype(*std::declval<M>())>;
        if (std::holds_alternative<std::monostate>(in)) return true;
        const auto& target = std::get<ComponentTarget>(in);
        Target* found = target.object->template getComponent<Target>();
        if (!found) return false;
        field = M(target.resolver, found->handle());
        return true;
    } else {
        if (std::holds_alternative<std::monostate>(in)) return true;
        field = std::get<M>(in);
        return true;
    }
}

}  // namespace detail

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class Owner, class M>
    ClassBuilder& setting(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        SettingInfo s{
            std::move(name),
            detail::SettingTraits<M>::kind,
            {},
            [member](Component& c, const SettingInput& in) { return detail::assign(static_cast<C&>(c).*member, in); },
            {},
            {}};
        if constexpr (detail::SettingTraits<M>::kind == SettingKind::Component) {
            using Target = std::remove_reference_t<decltype(*std::declval<M>())>;
            s.accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
        }
        info_.settings.push_back(std::move(s));
        return *this;
    }

    // A setting with limits: refuse says why a value is refused, or returns an empty text.
    template <class Owner, class M>
    ClassBuilder& setting(std::string name, M Owner::*member, std::string (*refuse)(const M&)) {
        setting(std::move(name), member);
        info_.settings.back().refuse = [refuse](const SettingInput& in) {
            const M* value = std::get_if<M>(&in);
            return value ? refuse(*value) : std::string();
        };
        return *this;
    }

    // An enumeration setting, authored as one of the given names.
    template <class Owner, class E>
    ClassBuilder& choice(std::string name, E Owner::*member, const std::vector<std::pair<std::string, E>>& names) {
        static_assert(std::is_enum_v<E> && std::is_base_of_v<Owner, C>);
        SettingInfo s{std::move(name), SettingKind::Choice, {}, {}, {}, {}};
        std::vector<E> values;
        for (const auto& [text, value] : names) {
            s.choices.push_back(text);
            values.push_back(value);
        }
        s.set = [member, values](Component& c, const SettingInput& in) {
            if (const int* index = std::get_if<int>(&in)) static_cast<C&>(c).*member = values.at(*index);
            return true;
        };
        info_.settings.push_back(std::move(s));
        return *this;
    }

    // An operation without argument; a result, if any, is dropped.
    template <class Owner, class R>
    ClassBuilder& operation(std::string name, R (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.operations.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    // An operation with one argument: a flag, a number, a text, a colour or a 3-vector.
    template <class Owner, class R, class A>
    ClassBuilder& operation(std::string name, R (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, C>);
        using Stored = typename detail::ArgTraits<std::remove_cvref_t<A>>::Stored;
        info_.operations.push_back(
            {std::move(name), detail::ArgTraits<std::remove_cvref_t<A>>::kind,
             [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(std::get<Stored>(v)); }});
        return *this;
    }

    template <class Owner>
    ClassBuilder& routine(std::string name, Routine (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>);
        info_.routines.push_back(
            {std::move(name), ArgKind::None, [fn](Component& c, const Value&) { return (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    template <class Owner, class A>
    ClassBuilder& routine(std::string name, Routine (Owner::*fn)(A)) {
        static_assert(std::is_base_of_v<Owner, C>);
        using Stored = typename detail::ArgTraits<std::remove_cvref_t<A>>::Stored;
        info_.routines.push_back(
            {std::move(name), detail::ArgTraits<std::remove_cvref_t<A>>::kind,
             [fn](Component& c, const Value& v) { return (static_cast<C&>(c).*fn)(std::get<Stored>(v)); }});
        return *this;
    }

private:
    ClassInfo& info_;
};

// The table of class C under the given name; C declares `static void describe(ClassBuilder<C>&)`.
template <class C>
ClassInfo describeClass(std::string name) {
    ClassInfo info;
    info.name = std::move(name);
    info.make = [] { return std::make_unique<C>(); };
    ClassBuilder<C> builder(info);
    C::describe(builder);
    return info;
}

// Where component classes are registered by name.
class ClassRegistry {
public:
    virtual ~ClassRegistry() = default;
    virtual void add(ClassInfo info) = 0;

    template <class C>
    void add(std::string name) {
        add(describeClass<C>(std::move(name)));
    }
};

}  // namespace engine
