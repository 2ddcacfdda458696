// The tutorial on screen, laid out for a 720 × 1280 portrait screen: a vignette over the
// whole view, the instruction panel in the upper third and the OK button in the lower
// (the camera centres the object it shows, so neither covers it). The text is 56 units
// bold: about 4 mm tall on a 6-inch phone, read at arm's length.
#include "scenes/TutorialUi.h"

#include "core/DataManager.h"
#include "core/Products.h"
#include "customers/CashCounterManager.h"
#include "platform/Look.h"
#include "platform/ParticleBurst.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraFollower.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "scenes/SceneKit.h"
#include "store/ShelfUnlockManager.h"

namespace sf {

namespace {

const Color kInk{0.12f, 0.13f, 0.18f, 1};
const Color kPanel{1.0f, 0.97f, 0.9f, 1};
const Color kOkGreen{0.25f, 0.72f, 0.33f, 1};
const Color kHighlight{1.0f, 0.82f, 0.2f, 1};

void BuildScreen(Scene& s, TutorialManager& t) {
    // Above the HUD and every panel, so while a step is up nothing below takes a finger.
    Canvas* canvas = ScreenCanvas(s, "TutorialCanvas", 50);
    t.TutorialPanel = canvas->gameObject;

    RectTransform* vignette =
        UIRect(s, canvas->gameObject, "Vignette", {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    vignette->anchorMax = {1, 1};
    auto* shade = vignette->gameObject->AddComponent<Image>();
    shade->sprite = "vignette";  // clear in the middle, where the camera shows the object
    shade->color = {0, 0, 0, 0.85f};
    t.vignette = vignette->gameObject;

    // A dark rim round the panel so it stands out from a light floor as well.
    GameObject* panel =
        UIImage(s, canvas->gameObject, "TextPanel", {0.5f, 1.0f}, {0, -300}, {668, 248}, kInk)
            ->gameObject;
    panel->GetComponent<Image>()->raycastTarget = false;
    UIImage(s, panel, "Face", {0.5f, 0.5f}, {0, 0}, {656, 236}, kPanel)->raycastTarget = false;
    Text* text =
        UIText(s, panel, "InstructionText", {0.5f, 0.5f}, {0, 0}, {600, 210}, "", 56, kInk);
    text->bold = true;
    t.textPanel = panel;
    t.InstructionText = text;

    // Low on the screen, under the object the camera shows and where a thumb rests.
    Image* ok = UIImage(s, canvas->gameObject, "OkButton", {0.5f, 0.0f}, {0, 250}, {280, 130},
                        kOkGreen, "knob");
    ok->preserveAspect = false;
    auto* button = ok->gameObject->AddComponent<Button>();
    button->onClick.Subscribe(&t, [&t] { t.CompleteTutorial(); });
    Text* label = UIText(s, ok->gameObject, "Label", {0.5f, 0.5f}, {0, 4}, {240, 100}, "OK", 64,
                         {1, 1, 1, 1});
    label->bold = true;
    t.ok = ok->gameObject;

    t.ok->SetActive(false);
    t.textPanel->SetActive(false);
    t.vignette->SetActive(false);
    t.TutorialPanel->SetActive(false);
}

// The world objects live under the tutorial's own object, which stands at the origin without
// rotation or scale, so their local positions are world positions (the aura relies on it).
void BuildPointers(Scene& s, TutorialManager& t, DataManager& data) {
    GameObject& root = *t.gameObject;
    const Vector3 counter = data.cashCounterManager->transform().Position();
    // Over the counter, pointing down; it bobs a metre between 4.5 and 3.5 m.
    t.arrow = AddLookPart(root, "Arrow", MeshShape::Cone, {0.9f, 1.2f, 0.9f}, kHighlight,
                          counter + Vector3(0, 4.5f, 0));
    t.arrow->transform.SetLocalRotation(EulerDegrees(180, 0, 0));
    t.arrow->GetComponent<Look>()->castShadow = false;
    t.arrow->SetActive(false);
    // A flat disc on the floor where a cashier would stand.
    t.aura = AddLookPart(root, "Aura", MeshShape::Cylinder, {2.2f, 0.04f, 2.2f}, kHighlight,
                         counter + Vector3(0, 0.02f, 2.25f));
    t.aura->GetComponent<Look>()->castShadow = false;
    t.aura->SetActive(false);

    t.confetti =
        AddConfetti(s, &root, data.staffDesk->transform.Position(), 140, 0.28f, 9, {0, 1.2f, 0});
}

}  // namespace

void BuildTutorialUi(Scene& s, TutorialManager& t, DataManager& data, CameraFollower& cam) {
    BuildScreen(s, t);
    BuildPointers(s, t, data);
    t.player = data.player->gameObject;
    t.playerController = data.player->GetComponent<PlayerController>();
    t.cam = &cam;
    t.appleStorage = data.InventoryObject(ProductType::Type01);
    t.shelf = data.ShelfObject(ProductType::Type01);
    t.unlock = data.unlockers.empty() ? nullptr : data.unlockers.front()->gameObject;
    t.staff = data.staffDesk;
    t.cashCounter = data.cashCounterManager->gameObject;
}

}  // namespace sf
