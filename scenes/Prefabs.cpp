#include "scenes/Prefabs.h"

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
#include "scenes/SceneKit.h"
#include "store/ItemPositionControl.h"

namespace sf {

namespace {

// Eight shapes and colours that stay apart even small and from above.
const ProductLook kLooks[kProductCount] = {
    {"apple", MeshShape::Sphere, {0.32f, 0.32f, 0.32f}, {0.86f, 0.13f, 0.12f, 1}},
    {"milk", MeshShape::Box, {0.26f, 0.42f, 0.26f}, {0.97f, 0.97f, 0.97f, 1}},
    {"water", MeshShape::Cylinder, {0.2f, 0.46f, 0.2f}, {0.33f, 0.66f, 0.98f, 1}},
    {"cereal", MeshShape::Box, {0.34f, 0.46f, 0.14f}, {0.98f, 0.68f, 0.12f, 1}},
    {"banana", MeshShape::Capsule, {0.4f, 0.13f, 0.13f}, {0.99f, 0.9f, 0.22f, 1}},
    {"egg", MeshShape::RoundedBox, {0.36f, 0.14f, 0.24f}, {0.93f, 0.84f, 0.68f, 1}},
    {"fish", MeshShape::Capsule, {0.46f, 0.14f, 0.2f}, {0.27f, 0.62f, 0.68f, 1}},
    {"meat", MeshShape::RoundedBox, {0.34f, 0.16f, 0.28f}, {0.7f, 0.16f, 0.22f, 1}},
};

}  // namespace

const ProductLook& LookOf(ProductType t) {
    return kLooks[static_cast<size_t>(t) % kProductCount];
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
    return {"Customer", [](GameObject& root) {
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
                auto figure = [&root](const char* name, float height, const Color& color) {
                    GameObject* body = AddLookPart(root, name, MeshShape::Capsule,
                                                   {0.7f, height, 0.7f}, color, {0, height / 2, 0});
                    auto* animator = body->AddComponent<Animator>();
                    animator->SetFloat("speed", 0);
                    GameObject* bag = AddLookPart(*body, "Bag", MeshShape::Box, {0.45f, 0.4f, 0.3f},
                                                  {0.85f, 0.75f, 0.55f, 1}, {0.45f, -0.05f, 0.2f});
                    bag->transform.SetLocalScale(Vector3(0.0f));  // enters without a bag
                    return Figure{body, animator, bag};
                };
                const Figure male = figure("MaleCustomer", 1.7f, {0.32f, 0.55f, 0.85f, 1});
                const Figure female = figure("FemaleCustomer", 1.6f, {0.88f, 0.42f, 0.55f, 1});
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
    return {"FloatingAmount", [](GameObject& root) {
                Scene& scene = root.GetScene();
                auto* amount = root.AddComponent<DisplayMoneyControl>();
                amount->moneyText = WorldText(scene, &root, "Text", Vector3(0.0f), "+$10", 0.6f,
                                              {0.45f, 0.95f, 0.4f, 1});
            }};
}

}  // namespace sf
