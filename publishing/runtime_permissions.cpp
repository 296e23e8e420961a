#include "publishing/runtime_permissions.h"

#include "platform/platform.h"

namespace tw::publishing {

bool OrvantoAndroidRuntimePermissions::anyDenied(World& world, std::initializer_list<const char*> names) {
    Platform* p = Platform::of(world);
    if (!p) return false;
    for (const char* n : names)
        if (p->checkPermission(n) == PermissionState::Denied) return true;
    return false;
}

bool OrvantoAndroidRuntimePermissions::allGranted(World& world, std::initializer_list<const char*> names) {
    Platform* p = Platform::of(world);
    if (!p) return false;
    // Every one is asked, as the device shows one question for the group.
    bool all = true;
    for (const char* n : names) all = p->requestPermission(n) == PermissionState::Granted && all;
    return all;
}

}  // namespace tw::publishing
