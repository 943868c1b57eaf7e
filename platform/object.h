// Base object with run-time class names, so that a serialised object can be created by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kpx {

class Archive;

class CObject {
public:
    virtual ~CObject() = default;
    virtual void Serialize(Archive& ar);
    virtual std::string_view GetRuntimeClassName() const = 0;
};

using ObjectFactory = std::function<std::unique_ptr<CObject>()>;

// Registers a creatable class under its name; returns true so that it can run from a static
// initialiser. A later registration of the same name replaces the earlier one.
bool RegisterRuntimeClass(std::string_view name, ObjectFactory factory);

// A new object of the named class, or null when no class of that name is registered.
std::unique_ptr<CObject> CreateObject(std::string_view name);

} // namespace kpx
