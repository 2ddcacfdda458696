// Start-up scene (build index 0): the long-lived managers that survive every scene change.
// The scene loader then moves on to the shop area played last.
#include "core/AreaLoader.h"
#include "core/GameInitialParameters.h"
#include "core/Keys.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "scenes/ServicesUi.h"
#include "scenes/ShopArea.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace sf {

void BuildStartupScene(Scene& scene) {
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    scene.CreateObject("HapticManager")->AddComponent<HapticManager>();
    BuildServiceManagers(scene);
    scene.CreateObject("GameInitialParameters")->AddComponent<GameInitialParameters>();
    // Last, so every other manager is awake when it starts the first load.
    scene.CreateObject("AreaLoader")->AddComponent<AreaLoader>()->isInitScene = true;
}

void RegisterGameScenes(World& world) {
    // Every number the stores hold or read is checked against the key table's ranges.
    world.GetServices().Saves().UseRanges(&SavedRange);
    world.GetServices().Prefs().UseRanges(&PreferenceRange);
    world.RegisterScene(0, "Startup", BuildStartupScene);
    world.RegisterScene(1, "Area1", [](Scene& s) { BuildShopArea(s, Area1Design()); });
    world.RegisterScene(2, "Area2", [](Scene& s) { BuildShopArea(s, Area2Design()); });
    world.RegisterScene(3, "Area3", [](Scene& s) { BuildShopArea(s, Area3Design()); });
}

bool StartGame(World& world, int firstScene) {
    if (!world.HasScene(firstScene)) {
        LogLine("scene", "no scene with build index " + std::to_string(firstScene));
        return false;
    }
    if (!world.LoadSceneNow(0)) return false;
    if (firstScene == 0) return true;
    // The loader has asked for the saved area, to load at the end of the first frame: this
    // scene replaces it, and an area counts as the one the player is in.
    AreaLoader* loader = AreaLoader::instance;
    if (loader && firstScene >= 1 && firstScene <= 3)
        loader->currentArea = loader->previousArea = firstScene;
    world.LoadScene(firstScene);
    return true;
}

}  // namespace sf
