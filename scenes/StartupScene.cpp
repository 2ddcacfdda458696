// Start-up scene (build index 0): the long-lived managers that survive every scene change.
// The managers themselves arrive with their own subsystems; for now it holds their root.
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace sf {

void BuildStartupScene(Scene& scene) {
    GameObject* managers = scene.CreateObject("Managers");
    scene.world.DontDestroyOnLoad(managers);
}

void RegisterGameScenes(World& world) { world.RegisterScene(0, "Startup", BuildStartupScene); }

}  // namespace sf
