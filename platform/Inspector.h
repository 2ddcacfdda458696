// Inspector: a component lists its public fields to one of these, by name and value. The
// scene dump, scenario assertions and tools all read scenes this way.
//
//   void Inspect(Inspector& v) override { v.Field("spawnTime", spawnTime); v.Field("shelf", shelf);
//   }
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace sf {

// Declared only, which keeps this header light; the helpers that read a component's or transform's
// object are defined in the .cpp, where the types are complete.
class GameObject;
class Component;
class Transform;

class Inspector {
public:
    virtual ~Inspector() = default;

    // Picks the virtual call at compile time from the field's type. The order of the tests
    // matters, as several types would match more than one; an unsupported type stops the build.
    template <typename T>
    void Field(std::string_view name, const T& value) {
        // Tested before the integral case, because bool is an integral type too and would be
        // listed as a number.
        if constexpr (std::is_same_v<T, bool>) {
            Bool(name, value);
        } else if constexpr (std::is_enum_v<T>) {
            Int(name, static_cast<long long>(value));
        } else if constexpr (std::is_integral_v<T>) {
            Int(name, static_cast<long long>(value));
        } else if constexpr (std::is_floating_point_v<T>) {
            Float(name, static_cast<double>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            // Tested before the pointer case: a const char* converts to text here, and would
            // otherwise be looked up as a scene reference.
            Text(name, std::string_view(value));
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Vec3(name, value);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            // A Vector2 of (3, 4) is listed as (3, 4, 0), so implementers need no call of their
            // own for it.
            Vec3(name, Vector3(value, 0.0f));
        } else if constexpr (std::is_same_v<T, Color>) {
            Col(name, value);
        } else if constexpr (std::is_pointer_v<T>) {
            Ref(name, ObjectOf(value));
        } else if constexpr (IsVector<T>::value) {
            using E = typename T::value_type;
            if constexpr (std::is_pointer_v<E>) {
                // The list is a scratch member reused by the next list of references, so an
                // implementer of Refs must copy what it wants to keep.
                refs_.clear();
                for (const auto* e : value) refs_.push_back(ObjectOf(e));
                Refs(name, refs_);
            } else if constexpr (std::is_arithmetic_v<E>) {
                // Each element becomes a double, so integers beyond 2^53 may be rounded. The
                // buffer is reused in the same way as refs_.
                numbers_.assign(value.begin(), value.end());
                Numbers(name, numbers_);
            } else {
                // The condition depends on E, so it fails only when a field of such a type is
                // really instantiated.
                static_assert(sizeof(E) == 0, "Inspector: unsupported list type");
            }
        } else {
            static_assert(sizeof(T) == 0, "Inspector: unsupported field type");
        }
    }

protected:
    virtual void Int(std::string_view name, long long value) = 0;
    virtual void Float(std::string_view name, double value) = 0;
    virtual void Bool(std::string_view name, bool value) = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Vec3(std::string_view name, const Vector3& value) = 0;
    virtual void Col(std::string_view name, const Color& value) = 0;
    virtual void Ref(std::string_view name, const GameObject* target) = 0;  // null when none
    virtual void Refs(std::string_view name, const std::vector<const GameObject*>& targets) = 0;
    virtual void Numbers(std::string_view name, const std::vector<double>& values) = 0;

private:
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename E, typename A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    static const GameObject* ObjectOf(const GameObject* g) { return g; }
    static const GameObject* ObjectOf(const Component* c);
    // Catches pointers to derived components, which match this template better than the Component
    // overload. T must be a complete type here, or its base class cannot be checked.
    template <typename T>
    static const GameObject* ObjectOf(const T* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return ObjectOf(static_cast<const Component*>(p));
        else if constexpr (std::is_same_v<T, Transform>)
            return TransformObject(p);
        else
            static_assert(sizeof(T) == 0, "Inspector: unsupported reference type");
    }
    static const GameObject* TransformObject(const Transform* t);

    std::vector<const GameObject*> refs_;
    std::vector<double> numbers_;
};

}  // namespace sf
