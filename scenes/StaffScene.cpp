// The staff and upgrade parts of a shop area. The panels lie on their own screen canvas above
// the HUD: closed they have no size (scale 0), so the joystick under them takes the finger;
// open, their backdrop takes every touch around them.
//
// Screen layout (720 × 1280 reference, portrait): the "LVL" button in the top-left corner
// beside the money panel; the panels centred, 660 wide, so that a 360-wide phone shows them
// whole at half size.
#include "scenes/StaffScene.h"

#include <string>

#include "core/DataManager.h"
#include "core/Products.h"
#include "customers/CashCounterManager.h"
#include "customers/CashierUnlockPanelControl.h"
#include "money/CashManager.h"
#include "money/ExplodeCash.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "scenes/Figure.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"
#include "scenes/ShopArea.h"
#include "scenes/StaffData.h"
#include "staff/AssistantPanelControl.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/AssistantUpgradePanelControl.h"
#include "staff/DeliveryBoyManager.h"
#include "staff/HireManager.h"
#include "staff/StaffPanelControl.h"
#include "store/ShelfManager.h"
#include "upgrades/PlayerUpdateButtonManager.h"
#include "upgrades/PlayerUpgradeManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

namespace {

// Colours of the interface.
const Color kPanel{0.14f, 0.17f, 0.24f, 0.97f};
// Row background, a shade lighter than the panel so the rows stand out on it.
const Color kRow{0.22f, 0.26f, 0.35f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kDim{0, 0, 0, 0.55f};
const Color kGreen{0.3f, 0.78f, 0.4f, 1};
const Color kGrey{0.45f, 0.47f, 0.52f, 1};
const Color kGold{0.98f, 0.78f, 0.2f, 1};
const Color kBlue{0.35f, 0.6f, 0.95f, 1};
const Color kRed{0.92f, 0.3f, 0.28f, 1};
// Each pair is one button's two looks. The price buttons are green or grey by cash and the ad
// buttons blue or grey by whether an ad is ready; within a pair only the colour differs.
const Picture kHasCash{"", kGreen}, kNoCash{"", kGrey};
const Picture kHasAd{"", kBlue}, kNoAd{"", kGrey};

// Serves as both anchor and pivot, so a position given with it is an offset from the parent's
// centre, with y pointing up.
constexpr Vector2 kCentre{0.5f, 0.5f};
// The hire list: the cashier's row and eight assistants' rows fit the 800-high list, so no
// row is ever cut off by its edge.
constexpr float kRowHeight = 82, kRowPitch = 88;
// Centre of a row, measured down from the content's top edge: 6 of margin, half a row, then one
// pitch per slot. Slot 0 lies at -47 and slot 8 at -751, so the last row ends at -792, inside the
// 800-high list. The pitch leaves a gap of 6 between rows.
float RowY(int slot) {
    return -6 - kRowHeight / 2 - kRowPitch * static_cast<float>(slot);
}
// Anchor at the middle of the parent's top edge, for the list content that hangs down from the
// top.
constexpr Vector2 kTop{0.5f, 1.0f};

// A tappable image; `onPress` is called with nothing captured but what fits a callback.
template <typename F>
Button* MakeButton(Image* image, Component* owner, F onPress) {
    // The handlers passed in hold plain pointers to components, so the component a handler
    // captures must still exist whenever the button is pressed.
    auto* button = image->gameObject->AddComponent<Button>();
    button->onClick.Subscribe(owner, onPress);
    return button;
}

// Text placed by its offset from the parent's centre. Most labels on buttons pass {0, 0} and the
// button's own size, so that the text's box equals the button.
Text* Label(Scene& s, GameObject* parent, std::string name, Vector2 at, Vector2 size,
            std::string text, float fontSize, Color color = kWhite) {
    return UIText(s, parent, std::move(name), kCentre, at, size, std::move(text), fontSize, color);
}

// Builds the look only and connects no press: what a purchase does differs from row to row, so
// each caller passes ButtonImage to MakeButton. The "$0" is a filler until the control is given a
// price.
UpdateButtonControl* PriceButton(Scene& s, GameObject* parent, Vector2 at, Vector2 size) {
    Image* image = UIImage(s, parent, "PriceButton", kCentre, at, size, kGreen);
    auto* price = image->gameObject->AddComponent<UpdateButtonControl>();
    price->ButtonImage = image;
    price->HasCashSprite = kHasCash;
    price->NoCashSprite = kNoCash;
    price->PriceText = Label(s, image->gameObject, "PriceText", {0, 0}, size, "$0", 30);
    return price;
}

// Unlike PriceButton this one connects its own press, since the control itself starts the video.
// Callers only place it and store the pointer, and must not add a second handler. It starts in
// grey, the look for no ad.
RewardedButtonControl* RewardButton(Scene& s, GameObject* parent, Vector2 at, Vector2 size) {
    Image* image = UIImage(s, parent, "RewardButton", kCentre, at, size, kGrey);
    auto* reward = image->gameObject->AddComponent<RewardedButtonControl>();
    reward->ButtonImage = image;
    reward->HasAdsSprite = kHasAd;
    reward->NoAdsSprite = kNoAd;
    reward->RewardText = Label(s, image->gameObject, "RewardText", {0, 12}, size, "+$100", 24);
    Label(s, image->gameObject, "AdMark", {0, -16}, size, "AD", 18, kGold);
    MakeButton(image, reward, [reward] { reward->ShowRewardedVideo(); });
    return reward;
}

// A horizontal level bar over its groove.
Image* Bar(Scene& s, GameObject* parent, Vector2 at, Vector2 size) {
    // The groove is the parent and the bar fills it completely at the same size. Only the bar is
    // returned, as progress is shown by how much of it is filled; the groove stays as drawn.
    Image* groove = UIImage(s, parent, "BarGroove", kCentre, at, size, {0.08f, 0.09f, 0.12f, 1});
    // Neither part takes touches, which matters on the "LVL" button: its bar lies on top of the
    // tappable image and would otherwise swallow presses there.
    groove->raycastTarget = false;
    Image* bar = UIImage(s, groove->gameObject, "Bar", kCentre, {0, 0}, size, kGold);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    return bar;
}

// Takes the place of a row's two buttons once nothing is left to buy. Centred at x 170 and 250
// wide it spans 45 to 295, over the price button (35 to 185) and the ad button (195 to 295). It
// starts inactive; the row's controller gets the pointer.
GameObject* MaxMark(Scene& s, GameObject* parent, Vector2 at) {
    Image* mark = UIImage(s, parent, "MaxImage", kCentre, at, {250, 64}, kGold);
    mark->raycastTarget = false;
    Label(s, mark->gameObject, "Text", {0, 0}, {250, 64}, "MAX", 34, {0.2f, 0.15f, 0.05f, 1});
    mark->gameObject->SetActive(false);
    return mark->gameObject;
}

// The red availability dot on a button's corner.
GameObject* Tick(Scene& s, GameObject* parent, Vector2 at) {
    // Starts inactive, and lets touches through so that the button corner beneath it still reacts.
    Image* tick = UIImage(s, parent, "Tick", kCentre, at, {40, 40}, kRed, "knob");
    tick->raycastTarget = false;
    Label(s, tick->gameObject, "Mark", {0, 0}, {40, 40}, "!", 28);
    tick->gameObject->SetActive(false);
    return tick->gameObject;
}

// A closed panel: its backdrop (which takes all touches while open) and the panel itself.
struct PanelParts {
    // The two are hidden in different ways: the backdrop is inactive, while the panel is active at
    // scale 0. Code that opens or closes a panel has to handle both.
    GameObject* backdrop;
    GameObject* panel;
};
// Makes the backdrop and the titled panel on the given canvas, both closed. The caller adds the
// controller, the close button and the content, and hands both parts to that controller.
PanelParts Panel(Scene& s, GameObject* canvas, std::string name, Vector2 size, std::string title) {
    RectTransform* bg = UIRect(s, canvas, name + "Backdrop", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // With anchors at opposite corners of the canvas and a size of zero, the backdrop covers the
    // whole screen whatever the phone's proportions.
    bg->anchorMax = {1, 1};
    bg->gameObject->AddComponent<Image>()->color = kDim;
    bg->gameObject->SetActive(false);
    // The name is moved only here, after the backdrop's name was built from it. Swapping the two
    // would leave the backdrop with a name made from a moved-from string.
    Image* panel = UIImage(s, canvas, std::move(name), kCentre, {0, 0}, size, kPanel);
    Label(s, panel->gameObject, "Title", {0, size.y / 2 - 50}, {size.x, 70}, std::move(title), 44,
          kGold);
    // Only the scale hides the panel: its object stays active, so the controllers can be added and
    // wired while it is closed.
    panel->transform().SetLocalScale(Vector3(0.0f));
    return {bg->gameObject, panel->gameObject};
}

// Sits in the top-right corner, its centre 45 in from both edges. At 70 wide that leaves a margin
// of 10; on the 660 × 1000 staff panel the centre is at (285, 455). The caller connects the press,
// since each panel closes through its own controller.
Image* CloseButton(Scene& s, GameObject* panel, Vector2 panelSize) {
    Image* close = UIImage(s, panel, "CloseButton", kCentre,
                           {panelSize.x / 2 - 45, panelSize.y / 2 - 45}, {70, 70}, kRed);
    Label(s, close->gameObject, "X", {0, 0}, {70, 70}, "X", 40);
    return close;
}

// ------------------------------------------------------------------ assistants

void BuildAssistants(Scene& s, const StaffWiring& w, AssistantUpdateManager& upgrades,
                     HireManager& hire) {
    // Builds one assistant per product, whether hired or not, with its reach, its two standing
    // places and its figure, then registers it in three places: the DataManager field of its
    // product, the hiring order and the list the upgrades apply to.
    DataManager& data = *w.data;
    GameObject* staff = Node(s, nullptr, "Assistants", Vector3(0.0f));
    // The loop runs in product order, but HireManager is filled in shelf type order, so the
    // assistants are sorted through this table first. Each product must map to a different shelf
    // type, or one entry would be overwritten and another stay null.
    GameObject* byShelfType[kProductCount] = {};
    for (ProductType t : kAllProducts) {
        // The same index picks the product's shelf and pile, so both tables in the wiring must be
        // in ProductIndex order with no null entry.
        const size_t i = ProductIndex(t);
        std::string title = LookOf(t).name;
        // Capitalises the first letter by its offset in the alphabet: 'm' - 'a' + 'A' gives 'M'.
        // This holds only for a name that starts with a lower-case ASCII letter.
        title[0] = static_cast<char>(title[0] - 'a' + 'A');
        // The shelf's place is read from the parent of the ShelfManager's object, so that object
        // must have a parent.
        const Vector3 shelfAt = w.shelves[i]->transform().Parent()->Position();
        // The assistant first stands 3 in front of its shelf, on the camera's side.
        GameObject* boy = Node(s, staff, title + "Assistant", shelfAt + Vector3(0, 0, -3));
        auto* agent = boy->AddComponent<NavMeshAgent>();
        agent->radius = 0.35f;
        agent->acceleration = 12;
        boy->AddComponent<Rigidbody>()->isKinematic = true;  // its reach reports to it
        auto* manager = boy->AddComponent<DeliveryBoyManager>();
        manager->deliveryManType = t;
        manager->agent = agent;
        manager->shelfs = w.shelves[i];
        manager->data = w.data;
        // Its reach, first child: meets its pile's and shelf's triggers.
        GameObject* reachGo = Node(s, boy, "Reach", Vector3(0.0f));
        manager->reach = reachGo->AddComponent<SphereCollider>();
        manager->reach->isTrigger = true;
        manager->reach->center = {0, 0.8f, 0};
        // Takes the magnet value that BuildStaff has already put in the upgrade manager. If the
        // assistants were built before that, their reach would start from the component's default
        // instead of the area's design.
        manager->SetMagnet(upgrades.currentRadious);
        // Where it stands: in front of its pile (the pile faces the shop) and in front of its
        // shelf, beside the customers' place (shelves are filled from the camera's side), both
        // inside their triggers, so the reach meets them on arrival.
        const Vector3 pileAt = w.piles[i]->transform.Position();
        // Both standing places are children of the common "Assistants" node and not of the
        // assistant. As his own children they would move along with him and he could never arrive.
        manager->inventory =
            &Node(s, staff, title + "PileSpot", pileAt + Vector3(0, 0, -1.1f))->transform;
        manager->shelf =
            &Node(s, staff, title + "ShelfSpot", shelfAt + Vector3(0.8f, 0, -1.05f))->transform;
        // An assistant: a purple shirt under a white apron, carrying in both hands.
        FigureStyle look;
        look.role = FigureRole::Assistant;
        look.height = 1.65f;
        look.shirt = {0.42f, 0.3f, 0.72f, 1};
        look.hair = {0.55f, 0.32f, 0.15f, 1};
        look.carrying = true;
        GameObject* figure = AddFigure(*boy, "Figure", look);
        auto* anim = figure->AddComponent<Animator>();
        anim->strideFrequency = 0.8f;
        manager->anim = anim;
        // The base of the carried stack does belong to the assistant, so the goods travel with
        // him: 0.85 up and 0.5 ahead, in front of the body.
        manager->SpawnPos = &Node(s, boy, "StackBase", {0, 0.85f, 0.5f})->transform;
        // Nobody is hired at this point, so the object starts inactive. The table that follows
        // picks the DataManager field by product index, so its entries must keep the ProductIndex
        // order: index 2, for example, fills waterBoy.
        boy->SetActive(false);
        *std::array{
            &data.appleBoy,  &data.milkBoy, &data.waterBoy, &data.cerealBoy,
            &data.bananaBoy, &data.eggBoy,  &data.fishBoy,  &data.meatBoy}[static_cast<size_t>(i)] =
            boy;
        byShelfType[static_cast<int>(ShelfTypeOf(t))] = boy;
        // Assistants not yet hired are in the list too, so an upgrade can reach those who join
        // later.
        upgrades.AllDeliveryBoy.push_back(manager);
    }
    hire.a1 = byShelfType[0];
    hire.a2 = byShelfType[1];
    hire.a3 = byShelfType[2];
    hire.a4 = byShelfType[3];
    hire.a5 = byShelfType[4];
    hire.a6 = byShelfType[5];
    hire.a7 = byShelfType[6];
    hire.a8 = byShelfType[7];
}

// The sign over the staff desk, its glow and the staff member behind the desk.
void BuildHireSign(Scene& s, const StaffWiring& w, HireManager& hire) {
    // The sign and the staff member are placed from the desk's world position but are not its
    // children, so moving the desk afterwards would leave them behind.
    GameObject* desk = w.desk;
    GameObject* sign =
        Node(s, nullptr, "HireSign", desk->transform.Position() + Vector3(0, 2.9f, 0));
    GameObject* canvasGo = Node(s, sign, "Canvas", Vector3(0.0f));
    // Interface units become world units at 100 to 1: the 180-wide canvas is 1.8 wide in the shop
    // and the 150-wide picture 1.5.
    canvasGo->transform.SetLocalScale(Vector3(0.01f));
    canvasGo->AddComponent<RectTransform>()->sizeDelta = {180, 180};
    canvasGo->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    Image* picture = UIImage(s, canvasGo, "Picture", kCentre, {0, 0}, {150, 150}, kGold, "knob");
    picture->raycastTarget = false;
    // Hidden by scale, like the closed panels; HireManager receives the image and both of its
    // looks.
    picture->transform().SetLocalScale(Vector3(0.0f));
    hire.hireImage = picture;
    hire.hireSprite = {"knob", kGold};    // something to hire: a gold coin
    hire.UpdateSprite = {"ring", kBlue};  // only an upgrade: a blue ring
    // A sphere flattened to a disc and set 0.2 behind the picture. At 1.9 across against the
    // picture's 1.5, it shows as a rim of light all round.
    hire.glow = AddLookPart(*sign, "Glow", MeshShape::Sphere, {1.9f, 1.9f, 0.2f},
                            {1, 0.95f, 0.55f, 0.35f}, {0, 0, 0.2f});
    hire.glow->SetActive(false);
    GameObject* member =
        Node(s, nullptr, "StaffMember", desk->transform.Position() + Vector3(0, 0, -1.2f));
    hire.staffanim = member->AddComponent<Animator>();
    FigureStyle look;  // staff, so an apron; blue, the staff desk's colour
    look.role = FigureRole::Assistant;
    look.shirt = {0.3f, 0.55f, 0.9f, 1};
    look.hair = {0.2f, 0.14f, 0.1f, 1};
    AddFigure(*member, "Body", look);
}

// ------------------------------------------------------------------ staff panel

AssistantPanelControl* AssistantRow(Scene& s, GameObject* content, ShelfType type, int slot) {
    // The slot is the place in the list, counted from the cashier's row at 0, so a shelf type's
    // row sits one slot further down than its number. The label counts from 1 as well: type 0
    // reads "Assistant 1".
    constexpr Vector2 kSize{600, kRowHeight};
    RectTransform* rt = UIRect(s, content, std::string(ShelfTypeName(type)) + " Unlock Panel", kTop,
                               kCentre, {0, RowY(slot)}, kSize);
    rt->gameObject->AddComponent<Image>()->color = kRow;
    auto* row = rt->gameObject->AddComponent<AssistantPanelControl>();
    row->shelfType = type;
    const ProductType product = ProductTypeOf(type);
    // The product's name doubles as the name of its picture. It must be set before the logo is
    // built from it, and BuildStaffPanel reads it again for the list entry.
    row->LogoSprite = LookOf(product).name;
    row->Logo =
        UIImage(s, rt->gameObject, "Logo", kCentre, {-250, 0}, {64, 64}, kWhite, row->LogoSprite);
    row->AssistantName = Label(s, rt->gameObject, "AssistantName", {-115, 0}, {200, 60},
                               "Assistant " + std::to_string(static_cast<int>(type) + 1), 30);
    row->UnlockButton = PriceButton(s, rt->gameObject, {105, 0}, {150, 64});
    MakeButton(row->UnlockButton->ButtonImage, row, [row] { row->OnUnlockButtonpressed(); });
    row->RewardButton = RewardButton(s, rt->gameObject, {240, 0}, {100, 64});
    // The lock, the "HIRED" mark and the two buttons share the right half of the row. Neither mark
    // is switched off here, unlike MaxMark and Tick, so what shows depends on the row's control,
    // which holds pointers to all of them.
    Image* lock = UIImage(s, rt->gameObject, "LockedImage", kCentre, {170, 0}, {250, 64}, kGrey);
    Label(s, lock->gameObject, "Text", {0, 0}, {250, 64}, "BUY SHELF", 26);
    row->LockedImage = lock->gameObject;
    Image* tick = UIImage(s, rt->gameObject, "UnlockedTick", kCentre, {170, 0}, {250, 64}, kGreen);
    Label(s, tick->gameObject, "Text", {0, 0}, {250, 64}, "HIRED", 30);
    row->UnlockedTick = tick->gameObject;
    return row;
}

// Laid out like an assistant's row but run by its own control, and always in slot 0. It returns
// the price button, not the row, because the button is what the list keeps for the cashier.
UpdateButtonControl* CashierRow(Scene& s, GameObject* content, CashCounterManager* counter,
                                DataManager* data) {
    RectTransform* rt =
        UIRect(s, content, "CashierUnlockRow", kTop, kCentre, {0, RowY(0)}, {600, kRowHeight});
    rt->gameObject->AddComponent<Image>()->color = kRow;
    auto* row = rt->gameObject->AddComponent<CashierUnlockPanelControl>();
    UIImage(s, rt->gameObject, "Logo", kCentre, {-250, 0}, {64, 64}, kWhite, "cash");
    Label(s, rt->gameObject, "Name", {-115, 0}, {200, 60}, "Cashier", 30);
    row->UnlockButton = PriceButton(s, rt->gameObject, {105, 0}, {150, 64});
    row->UnlockButton->gameObject->name = "UnlockButton";
    MakeButton(row->UnlockButton->ButtonImage, row, [row] { row->OnCashierUnlockButtonPress(); });
    row->RewardButton = RewardButton(s, rt->gameObject, {240, 0}, {100, 64});
    Image* tick = UIImage(s, rt->gameObject, "UnlockedTick", kCentre, {170, 0}, {250, 64}, kGreen);
    Label(s, tick->gameObject, "Text", {0, 0}, {250, 64}, "HIRED", 30);
    row->UnlockedTick = tick->gameObject;
    row->cashCounterManager = counter;
    row->data = data;
    return row->UnlockButton;
}

// Builds three rows of the same shape and stores their parts in the panel's fields by kind: 0
// speed, 1 capacity, 2 magnet. The titles, the four pointer tables and the number sent to
// OnUpdateButtonPressed must all keep this order, or a button would sell a different upgrade from
// the one its row names.
AssistantUpgradePanelControl* UpgradeTab(Scene& s, GameObject* tab, AssistantUpdateManager& m) {
    auto* panel = tab->AddComponent<AssistantUpgradePanelControl>();
    panel->assistantUpdateManager = &m;
    const char* titles[] = {"SPEED", "CAPACITY", "MAGNET"};
    for (int kind = 0; kind < 3; ++kind) {
        // Row centres fall at 230, 30 and -170; at 180 high, that leaves 20 between rows.
        Image* row = UIImage(s, tab, std::string(titles[kind]) + "Row", kCentre,
                             {0, 230.0f - 200.0f * static_cast<float>(kind)}, {600, 180}, kRow);
        Label(s, row->gameObject, "Title", {-150, 50}, {280, 50}, titles[kind], 32, kGold);
        Image* bar = Bar(s, row->gameObject, {-150, -10}, {260, 26});
        UpdateButtonControl* price = PriceButton(s, row->gameObject, {110, 0}, {150, 76});
        // Both captures are copies: the manager's address and this row's number. A reference to
        // the loop variable would be dead by the time anyone presses.
        MakeButton(price->ButtonImage, &m, [mm = &m, kind] { mm->OnUpdateButtonPressed(kind); });
        RewardedButtonControl* reward = RewardButton(s, row->gameObject, {245, 0}, {100, 76});
        GameObject* max = MaxMark(s, row->gameObject, {170, 0});
        // Tables of field addresses, so that one loop body can fill differently named fields.
        UpdateButtonControl** prices[] = {&panel->SpeedUpdateButton, &panel->CapacityUpdateButton,
                                          &panel->MagnetUpdateButton};
        RewardedButtonControl** rewards[] = {
            &panel->SpeedRewardButton, &panel->CapacityRewardButton, &panel->MagnetRewardButton};
        Image** bars[] = {&panel->SpeedProgressFillBar, &panel->CapacityProgressFillBar,
                          &panel->MagnetProgressFillBar};
        GameObject** maxes[] = {&panel->SpeedMaxImage, &panel->CapacityMaxImage,
                                &panel->MagnetMaxImage};
        *prices[kind] = price;
        *rewards[kind] = reward;
        *bars[kind] = bar;
        *maxes[kind] = max;
    }
    return panel;
}

void BuildStaffPanel(Scene& s, GameObject* canvas, const StaffWiring& w, HireManager& hire,
                     AssistantUpdateManager& upgrades) {
    // Taller than the player's panel, since the list of nine rows needs 800 below the title and
    // the tabs.
    constexpr Vector2 kSize{660, 1000};
    PanelParts parts = Panel(s, canvas, "StaffPanel", kSize, "STAFF");
    GameObject* panelGo = parts.panel;
    auto* panel = panelGo->AddComponent<StaffPanelControl>();
    panel->blackBG = parts.backdrop;
    panel->hireManager = &hire;
    MakeButton(CloseButton(s, panelGo, kSize), panel, [panel] {
        panel->PlaySoundHaptic();
        panel->ClosePanel();
    });

    // The two tabs: each a button (shown while the other tab is selected) and a selected look.
    auto tab = [&](const char* name, float x, const char* text, Color c) {
        // Button and selected look share one place and size, so swapping which is active changes
        // the tab without anything moving. At x -155 and 155 with a width of 300 the tabs leave a
        // gap of 10 between them.
        Image* button =
            UIImage(s, panelGo, std::string(name) + "Button", kCentre, {x, 370}, {300, 80}, kGrey);
        Label(s, button->gameObject, "Text", {0, 0}, {300, 80}, text, 30);
        Image* selected =
            UIImage(s, panelGo, std::string(name) + "ButtonImage", kCentre, {x, 370}, {300, 80}, c);
        selected->raycastTarget = false;
        Label(s, selected->gameObject, "Text", {0, 0}, {300, 80}, text, 30);
        return std::pair{button, selected};
    };
    auto [hireButton, hireSelected] = tab("AssitantUnlock", -155, "HIRE", kGreen);
    auto [updateButton, updateSelected] = tab("AssitantUpdate", 155, "UPGRADE", kBlue);
    panel->AssitantUnlockButton = hireButton->gameObject;
    panel->AssitantUnlockButtonImage = hireSelected->gameObject;
    panel->AssitantUpdateButton = updateButton->gameObject;
    panel->AssitantUpdateButtonImage = updateSelected->gameObject;
    // The sound and vibration are asked for here, next to the tab switch, so code that calls the
    // switch directly does not ask for them.
    MakeButton(hireButton, panel, [panel] {
        panel->PlaySoundHaptic();
        panel->OnAssitantUnlockButtonPressed();
    });
    MakeButton(updateButton, panel, [panel] {
        panel->PlaySoundHaptic();
        panel->OnAssitantUpdateButtonPressed();
    });
    panel->asstUnlockTick = Tick(s, panelGo, {-20, 400});
    panel->asstUnlockTick->name = "HireTick";
    panel->asstUndateTick = Tick(s, panelGo, {290, 400});
    panel->asstUndateTick->name = "UpgradeTick";

    // The hire tab: the cashier's row, then one row per shelf type, in a scroll view.
    RectTransform* hireTab =
        UIRect(s, panelGo, "AssitantUnlockPanel", kCentre, kCentre, {0, -80}, {620, 800});
    // The tab body is centred 80 below the panel's middle and 800 high, so it reaches from 320
    // down to -480: just under the tab buttons, which end at 330, and inside the panel's edge at
    // -500.
    panel->AssitantUnlockPanel = hireTab->gameObject;
    auto* list = hireTab->gameObject->AddComponent<AssistantUnlockPanelControl>();
    // Clips the rows to the tab's rectangle while they scroll.
    hireTab->gameObject->AddComponent<RectMask2D>();
    auto* scroll = hireTab->gameObject->AddComponent<ScrollRect>();
    RectTransform* content =
        UIRect(s, hireTab->gameObject, "Content", kTop, kTop, {0, 0}, {620, kRowPitch * 9 + 12});
    // The content is 9 × 88 + 12 = 804 high for the cashier and eight assistants. A further row
    // needs a larger count here as well as a new slot.
    scroll->content = content;
    scroll->viewport = hireTab;
    list->scrollRect = scroll;
    // The new scroll position is dropped; the list was given the ScrollRect itself just above.
    scroll->onValueChanged.Subscribe(list, [list](Vector2) { list->OnValueChnaged(); });
    list->cashierButton = CashierRow(s, content->gameObject, w.counter, w.data);
    for (int i = 0; i < kProductCount; ++i) {
        // Shelf types are counted with the number of products, which relies on there being exactly
        // one type per product, numbered from 0.
        const auto type = static_cast<ShelfType>(i);
        AssistantPanelControl* row = AssistantRow(s, content->gameObject, type, i + 1);
        list->assistantPanelManagers.push_back({type, row, row->LogoSprite});
    }
    panel->assistantUnlockPanelControl = list;

    // The upgrade tab.
    RectTransform* updateTab =
        UIRect(s, panelGo, "AssitantUpdatePanel", kCentre, kCentre, {0, -80}, {620, 800});
    panel->AssitantUpdatePanel = updateTab->gameObject;
    upgrades.assistantUpgradePanelControls.push_back(
        UpgradeTab(s, updateTab->gameObject, upgrades));
    // Selects the hire tab as the starting state. It has to come after both tab bodies and all
    // four tab images are stored in the panel, since the switch works on them.
    panel->OnAssitantUnlockButtonPressed();

    w.data->assistantUnlockPanelControlAera01 = list;
    // A player object without a PlayerController is accepted; that link is then simply not made.
    if (auto* controller = w.player->GetComponent<PlayerController>())
        controller->StaffPanelArea01 = panel;
    w.counter->staffPanel = panel;  // closed when the cashier is bought
}

// ------------------------------------------------------------------ player upgrades

void BuildPlayerUpgrades(Scene& s, GameObject* canvas, const StaffWiring& w,
                         const StaffDesign& design, int areaNumber) {
    // Creates the manager first, as the "LVL" button, the upgrade panel and the bonus panel all
    // point to it, and it in turn receives a pointer to each of them.
    GameObject* root = Node(s, nullptr, "PlayerUpgrades", Vector3(0.0f));
    auto* m = root->AddComponent<PlayerUpgradeManager>();
    m->player = w.player;
    m->unlockMagnetPrice = design.playerMagnetPrices;
    m->unlockPickUpSpeedPrice = design.playerPickUpPrices;
    m->unlockCapacityPrice = design.playerCapacityPrices;
    m->currentLevel = design.startLevel;
    m->currentProductNumber = design.startProducts;
    // The target follows from the starting level: an area that starts at level 3 asks for 75
    // products to reach the next one.
    m->maxProductNumber = design.startLevel * 25;  // level L needs 25 × L products

    // The "LVL" button, top left.
    Image* button = UIImage(s, canvas, "LevelButton", {0, 1}, {110, -160}, {190, 96}, kPanel);
    // The button is anchored to the screen's top-left corner. Its centre at (110, -160) puts the
    // left edge 15 in and the top edge 112 down.
    auto* manager = button->gameObject->AddComponent<PlayerUpdateButtonManager>();
    manager->playerUpgradeManager = m;
    manager->playerUpdateButton = button->gameObject;
    Image* glow =
        UIImage(s, button->gameObject, "Glow", kCentre, {0, 0}, {230, 136}, {1, 0.9f, 0.4f, 0.45f});
    // The glow is 20 larger than the button on every side; if it took touches, presses beside the
    // button would land on it.
    glow->raycastTarget = false;
    manager->Glow = glow->gameObject;
    manager->levelText = Label(s, button->gameObject, "LevelText", {0, 14}, {190, 50},
                               "LVL " + std::to_string(m->currentLevel), 36);
    manager->ProgressFillBar = Bar(s, button->gameObject, {0, -26}, {160, 18});
    manager->AvailabilityTick = Tick(s, button->gameObject, {90, 42});
    manager->AvailabilityTick->name = "LevelTick";
    button->transform().SetLocalScale(Vector3(0.0f));  // shown once the tutorial allows
    MakeButton(button, m, [m] { m->OpenPanel(); });
    m->playerUpdateButtonManager = manager;

    // The upgrade panel.
    constexpr Vector2 kSize{660, 820};
    PanelParts parts = Panel(s, canvas, "PlayerUpgradePanel", kSize, "UPGRADES");
    // The manager holds both parts of the panel, so that OpenPanel and ClosePanel can work on the
    // panel and its backdrop together.
    m->playerUpdatePanel = parts.panel;
    m->blackBG = parts.backdrop;
    MakeButton(CloseButton(s, parts.panel, kSize), m, [m] { m->ClosePanel(); });
    const char* titles[] = {"MAGNET", "PICK-UP SPEED", "CAPACITY"};
    for (int kind = 0; kind < 3; ++kind) {
        Image* row = UIImage(s, parts.panel, std::string(titles[kind]) + "Row", kCentre,
                             {0, 200.0f - 200.0f * static_cast<float>(kind)}, {600, 180}, kRow);
        Label(s, row->gameObject, "Title", {-150, 50}, {280, 50}, titles[kind], 30, kGold);
        Image* bar = Bar(s, row->gameObject, {-150, -10}, {260, 26});
        UpdateButtonControl* price = PriceButton(s, row->gameObject, {110, 0}, {150, 76});
        RewardedButtonControl* reward = RewardButton(s, row->gameObject, {245, 0}, {100, 76});
        GameObject* max = MaxMark(s, row->gameObject, {170, 0});
        // Here each kind has its own purchase method instead of a number passed to a common one,
        // so the press is connected per branch. Each branch must fill its kind's four fields:
        // price button, ad button, bar and "MAX" mark.
        if (kind == 0) {
            MakeButton(price->ButtonImage, m, [m] { m->UpdateRadius(); });
            m->magnetButton = price, m->magnetAdbutton = reward, m->magnetprogress = bar,
            m->magnetMaxImage = max;
        } else if (kind == 1) {
            MakeButton(price->ButtonImage, m, [m] { m->UpdatePickUpSpeed(); });
            m->pickupButton = price, m->pickupAdButton = reward, m->pickupProgress = bar,
            m->pickupMaxImage = max;
        } else {
            MakeButton(price->ButtonImage, m, [m] { m->UpdateCapacity(); });
            m->capacityButton = price, m->capacityAdbutton = reward, m->capacityprogress = bar,
            m->capacityMaxImage = max;
        }
    }

    // The level-up bonus panel.
    constexpr Vector2 kBonusSize{600, 560};
    // Made without Panel, so it has no backdrop and no close button; the two claim buttons are the
    // only controls on it.
    Image* bonusGo = UIImage(s, canvas, "LevelUpBonusPanel", kCentre, {0, 0}, kBonusSize, kPanel);
    bonusGo->transform().SetLocalScale(Vector3(0.0f));
    auto* bonus = bonusGo->gameObject->AddComponent<LevelUpBonusPanelControl>();
    bonus->playerUpgradeManager = m;
    bonus->titleText =
        Label(s, bonusGo->gameObject, "Title", {0, 190}, {560, 80}, "LEVEL UP!", 56, kGold)
            ->gameObject;
    bonus->BonusText = Label(s, bonusGo->gameObject, "BonusText", {0, 70}, {560, 90}, "$25", 72);
    // A child of the amount's text, so the picture moves and scales with it.
    UIImage(s, bonus->BonusText->gameObject, "Cash", kCentre, {-170, 0}, {90, 62}, kWhite, "cash")
        ->raycastTarget = false;
    Image* claim =
        UIImage(s, bonusGo->gameObject, "ClaimButton", kCentre, {-130, -120}, {230, 100}, kGreen);
    Label(s, claim->gameObject, "Text", {0, 0}, {230, 100}, "CLAIM", 38);
    MakeButton(claim, bonus, [bonus] { bonus->OnClaimButtonPressed(); });
    bonus->claimButton = claim->gameObject;
    Image* claim2 =
        UIImage(s, bonusGo->gameObject, "Claim2XButton", kCentre, {130, -120}, {230, 100}, kGrey);
    Label(s, claim2->gameObject, "Text", {0, 10}, {230, 60}, "CLAIM 2X", 36);
    Label(s, claim2->gameObject, "AdMark", {0, -30}, {230, 40}, "AD", 24, kGold);
    MakeButton(claim2, bonus, [bonus] { bonus->OnClaim2XButtonPressed(); });
    bonus->Claim2XButton = claim2->gameObject;
    // The image is kept beside its object because the button changes between the two ad looks as
    // well as being shown or hidden.
    bonus->Claim2XButtonImage = claim2;
    bonus->HasAdsSprite = kHasAd;
    bonus->NoAdsSprite = kNoAd;
    bonus->levelUpdateText =
        Label(s, bonusGo->gameObject, "LevelUpdateText", {0, 0}, {560, 100}, "", 54, kGold);
    // Empty and inactive at first; the panel's control gets the pointer.
    bonus->levelUpdateText->gameObject->SetActive(false);
    // An area may be built without a wallet display; the pointer is then null.
    bonus->moneyDisplay = w.wallet ? &w.wallet->transform() : nullptr;
    // A recipe, not an object: a name and a function that fills a new object when a burst is made.
    // The picture inside is a second recipe of the same kind. Neither function captures anything,
    // so both can run long after this one has returned.
    bonus->uiExplodeCash = {"UICashBurst", [](GameObject& root) {
                                auto* burst = root.AddComponent<ExplodeCash>();
                                burst->picture = {
                                    "CashPicture", [](GameObject& pic) {
                                        pic.AddComponent<RectTransform>()->sizeDelta = {64, 44};
                                        auto* image = pic.AddComponent<Image>();
                                        image->sprite = "cash";
                                        // The flying notes pass over buttons, so they must let
                                        // touches through.
                                        image->raycastTarget = false;
                                    }};
                            }};
    m->LevelUpBonusPanelControl = bonus;
    (void)areaNumber;
}

}  // namespace

// Entry point for a shop area's staff. The shelves, piles, desk, counter, player and DataManager
// must exist already, as they are only linked here. Values go into the managers first, then the
// assistants, the sign and the panels are built from them.
void BuildStaff(Scene& s, const AreaDesign& d, const StaffWiring& w) {
    const StaffDesign design = StaffDesignOf(d.areaNumber);
    DataManager& data = *w.data;

    // The player's first values, before anything is saved: where the upgrade ladders start.
    w.player->currentRadius = design.playerMagnet;
    // A shorter time is better here, so this upgrade counts down from its first value while radius
    // and capacity grow.
    w.player->pickUpTime = design.playerPickUpTime;
    w.player->capacity = design.playerCapacity;

    GameObject* managers = Node(s, nullptr, "StaffManagers", Vector3(0.0f));
    auto* upgrades = Node(s, managers, "AssistantUpgrades", Vector3(0.0f))
                         ->AddComponent<AssistantUpdateManager>();
    upgrades->unlockSpeedPrice = design.assistantSpeedPrices;
    upgrades->unlockCapacityPrice = design.assistantCapacityPrices;
    upgrades->unlockRadiusPrice = design.assistantMagnetPrices;
    // The start value is kept beside the current one, so the steps have a fixed base to count
    // from. Both must be set together.
    upgrades->currentSpeed = upgrades->startSpeed = design.assistantSpeed;
    upgrades->currentCapacity = upgrades->startCapacity = design.assistantCapacity;
    upgrades->currentRadious = upgrades->startRadious = design.assistantMagnet;
    data.assistantUpdateManager = upgrades;

    auto* hire = Node(s, managers, "HireManager", Vector3(0.0f))->AddComponent<HireManager>();
    // The hiring ladder is the area's own, while the three upgrade ladders above are the same in
    // every shop.
    hire->unlockPrice = design.hirePrices;
    hire->assistantUpdate = upgrades;
    hire->data = w.data;
    hire->cashCounterManager = w.counter;
    data.hireManagerArea01 = hire;

    // Must follow the upgrade values above, which set the reach, and it fills both managers with
    // the assistants.
    BuildAssistants(s, w, *upgrades, *hire);
    BuildHireSign(s, w, *hire);

    Canvas* canvas = ScreenCanvas(s, "StaffUI", 10);  // above the HUD and its joystick
    BuildPlayerUpgrades(s, canvas->gameObject, w, design, d.areaNumber);
    // Comes last because it links the finished hire and upgrade managers to the panel, and the
    // panel to the player, the counter and the DataManager.
    BuildStaffPanel(s, canvas->gameObject, w, *hire, *upgrades);
}

}  // namespace sf
