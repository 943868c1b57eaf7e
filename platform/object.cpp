// Base object with run-time class names, so that a serialised object can be created by name.
#include "platform/object.h"

#include <map>

namespace kpx {

namespace {
std::map<std::string, ObjectFactory, std::less<>>& Registry() {
    static std::map<std::string, ObjectFactory, std::less<>> registry;
    return registry;
}
} // namespace

void CObject::Serialize(Archive&) {}

bool RegisterRuntimeClass(std::string_view name, ObjectFactory factory) {
    Registry()[std::string(name)] = std::move(factory);
    return true;
}

std::unique_ptr<CObject> CreateObject(std::string_view name) {
    auto& registry = Registry();
    const auto it = registry.find(name);
    if (it == registry.end())
        return nullptr;
    return it->second();
}

} // namespace kpx
