#pragma once
// The camera, storage and microphone permissions as one call each, through the platform (a desktop answers at
// once). A check is true when a permission is denied; a request is true only when every one is granted. An
// answer of "should ask" is neither. Without a platform nothing is granted and nothing counts as denied.
#include <initializer_list>
#include <string_view>

namespace tw {
class World;
}

namespace tw::publishing {

class OrvantoAndroidRuntimePermissions {
public:
    static constexpr const char* kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* kReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* kCamera = "android.permission.CAMERA";
    static constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

    static bool CheckDeniedCameraPermissions(World& world) { return anyDenied(world, {kWriteStorage, kCamera}); }
    static bool RequestCameraPermissions(World& world) { return allGranted(world, {kWriteStorage, kCamera}); }
    static bool CheckDeniedStoragePermissions(World& world) {
        return anyDenied(world, {kWriteStorage, kReadStorage});
    }
    static bool RequestStoragePermissions(World& world) { return allGranted(world, {kWriteStorage, kReadStorage}); }
    static bool CheckDeniedMicrophonePermissions(World& world) { return anyDenied(world, {kMicrophone}); }
    static bool RequestMicrophonePermissions(World& world) { return allGranted(world, {kMicrophone}); }

private:
    static bool anyDenied(World& world, std::initializer_list<const char*> names);
    static bool allGranted(World& world, std::initializer_list<const char*> names);
};

}  // namespace tw::publishing
