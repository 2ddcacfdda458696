// Start-up scene (build index 0): the long-lived managers that survive every scene change,
// and the loading screen that covers every load. The scene loader then moves on to the shop
// area played last.
#include "core/AreaLoader.h"
#include "core/GameInitialParameters.h"
#include "core/Keys.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/ServicesUi.h"
#include "scenes/ShopArea.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace sf {

namespace {

// Above every canvas a scene builds (the shops' panels go up to the tens), so it covers the
// scene that starts beneath it and takes every touch while it shows.
constexpr int kLoadingScreenOrder = 1000;

// The loading screen: the game's name over a shop-window blue, the bar below the middle and
// the caption under it, sized for a 720 × 1280 portrait screen so that a 360-wide phone
// still reads the name (about 40 px tall there) and the caption.
void BuildLoadingScreen(Scene& s, AreaLoader& loader) {
    Canvas* canvas = ScreenCanvas(s, "LoadingScreen", kLoadingScreenOrder);
    GameObject* root = canvas->gameObject;
    Image* panel =
        UIImage(s, root, "LoadingPanel", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.16f, 0.36f, 0.62f, 1});
    RectTransform* full = panel->gameObject->GetComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};  // the whole screen, whatever its shape
    Text* title = UIText(s, panel->gameObject, "Title", {0.5f, 0.5f}, {0, 170}, {680, 140},
                         "Shopfloor", 104, {1, 1, 1, 1});
    title->bold = true;
    UIText(s, panel->gameObject, "Tagline", {0.5f, 0.5f}, {0, 70}, {680, 60},
           "run your own supermarket", 34, {0.85f, 0.92f, 1, 1});
    // A basket of three crates over the name gives the screen something to look at.
    const Color crates[] = {
        {0.95f, 0.45f, 0.35f, 1}, {0.98f, 0.8f, 0.3f, 1}, {0.45f, 0.82f, 0.5f, 1}};
    for (int i = 0; i < 3; ++i)
        UIImage(s, panel->gameObject, "Crate" + std::to_string(i), {0.5f, 0.5f},
                {static_cast<float>(i - 1) * 96.0f, 330}, {80, 80}, crates[i]);
    Image* bg = UIImage(s, root, "LoadingFillBG", {0.5f, 0.5f}, {0, -160}, {520, 44},
                        {0.07f, 0.16f, 0.3f, 1});
    Image* bar = UIImage(s, bg->gameObject, "LoadingFillBar", {0.5f, 0.5f}, {0, 0}, {508, 32},
                         {0.98f, 0.8f, 0.3f, 1});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    Text* caption = UIText(s, root, "LoadingText", {0.5f, 0.5f}, {0, -230}, {680, 60},
                           "Opening the shop…", 36, {1, 1, 1, 1});
    loader.LoadingPanel = panel->gameObject;
    loader.LoadingText = caption->gameObject;
    loader.LoadingFillBG = bg;
    loader.LoadingFillBar = bar;
    loader.loadingScreen = root;
}

}  // namespace

void BuildStartupScene(Scene& scene) {
    scene.CreateObject("AudioManager")->AddComponent<AudioManager>();
    scene.CreateObject("HapticManager")->AddComponent<HapticManager>();
    BuildServiceManagers(scene);
    scene.CreateObject("GameInitialParameters")->AddComponent<GameInitialParameters>();
    // Last, so every other manager is awake when it starts the first load.
    auto* loader = scene.CreateObject("AreaLoader")->AddComponent<AreaLoader>();
    loader->isInitScene = true;
    BuildLoadingScreen(scene, *loader);
}

void RegisterGameScenes(World& world) {
    // Every number the stores hold or read is checked against the key table's ranges.
    world.GetServices().Saves().UseRanges(&SavedRange);
    world.GetServices().Prefs().UseRanges(&PreferenceRange);
    world.RegisterScene(0, "Startup", BuildStartupScene);
    world.RegisterScene(1, "Area1", [](Scene& s) { BuildShopArea(s, Area1Design()); });
    world.RegisterScene(2, "Area2", [](Scene& s) { BuildShopArea(s, Area2Design()); });
    world.RegisterScene(3, "Area3", [](Scene& s) { BuildShopArea(s, Area3Design()); });
    world.RegisterScene(4, "Map", BuildMap);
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
