#include "scenes/Prefabs.h"

#include <iterator>
#include <memory>

#include "core/Tags.h"
#include "customers/CustomerController.h"
#include "money/DisplayMoneyControl.h"
#include "money/MoneyManager.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Figure.h"
#include "scenes/SceneKit.h"
#include "store/ItemPositionControl.h"

namespace sf {

namespace {

// Eight shapes and colours that stay apart even small and from above.
const ProductLook kLooks[kProductCount] = {
    {"apple", MeshShape::Ball, {0.32f, 0.32f, 0.32f}, {0.86f, 0.13f, 0.12f, 1}},
    {"milk", MeshShape::Box, {0.26f, 0.42f, 0.26f}, {0.97f, 0.97f, 0.97f, 1}},
    {"water", MeshShape::Cylinder, {0.2f, 0.46f, 0.2f}, {0.33f, 0.66f, 0.98f, 1}},
    {"cereal", MeshShape::Box, {0.34f, 0.46f, 0.14f}, {0.98f, 0.68f, 0.12f, 1}},
    {"banana", MeshShape::Capsule, {0.4f, 0.13f, 0.13f}, {0.99f, 0.9f, 0.22f, 1}},
    {"egg", MeshShape::Box, {0.36f, 0.12f, 0.24f}, {0.72f, 0.66f, 0.56f, 1}},  // the tray
    {"fish", MeshShape::Capsule, {0.46f, 0.14f, 0.2f}, {0.27f, 0.62f, 0.68f, 1}},
    {"meat", MeshShape::RoundedBox, {0.34f, 0.16f, 0.28f}, {0.7f, 0.16f, 0.22f, 1}},
};

}  // namespace

const ProductLook& LookOf(ProductType t) {
    return kLooks[static_cast<size_t>(t) % kProductCount];
}

namespace {

GameObject* Detail(GameObject& item, const char* name, MeshShape shape, const Vector3& size,
                   const Color& color, const Vector3& at, const Vector3& turn = Vector3(0.0f)) {
    GameObject* part = AddLookPart(item, name, shape, size, color, at);
    part->GetComponent<Look>()->castShadow = false;
    if (turn != Vector3(0.0f)) part->transform.SetLocalRotation(EulerDegrees(turn));
    return part;
}

}  // namespace

void AddProductDetails(GameObject& item, ProductType t) {
    const ProductLook& look = LookOf(t);
    const Vector3 s = look.size;
    switch (t) {
        case ProductType::Type01:  // apple: a leaf on top
            Detail(item, "Leaf", MeshShape::Box, {0.12f, 0.03f, 0.06f}, {0.3f, 0.65f, 0.2f, 1},
                   {0.04f, s.y, 0}, {0, 30, 20});
            break;
        case ProductType::Type02:  // milk: the carton's blue top
            Detail(item, "Top", MeshShape::Box, {s.x * 1.02f, 0.1f, s.z * 1.02f},
                   {0.2f, 0.45f, 0.9f, 1}, {0, s.y - 0.05f, 0});
            break;
        case ProductType::Type03:  // water: a cap and a label
            Detail(item, "Cap", MeshShape::Cylinder, {0.09f, 0.08f, 0.09f}, {0.1f, 0.25f, 0.6f, 1},
                   {0, s.y + 0.04f, 0});
            Detail(item, "Label", MeshShape::Cylinder, {s.x * 1.04f, 0.12f, s.z * 1.04f},
                   {0.95f, 0.97f, 1, 1}, {0, s.y * 0.5f, 0});
            break;
        case ProductType::Type04:  // cereal: a white band across the front
            Detail(item, "Band", MeshShape::Box, {s.x * 0.8f, 0.12f, s.z * 1.04f},
                   {0.97f, 0.95f, 0.9f, 1}, {0, s.y * 0.62f, 0});
            break;
        case ProductType::Type05:  // banana: a brown stalk end
            Detail(item, "Stalk", MeshShape::Box, {0.06f, 0.06f, 0.06f}, {0.45f, 0.32f, 0.15f, 1},
                   {s.x * 0.5f, s.y * 0.6f, 0});
            break;
        case ProductType::Type06:  // eggs in their tray
            for (int i = 0; i < 2; ++i)
                Detail(item, "Egg", MeshShape::Ball, {0.13f, 0.14f, 0.13f},
                       {0.99f, 0.97f, 0.92f, 1},
                       {-0.08f + 0.16f * static_cast<float>(i), s.y + 0.04f, 0});
            break;
        case ProductType::Type07:  // fish: a tail
            Detail(item, "Tail", MeshShape::Cone, {0.2f, 0.16f, 0.06f}, look.color,
                   {-s.x * 0.5f - 0.05f, s.y * 0.5f, 0}, {0, 0, 90});
            break;
        case ProductType::Type08:  // steak: a rim of fat
            Detail(item, "Fat", MeshShape::Box, {s.x * 0.9f, s.y * 0.5f, 0.05f},
                   {0.98f, 0.92f, 0.85f, 1}, {0, s.y * 0.6f, -s.z * 0.5f});
            break;
    }
}

Prefab ItemPrefab(ProductType t) {
    return {std::string(LookOf(t).name), [t](GameObject& root) {
                World& world = root.GetWorld();
                const ProductLook& look = LookOf(t);
                auto* item = root.AddComponent<ItemPositionControl>();
                item->productType = t;
                auto* l = root.AddComponent<Look>();
                l->shape = look.shape;
                l->size = look.size;
                l->offset = {0, look.size.y * 0.5f, 0};
                l->color = look.color;
                AddProductDetails(root, t);
                // The stacking box: items stand on each other by its centre and size. It is
                // data only, so it never takes part in physics.
                auto* box = root.AddComponent<BoxCollider>();
                box->size = look.size;
                box->center = {0, look.size.y * 0.5f, 0};
                box->SetEnabled(false);
                item->PositionCollider = box;
                GameObject* lower = world.CreateObject("Lower", &root);
                GameObject* upper = world.CreateObject("Upper", &root);
                upper->transform.SetLocalPosition({0, look.size.y, 0});
                item->LowerPosition = &lower->transform;
                item->UpperPosition = &upper->transform;
            }};
}

Prefab CustomerPrefab() {
    // Each pooled customer gets its own clothes, skin and hair, the same in every run: the
    // copies are numbered in the order the pool makes them.
    auto copies = std::make_shared<uint32_t>(0);
    return {"Customer", [copies](GameObject& root) {
                const uint32_t copy = (*copies)++;
                auto* customer = root.AddComponent<CustomerController>();
                root.tag = Tags::Customer;
                auto* agent = root.AddComponent<NavMeshAgent>();
                agent->speed = 3.5f;  // the customer sets 3.5 walking and 0 standing itself
                agent->radius = 0.35f;
                customer->agent = agent;
                // Two figures, each with its walk and its bag; the customer picks one each
                // time it enters.
                struct Figure {
                    GameObject* body;
                    Animator* animator;
                    GameObject* bag;
                };
                auto figure = [&root, copy](const char* name, bool female) {
                    const FigureStyle style = CustomerStyle(copy, female);
                    GameObject* body = AddFigure(root, name, style);
                    auto* animator = body->AddComponent<Animator>();
                    animator->SetFloat("speed", 0);
                    // The bag is held in both hands in front of the chest.
                    GameObject* bag = AddLookPart(*body, "Bag", MeshShape::Box, {0.3f, 0.26f, 0.2f},
                                                  {0.85f, 0.72f, 0.5f, 1},
                                                  HandsPoint(style.height) + Vector3(0, 0, 0.05f));
                    bag->GetComponent<Look>()->castShadow = false;
                    bag->transform.SetLocalScale(Vector3(0.0f));  // enters without a bag
                    return Figure{body, animator, bag};
                };
                const Figure male = figure("MaleCustomer", false);
                const Figure female = figure("FemaleCustomer", true);
                female.body->SetActive(false);
                customer->MaleCustomer = male.body;
                customer->MaleCustomerAnimator = male.animator;
                customer->MaleCustomerBag = male.bag;
                customer->FemaleCustomer = female.body;
                customer->FemaleCustomerAnimator = female.animator;
                customer->FemaleCustomerBag = female.bag;
                customer->currentBag = male.bag;
                customer->anim = male.animator;

                // The demand picture: a small world panel above the head, hidden until the
                // customer has waited a while; the spawner names its product's picture.
                GameObject* picture = root.GetScene().CreateObject("DemandPicture", &root);
                picture->transform.SetLocalPosition({0, 2.3f, 0});
                picture->transform.SetLocalScale(Vector3(0.01f));  // laid out in centimetres
                picture->AddComponent<RectTransform>()->sizeDelta = {70, 70};
                picture->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
                auto* image = picture->AddComponent<Image>();
                image->sprite = LookOf(ProductType::Type01).name;
                image->preserveAspect = true;
                image->raycastTarget = false;
                picture->SetActive(false);
                customer->DemandSprite = image;
            }};
}

Prefab BillPrefab(bool truckMoney) {
    return {truckMoney ? "TruckBill" : "Bill", [truckMoney](GameObject& root) {
                root.AddComponent<MoneyManager>()->isTruckMoney = truckMoney;
                auto* look = root.AddComponent<Look>();
                look->shape = MeshShape::Box;
                look->size = {0.45f, 0.12f, 0.24f};
                look->color = {0.38f, 0.78f, 0.36f, 1};
                look->material = "money";
            }};
}

Prefab FloatingAmountPrefab() {
    // The pool hands its copies out in turn, so copies set apart from each other keep a dozen
    // amounts at the counter apart instead of piling them into one unreadable cloud.
    static constexpr float kStagger[][2] = {{0, 0},     {-0.55f, 0.35f}, {0.55f, 0.7f},
                                            {0, 1.05f}, {-0.55f, 1.4f},  {0.55f, 1.75f}};
    auto copies = std::make_shared<uint32_t>(0);
    return {"FloatingAmount", [copies](GameObject& root) {
                const float* at = kStagger[(*copies)++ % std::size(kStagger)];
                Scene& scene = root.GetScene();
                auto* amount = root.AddComponent<DisplayMoneyControl>();
                // Gold, bold and outlined (world texts are): apart from the green of the bills.
                amount->moneyText = WorldText(scene, &root, "Text", {at[0], at[1], 0}, "+$10", 0.8f,
                                              {1.0f, 0.85f, 0.2f, 1});
            }};
}

}  // namespace sf
