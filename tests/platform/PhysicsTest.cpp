/*
 * Checks the physics world by stepping small scenes and comparing what the objects hear and where
 * they end up. The fixture's helpers build objects with colliders and bodies; Listener components
 * write each callback into one shared log, and most tests compare that log line by line, so the
 * order of reports is part of what is checked. Reports follow the order in which colliders were
 * added, which makes the order of the setup calls matter. Parameterised tests cover sliding along
 * walls, the ways a pair can end, and overlap queries. The last test hashes a moving crowd twice
 * to show that stepping is repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SceneDump.h"
#include "platform/World.h"

namespace sf {
namespace {

using Log = std::vector<std::string>;

constexpr int64_t kStep = kTicksPerSecond / 50;  // exactly one physics step per frame

// Writes "<step> <object>.<callback>(<other object>)" for every report it hears, and keeps a
// count of what it is inside, as game code does.
class Listener : public Component {
public:
    // May stay null: the listener then writes nothing but still counts, which is how the crowd
    // test uses it.
    Log* log = nullptr;
    // Enters minus exits, for triggers and contacts together. It returns to 0 only if each enter
    // heard is matched by an exit.
    int inside = 0;
    // A copy, so that a test can look at the contact after the callback has returned.
    Collision lastCollision;
    // Optional hook that lets a test change the world from inside a callback.
    Callback<void(const std::string& what, Collider& other)> react;

    void OnTriggerEnter(Collider& o) override { Hear("TriggerEnter", o, +1); }
    void OnTriggerStay(Collider& o) override { Hear("TriggerStay", o, 0); }
    void OnTriggerExit(Collider& o) override { Hear("TriggerExit", o, -1); }
    void OnCollisionEnter(Collision& c) override { HearContact("CollisionEnter", c, +1); }
    void OnCollisionStay(Collision& c) override { HearContact("CollisionStay", c, 0); }
    void OnCollisionExit(Collision& c) override { HearContact("CollisionExit", c, -1); }

private:
    void HearContact(const char* what, Collision& c, int change) {
        // Stored before Hear runs, so a reaction already sees this contact.
        lastCollision = c;
        Hear(what, *c.collider, change);
    }
    // Counts, then logs, then reacts. The line is written before the reaction, so a reaction that
    // switches off or destroys an object cannot keep the report that triggered it out of the log.
    void Hear(const char* what, Collider& other, int change) {
        inside += change;
        if (log)
            log->push_back(std::to_string(GetWorld().time.physicsStepCount) + " " +
                           gameObject->name + "." + what + "(" + other.gameObject->name + ")");
        if (react) react(what, other);
    }
};

// Sets its body's velocity every physics step, as the player's controller does.
class Pusher : public Component {
public:
    Vector3 velocity{0.0f};
    // Needs a Rigidbody on the same object by the first step. The velocity has to be renewed each
    // step because a contact removes the part that points into the obstacle; without this the push
    // would end at the first touch.
    void FixedUpdate() override { GetComponent<Rigidbody>()->velocity = velocity; }
};

// Gives each test its own world and log. Objects are built through the helpers, and the colliders'
// order of creation sets the order of the reports.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        world.RegisterScene(1, "Test", [](Scene&) {});
        // An empty second scene, there so that a test can unload the first one by loading it.
        world.RegisterScene(2, "Other", [](Scene&) {});
        world.LoadSceneNow(1);
    }

    GameObject* Object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject* go = world.CreateObject(name, parent);
        go->transform.SetPosition(position);
        return go;
    }
    BoxCollider* Box(GameObject* go, Vector3 size, bool trigger = false) {
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    SphereCollider* Sphere(GameObject* go, float radius, bool trigger = false) {
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    Rigidbody* Body(GameObject* go, Vector3 velocity = Vector3(0.0f), bool kinematic = false) {
        auto* b = go->AddComponent<Rigidbody>();
        b->velocity = velocity;
        b->isKinematic = kinematic;
        return b;
    }
    // Points the listener at the fixture's log, so reports from several objects interleave there
    // in the order they were delivered.
    Listener* Listen(GameObject* go) {
        auto* l = go->AddComponent<Listener>();
        l->log = &log;
        return l;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }

    World world;
    Log log;
};

// ---------------------------------------------------------------- trigger overlaps

TEST_F(PhysicsTest, ABodyWalkingThroughAVolumeEntersStaysEachStepAndExitsOnTheStepItLeaves) {
    // The volume spans x -0.5 … 0.5; the sphere (radius 0.25) starts at x = -1.5 and moves
    // 0.1 a step, so it overlaps after steps 8 (x = -0.7) to 22 (x = 0.7).
    GameObject* volume = Object("Volume", {0, 1, 0});
    // Added before the body's collider, which is why the volume's line comes first in each
    // expected pair.
    Box(volume, {1, 2, 1}, true);
    Listen(volume);
    GameObject* body = Object("Body", {-1.5f, 1, 0});
    Sphere(body, 0.25f);
    Body(body, {5, 0, 0});
    Listen(body);

    Steps(30);

    Log expected;
    // Appends the two lines that one step yields, one for each side.
    auto both = [&](int step, const char* what) {
        expected.push_back(std::to_string(step) + " Volume." + what + "(Body)");
        expected.push_back(std::to_string(step) + " Body." + what + "(Volume)");
    };
    both(8, "TriggerEnter");
    // Stays begin on the step after the enter, so step 8 has no stay. At step 23 the sphere is at
    // x = 0.8, 0.3 from the volume's edge and beyond its radius of 0.25, so that step reports the
    // exit instead of a stay.
    for (int step = 9; step <= 22; ++step) both(step, "TriggerStay");
    both(23, "TriggerExit");
    EXPECT_EQ(log, expected);
    // An ended pair is forgotten, not kept as an inactive entry.
    EXPECT_EQ(world.Physics().PairCount(), 0u);
}

TEST_F(PhysicsTest, ATriggerOnAChildReportsToTheChildAndToItsBodysObject) {
    // The delivery boy's reach: a sphere trigger on a child of a kinematic walker.
    GameObject* walker = Object("Walker", {0, 0, 0});
    // The body sits on the parent, so the child's collider belongs to it; that is what brings the
    // report to the walker as well.
    Body(walker, {}, true);
    Listen(walker);
    GameObject* reach = Object("Reach", {0, 1, 0}, walker);
    Sphere(reach, 1.0f, true);
    Listen(reach);
    GameObject* pile = Object("Pile", {0.5f, 1, 0});
    pile->layer = 11;
    // The pile spans x 0 to 1, within the reach's radius of 1. It has no listener, so the log
    // holds just the child's line and then the line of the body's object.
    Box(pile, {1, 1, 1}, true);

    Steps(1);
    EXPECT_EQ(log, (Log{"1 Reach.TriggerEnter(Pile)", "1 Walker.TriggerEnter(Pile)"}));
}

// ---------------------------------------------------------------- contacts

TEST_F(PhysicsTest, AContactReachesBothSidesWithTheOtherSidesTagLayerBodyAndNormal) {
    // The player's half width is 0.5 and the desk begins at x = 1, so the two meet with the player
    // at x = 0.5, after five steps of 0.1.
    GameObject* player = Object("Player", {0, 1, 0});
    player->tag = "Player";
    player->layer = 3;
    Box(player, {1, 2, 1});
    Rigidbody* body = Body(player);
    player->AddComponent<Pusher>()->velocity = {5, 0, 0};
    Listener* playerHears = Listen(player);
    GameObject* desk = Object("Desk", {1.5f, 1, 0});
    desk->tag = "staff";
    desk->layer = 7;
    Box(desk, {1, 2, 4});
    Listener* deskHears = Listen(desk);

    Steps(12);  // touches at x = 0.5 (step 5) and stays pressed against it
    // Guards the indexing below, which would read past the end of a shorter log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "5 Player.CollisionEnter(Desk)");  // the player registered first
    EXPECT_EQ(log[1], "5 Desk.CollisionEnter(Player)");
    EXPECT_EQ(log.back(), "12 Desk.CollisionStay(Player)");

    // A Collision describes the other side: the player's copy carries the desk's object, and a
    // null rigidbody because the desk has none. The normal points from the other side towards the
    // receiver, so the two copies have opposite signs.
    const Collision& seenByPlayer = playerHears->lastCollision;
    EXPECT_EQ(seenByPlayer.gameObject->tag, "staff");
    EXPECT_EQ(seenByPlayer.gameObject->layer, 7);
    EXPECT_EQ(seenByPlayer.rigidbody, nullptr);
    EXPECT_NEAR(seenByPlayer.normal.x, -1.0f, 1e-5f);  // from the desk towards the player
    const Collision& seenByDesk = deskHears->lastCollision;
    EXPECT_EQ(seenByDesk.gameObject->tag, "Player");
    EXPECT_EQ(seenByDesk.gameObject->layer, 3);
    EXPECT_EQ(seenByDesk.rigidbody, body);
    EXPECT_NEAR(seenByDesk.normal.x, 1.0f, 1e-5f);
    EXPECT_NEAR(player->transform.Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(body->velocity.x, 0.0f);  // the push into the desk was removed
}

TEST_F(PhysicsTest, ABodyLeavingAWallEndsTheContactOnTheNextStep) {
    // The player's side is at x = 0.99 and the wall begins at 1, so a gap of 0.01 already counts
    // as touching.
    GameObject* player = Object("Player", {0.49f, 1, 0});
    Box(player, {1, 2, 1});
    Pusher* pusher = player->AddComponent<Pusher>();
    Body(player);
    Listen(player);
    GameObject* wall = Object("Wall", {1.5f, 1, 0});
    Box(wall, {1, 2, 4});

    Steps(2);
    // Moves the player back 0.1 in the next step, to x = 0.39. That ends the contact in step 3,
    // and step 4 has nothing left to report.
    pusher->velocity = {-5, 0, 0};
    Steps(2);
    EXPECT_EQ(log, (Log{"1 Player.CollisionEnter(Wall)", "2 Player.CollisionStay(Wall)",
                        "3 Player.CollisionExit(Wall)"}));
}

// One wall and body combination for the slide test. The wall is 12 units long in total, however
// many pieces it is cut into.
struct SlideCase {
    const char* name;
    bool sphereBody;
    float wallYaw;  // degrees about the vertical axis
    int wallPieces;
};

// GoogleTest finds this overload by argument lookup and prints the case by name in failure
// messages instead of dumping its bytes.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

// Checks the distance after each step and not just at the end, so a body that dips into the wall
// and is pushed out again later still fails.
TEST_P(SlideTest, ABodyPushedDiagonallyIntoAWallSlidesAlongItAndNeverGetsInside) {
    const SlideCase& c = GetParam();
    // The wall's face runs through the origin along its own x axis; the body starts 1 unit
    // in front of it and is pushed at 45 degrees into it every step.
    const Quaternion yaw = EulerDegrees(0, c.wallYaw, 0);
    const Vector3 along = yaw * Vector3(1, 0, 0);
    const Vector3 out = yaw * Vector3(0, 0, -1);  // from the wall towards the body
    // With four pieces each is 3 long.
    const float pieceLength = 12.0f / c.wallPieces;
    for (int i = 0; i < c.wallPieces; ++i) {
        // The wall runs from -4 to 8 along its axis. Four pieces are centred at -2.5, 0.5, 3.5 and
        // 6.5, so their seams lie at -1, 2 and 5, and the body, sliding from 0 to 6, crosses the
        // last two.
        const float offset = -4.0f + pieceLength * (i + 0.5f);
        // The wall is 1 thick, so setting its centre half a unit back puts its face on the line
        // through the origin.
        GameObject* wall =
            Object("Wall" + std::to_string(i), along * offset - out * 0.5f + Vector3(0, 1, 0));
        wall->transform.SetRotation(yaw);
        Box(wall, {pieceLength, 2, 1});
    }
    GameObject* body = Object("Body", out * 1.0f + Vector3(0, 1, 0));
    if (c.sphereBody) {
        Sphere(body, 0.5f);
    } else {
        Box(body, {1, 2, 1});
        body->transform.SetRotation(yaw);  // boxes face the wall squarely
    }
    Body(body);
    // Along and out are perpendicular unit vectors, so this is 3 units a second along the wall and
    // 3 into it, or 0.06 each way per step. The 0.5 gap is used up in the ninth step, and the rest
    // of the run presses on the wall.
    body->AddComponent<Pusher>()->velocity = (along - out) * 3.0f;

    for (int i = 0; i < 100; ++i) {
        world.Tick(kStep);
        // Distance of the body's centre from the wall's face. Both body shapes reach 0.5 towards
        // the wall, so a smaller value means overlap.
        const float distance = glm::dot(body->transform.Position() - Vector3(0, 1, 0), out);
        ASSERT_GE(distance, 0.5f - 1e-4f) << "inside the wall after step " << i + 1;
    }
    const Vector3 p = body->transform.Position() - Vector3(0, 1, 0);
    EXPECT_NEAR(glm::dot(p, out), 0.5f, PhysicsWorld::kContactSkin);  // beside the wall
    EXPECT_NEAR(glm::dot(p, along), 6.0f, 0.01f);  // 100 steps of 0.06 along it, unhindered
}

// The last argument builds each test's name from the case name, which therefore has to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Walls, SlideTest,
    ::testing::Values(SlideCase{"SphereAlongAStraightWall", true, 0, 1},
                      SlideCase{"BoxAlongAStraightWall", false, 0, 1},
                      SlideCase{"SphereAlongATurnedWall", true, 30, 1},
                      SlideCase{"BoxAlongATurnedWall", false, -60, 1},
                      SlideCase{"SphereAcrossTheSeamsOfAWallOfPieces", true, 0, 4},
                      SlideCase{"BoxAcrossTheSeamsOfAWallOfPieces", false, 0, 4}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return info.param.name; });

// The centres close from 4 apart by 0.2 a step and touch at a distance of 1, after 15 steps. No
// Pusher renews the velocities, so the other 15 steps show that the pair stays at rest and still
// counts as touching.
TEST_F(PhysicsTest, TwoDynamicBodiesMeetingHeadOnStopEachOtherHalfWay) {
    GameObject* left = Object("Left", {-2, 1, 0});
    Sphere(left, 0.5f);
    Body(left, {5, 0, 0});
    GameObject* right = Object("Right", {2, 1, 0});
    Sphere(right, 0.5f);
    Body(right, {-5, 0, 0});

    Steps(30);
    EXPECT_NEAR(left->transform.Position().x, -0.5f, 1e-4f);
    EXPECT_NEAR(right->transform.Position().x, 0.5f, 1e-4f);
    EXPECT_TRUE(world.Physics().IsTouching(*left->GetComponent<Collider>(),
                                           *right->GetComponent<Collider>()));
}

// The player touches the agent after ten steps, at x = -1, and goes on pushing for twenty more.
// The agent's position is compared exactly, so even a slight shift would fail.
TEST_F(PhysicsTest, AKinematicBodyBlocksADynamicOneAndIsNotPushed) {
    GameObject* agent = Object("Agent", {0, 1, 0});
    Sphere(agent, 0.5f);
    Body(agent, {}, true);
    GameObject* player = Object("Player", {-2, 1, 0});
    Sphere(player, 0.5f);
    Body(player);
    player->AddComponent<Pusher>()->velocity = {5, 0, 0};

    Steps(30);
    EXPECT_EQ(agent->transform.Position(), Vector3(0, 1, 0));
    EXPECT_NEAR(player->transform.Position().x, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ABodyPlacedDeepInAWallIsPushedOutTheShortWayAndMeetsWhatItLandsIn) {
    GameObject* wall = Object("Wall", {2, 1, 0});
    Box(wall, {2, 2, 4});  // x 1 … 3
    GameObject* mat = Object("Mat", {-0.35f, 1, 0});
    Box(mat, {1.3f, 2, 1}, true);  // x -1 … 0.3, out of reach before the push
    // The sphere's centre is inside the wall. Leaving through the face at x = 1 takes a move of
    // 0.7 to x = 0.5, far less than the 2.3 needed to the other side.
    GameObject* body = Object("Body", {1.2f, 1, 0});
    Sphere(body, 0.5f);
    Body(body);
    Listen(body);

    Steps(1);
    // After the push the sphere spans x 0 to 1 and overlaps the mat, which ends at 0.3; before it,
    // the sphere began at 0.7. The mat's enter in the same step shows that triggers are tested at
    // the corrected position.
    EXPECT_NEAR(body->transform.Position().x, 0.5f, 1e-5f);
    EXPECT_EQ(log, (Log{"1 Body.CollisionEnter(Wall)", "1 Body.TriggerEnter(Mat)"}));
}

TEST_F(PhysicsTest, AFloorSlabUnderABodyDoesNotStopIt) {
    GameObject* floor = Object("Floor", {0, -0.5f, 0});
    Box(floor, {20, 1, 20});
    GameObject* player = Object("Player", {0, 1, 0});
    Box(player, {1, 2, 1});  // its feet rest on the slab's top at y = 0
    Body(player, {5, 0, 0});
    Listen(player);

    Steps(10);
    EXPECT_NEAR(player->transform.Position().x, 1.0f, 1e-4f);
    // Resting on the slab is not even reported as a contact, so floors add no collision callbacks.
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- switching kinds

TEST_F(PhysicsTest, ASolidColliderSwitchedToTriggerTurnsTheContactIntoAnOverlapAndLetsTheBodyPass) {
    GameObject* player = Object("Player", {0, 1, 0});
    Box(player, {1, 2, 1});
    Body(player);
    player->AddComponent<Pusher>()->velocity = {5, 0, 0};
    Listen(player);
    GameObject* shelf = Object("Shelf", {1.5f, 1, 0});
    BoxCollider* shelfCollider = Box(shelf, {1, 2, 1});
    Listen(shelf);

    Steps(6);  // pressed against the shelf since step 5
    EXPECT_NEAR(player->transform.Position().x, 0.5f, 1e-4f);
    log.clear();
    // Takes effect in the next step, where both sides first hear the contact end and then the
    // overlap begin. A count of what an object is inside thus falls before it rises again.
    shelfCollider->isTrigger = true;
    Steps(1);
    EXPECT_EQ(log, (Log{"7 Player.CollisionExit(Shelf)", "7 Shelf.CollisionExit(Player)",
                        "7 Player.TriggerEnter(Shelf)", "7 Shelf.TriggerEnter(Player)"}));
    // With the step just run this makes 31 steps of 0.1 from x = 0.5, about 3.6, well past the
    // shelf's far face at x = 2.
    Steps(30);
    EXPECT_GT(player->transform.Position().x, 3.0f);  // passed through
    // Cuts off the step number, so the check does not depend on the exact step at which the player
    // leaves.
    EXPECT_EQ(log.back().substr(log.back().find(' ')), " Shelf.TriggerExit(Player)");
}

// ---------------------------------------------------------------- pairs that end

enum class Ending {
    SwitchOffBody,
    SwitchOffVolume,
    DisableBodyCollider,
    // Both colliders stay enabled here; the pair ends because neither side has an active body any
    // more.
    DisableRigidbody,
    DestroyBody,
    DestroyVolume,
    // Destroys the component alone. The object and its listener live on, so both sides hear the
    // exit.
    DestroyBodyCollider
};

// One way to end an overlap, with the side or sides that should hear about it.
struct EndingCase {
    const char* name;
    Ending ending;
    bool bodyHearsExit;  // the body's own listener is still active and hears the exit
    bool volumeHearsExit;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingTest : public PhysicsTest, public ::testing::WithParamInterface<EndingCase> {};

// Starts with the body resting inside the volume, ends the pair in one of the ways listed, and
// reads from the log that each remaining listener hears exactly one exit.
TEST_P(EndingTest, APairEndsWithOneExitToEachSideThatIsStillActive) {
    const EndingCase& c = GetParam();
    GameObject* volume = Object("Volume", {0, 1, 0});
    Box(volume, {4, 2, 4}, true);
    Listener* volumeHears = Listen(volume);
    GameObject* body = Object("Body", {0, 1, 0});
    SphereCollider* bodyCollider = Sphere(body, 0.5f);
    Rigidbody* rb = Body(body);
    Listener* bodyHears = Listen(body);
    // The handles tell whether an object still exists after the steps; the plain listener pointers
    // must not be followed once their object has been destroyed.
    const Handle<GameObject> bodyHandle(body), volumeHandle(volume);

    Steps(3);
    // Both sides must have entered first, or a missing exit later would prove nothing.
    ASSERT_EQ(volumeHears->inside, 1);
    ASSERT_EQ(bodyHears->inside, 1);
    log.clear();
    switch (c.ending) {
        case Ending::SwitchOffBody:
            body->SetActive(false);
            break;
        case Ending::SwitchOffVolume:
            volume->SetActive(false);
            break;
        case Ending::DisableBodyCollider:
            bodyCollider->SetEnabled(false);
            break;
        case Ending::DisableRigidbody:
            rb->SetEnabled(false);
            break;
        case Ending::DestroyBody:
            world.Destroy(body);
            break;
        case Ending::DestroyVolume:
            world.Destroy(volume);
            break;
        case Ending::DestroyBodyCollider:
            world.Destroy(bodyCollider);
            break;
    }
    Steps(5);

    // A destroyed object stays until the end of its frame, so that frame may still report
    // stays; then come the exits, and nothing after them.
    int exits = 0;
    for (const std::string& line : log) {
        EXPECT_EQ(line.find("Enter"), std::string::npos) << line;
        if (line.find("Exit") != std::string::npos)
            ++exits;
        else
            EXPECT_EQ(exits, 0) << line << " after an exit";
    }
    EXPECT_EQ(exits, int(c.bodyHearsExit) + int(c.volumeHearsExit));
    if (volumeHandle) {
        // A listener that was switched off keeps its count at 1, because no exit reached it.
        EXPECT_EQ(volumeHears->inside, c.volumeHearsExit ? 0 : 1);
    }
    if (bodyHandle) {
        EXPECT_EQ(bodyHears->inside, c.bodyHearsExit ? 0 : 1);
    }
    EXPECT_EQ(world.Physics().PairCount(), 0u);
}

// Switching off or destroying a whole object silences its own listener, so just the other side
// hears the exit. Where a single component goes, both sides hear it.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(EndingCase{"BodySwitchedOff", Ending::SwitchOffBody, false, true},
                      EndingCase{"VolumeSwitchedOff", Ending::SwitchOffVolume, true, false},
                      EndingCase{"BodyColliderDisabled", Ending::DisableBodyCollider, true, true},
                      EndingCase{"RigidbodyDisabled", Ending::DisableRigidbody, true, true},
                      EndingCase{"BodyDestroyed", Ending::DestroyBody, false, true},
                      EndingCase{"VolumeDestroyed", Ending::DestroyVolume, true, false},
                      EndingCase{"BodyColliderDestroyed", Ending::DestroyBodyCollider, true, true}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

TEST_F(PhysicsTest, ADestroyedObjectsExitArrivesAtTheEndOfTheFrameItWasDestroyedIn) {
    GameObject* volume = Object("Volume", {0, 1, 0});
    Box(volume, {4, 2, 4}, true);
    Listen(volume);
    GameObject* body = Object("Body", {0, 1, 0});
    Sphere(body, 0.5f);
    Body(body);

    Steps(1);
    log.clear();
    // Destruction waits for the end of the frame, so step 2 still finds the overlap and reports a
    // stay. The exit follows in the same frame and can still name the destroyed object.
    world.Destroy(body);
    Steps(1);
    EXPECT_EQ(log, (Log{"2 Volume.TriggerStay(Body)", "2 Volume.TriggerExit(Body)"}));
}

TEST_F(PhysicsTest, UnloadingASceneReportsNothingToItsOwnObjects) {
    GameObject* volume = Object("Volume", {0, 1, 0});
    Box(volume, {4, 2, 4}, true);
    Listen(volume);
    GameObject* body = Object("Body", {0, 1, 0});
    Sphere(body, 0.5f);
    Body(body);
    Listen(body);

    Steps(1);
    log.clear();
    world.LoadSceneNow(2);
    // Gives any late report from the old scene two steps in which to show up before the log is
    // checked.
    Steps(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Physics().ColliderCount(), 0u);
    EXPECT_EQ(world.Physics().PairCount(), 0u);
}

TEST_F(PhysicsTest, CallbacksMaySwitchOffAndDestroyObjectsWhileReportsAreBeingDelivered) {
    GameObject* volume = Object("Volume", {0, 1, 0});
    Box(volume, {6, 2, 2}, true);
    Listener* volumeHears = Listen(volume);
    GameObject* bodies[3];
    Listener* hears[3];
    for (int i = 0; i < 3; ++i) {
        // The bodies stand at x = -2, 0 and 2 inside a volume that spans -3 to 3, so all three
        // enter in step 1.
        bodies[i] = Object("B" + std::to_string(i + 1), {-2.0f + 2.0f * i, 1, 0});
        Sphere(bodies[i], 0.5f);
        Body(bodies[i]);
        hears[i] = Listen(bodies[i]);
    }
    // The volume switches the first body off and destroys the second as they enter; the
    // third switches the volume off when it enters it.
    volumeHears->react = [&](const std::string& what, Collider& other) {
        if (what != "TriggerEnter") return;
        // Takes effect at once: the first body is inactive before its own turn, so the log has no
        // enter from B1.
        if (other.gameObject == bodies[0]) bodies[0]->SetActive(false);
        // Destruction is deferred, so the second body still hears its enter in this step.
        if (other.gameObject == bodies[1]) world.Destroy(bodies[1]);
    };
    hears[2]->react = [&](const std::string& what, Collider&) {
        // By now the volume has heard all three enters. Being inactive, it hears no exits in step
        // 2, which leaves the third body's exit as the last report.
        if (what == "TriggerEnter") volume->SetActive(false);
    };

    Steps(3);
    EXPECT_EQ(log, (Log{"1 Volume.TriggerEnter(B1)", "1 Volume.TriggerEnter(B2)",
                        "1 B2.TriggerEnter(Volume)", "1 Volume.TriggerEnter(B3)",
                        "1 B3.TriggerEnter(Volume)", "2 B3.TriggerExit(Volume)"}));
    EXPECT_EQ(world.Physics().PairCount(), 0u);
}

TEST_F(PhysicsTest, ACallbackMayChangeRadiusAndTriggerFlagsForTheNextStep) {
    GameObject* volume = Object("Volume", {0, 1, 0});
    SphereCollider* sphere = Sphere(volume, 1.0f, true);
    Listener* volumeHears = Listen(volume);
    GameObject* body = Object("Body", {0, 1, 0});
    Sphere(body, 0.5f);
    Body(body);
    volumeHears->react = [&](const std::string& what, Collider&) {
        // The spheres share a centre, so even a radius of 0.1 overlaps, and step 2 reports a stay.
        if (what == "TriggerEnter") sphere->radius = 0.1f;  // still overlapping: stays
        // Set during step 2 and used in step 3, where the trigger exit comes before the collision
        // enter.
        if (what == "TriggerStay") sphere->isTrigger = false;
    };

    Steps(3);
    EXPECT_EQ(log, (Log{"1 Volume.TriggerEnter(Body)", "2 Volume.TriggerStay(Body)",
                        "3 Volume.TriggerExit(Body)", "3 Volume.CollisionEnter(Body)"}));
}

// ---------------------------------------------------------------- sizes and bodies

TEST_F(PhysicsTest, ASphereRadiusChangeIsUsedFromTheNextStep) {
    GameObject* walker = Object("Walker", {0, 1, 0});
    Body(walker, {}, true);
    // The shelf begins at x = 3.5, out of reach for a radius of 1 and well within a radius of 6.
    SphereCollider* reach = Sphere(walker, 1.0f, true);
    Listen(walker);
    GameObject* shelf = Object("Shelf", {4, 1, 0});
    shelf->layer = 6;
    Box(shelf, {1, 2, 1}, true);

    Steps(2);
    EXPECT_TRUE(log.empty());
    reach->radius = 6;  // the rush hour widens the reach
    Steps(1);
    // Shrinks the reach again after the enter in step 3, so step 4 reports the exit although
    // nothing has moved.
    reach->radius = 1;
    Steps(1);
    EXPECT_EQ(log, (Log{"3 Walker.TriggerEnter(Shelf)", "4 Walker.TriggerExit(Shelf)"}));
}

// The numbers need both scales: unscaled, the sphere would reach x = 1 and the pile would begin at
// 2.4. Scaling just one of them still leaves a gap, while with both the sphere reaches 2 and the
// pile begins at 1.9.
TEST_F(PhysicsTest, WorldScaleAppliesToColliderSizes) {
    GameObject* parent = Object("Parent", {0, 0, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    GameObject* walker = Object("Walker", {0, 1, 0}, parent);
    Body(walker, {}, true);
    Sphere(walker, 1.0f, true);  // radius 2 in the world
    Listen(walker);
    GameObject* pile = Object("Pile", {2.9f, 1, 0});
    pile->transform.SetLocalScale({2, 1, 1});
    Box(pile, {1, 2, 1}, true);  // 2 wide: reaches from x = 1.9

    Steps(1);
    EXPECT_EQ(log, (Log{"1 Walker.TriggerEnter(Pile)"}));
}

TEST_F(PhysicsTest, OverlappingCollidersWithoutARigidbodyFormNoPair) {
    GameObject* a = Object("A", {0, 1, 0});
    Box(a, {2, 2, 2}, true);
    Listen(a);
    GameObject* b = Object("B", {0.5f, 1, 0});
    Box(b, {2, 2, 2});
    Listen(b);

    Steps(3);
    EXPECT_TRUE(log.empty());
    // A kinematic body on one side is enough to form the pair, and one trigger among the two
    // colliders makes it an overlap instead of a contact.
    Rigidbody* body = Body(b, {}, true);
    Steps(1);
    body->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(log, (Log{"4 A.TriggerEnter(B)", "4 B.TriggerEnter(A)", "5 A.TriggerExit(B)",
                        "5 B.TriggerExit(A)"}));
}

TEST_F(PhysicsTest, CollidersOfOneBodyNeverPairWithEachOther) {
    GameObject* player = Object("Player", {0, 1, 0});
    Body(player);
    Box(player, {1, 2, 1});
    Listen(player);
    // As a child of the player, the item has its collider on the player's body. If the two paired,
    // the item inside the player's box would push the player away, so the exact position check
    // matters here.
    GameObject* item = Object("Item", {0, 1.5f, 0}, player);  // a carried product
    Box(item, {0.5f, 0.5f, 0.5f});

    Steps(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(player->transform.Position(), Vector3(0, 1, 0));
}

// ---------------------------------------------------------------- queries and input

struct OverlapCase {
    const char* name;
    uint32_t mask;
    bool includeTriggers;
    std::vector<std::string> expected;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<OverlapCase> {};

// The query runs before any step and without any rigidbody, so colliders must be findable as soon
// as they are added.
TEST_P(OverlapTest, OverlapSphereFindsCollidersByLayerAndKindInRegistrationOrder) {
    const OverlapCase& c = GetParam();
    auto add = [&](const char* name, Vector3 p, int layer, bool trigger) {
        GameObject* go = Object(name, p);
        go->layer = layer;
        Box(go, {1, 2, 1}, trigger);
    };
    add("Shelf", {1, 1, 0}, 6, true);
    add("Pile", {-1, 1, 0}, 11, true);
    // Its near face is at z = 0.7, inside the query radius of 1.
    add("Wall", {0, 1, 1.2f}, 0, false);
    // Shares the shelf's layer and kind, so distance alone must keep it out of the results.
    add("Far", {5, 1, 0}, 6, true);

    std::vector<Collider*> found;
    const size_t n =
        world.Physics().OverlapSphere({0, 1, 0}, 1.0f, found, c.mask, c.includeTriggers);
    std::vector<std::string> names;
    for (Collider* col : found) names.push_back(col->gameObject->name);
    EXPECT_EQ(n, found.size());
    EXPECT_EQ(names, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, OverlapTest,
    ::testing::Values(
        OverlapCase{"AllLayers", kAllLayers, true, {"Shelf", "Pile", "Wall"}},
        OverlapCase{"SolidOnly", kAllLayers, false, {"Wall"}},
        OverlapCase{"ShelvesOnly", LayerMaskOf(6), true, {"Shelf"}},
        OverlapCase{"ShelvesAndPiles", LayerMaskOf(6) | LayerMaskOf(11), true, {"Shelf", "Pile"}},
        OverlapCase{"NoLayer", 0, true, {}}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// Queries between steps see colliders where they are now, not where the last step left them.
TEST_F(PhysicsTest, OverlapSphereSeesAColliderMovedSinceTheLastStep) {
    GameObject* box = Object("Box", {0, 1, 0});
    Box(box, {1, 2, 1}, true);
    Steps(1);
    std::vector<Collider*> found;
    EXPECT_EQ(world.Physics().OverlapSphere({0, 1, 0}, 0.5f, found), 1u);
    // No tick follows, so the query has to read the transform itself. The vector is reused between
    // calls, and each result counts that call's hits alone.
    box->transform.SetPosition({6, 1, 0});
    EXPECT_EQ(world.Physics().OverlapSphere({0, 1, 0}, 0.5f, found), 0u);
    EXPECT_EQ(world.Physics().OverlapSphere({6, 1, 0}, 0.5f, found), 1u);
    // At 20 wide and centred on x = 6 the box spans -4 to 16, so it covers the origin again
    // without having moved.
    box->GetComponent<BoxCollider>()->size = {20, 2, 1};
    EXPECT_EQ(world.Physics().OverlapSphere({0, 1, 0}, 0.5f, found), 1u);
}

TEST_F(PhysicsTest, BadInputIsReportedOnceAndGivesAHarmlessResult) {
    GameObject* walker = Object("Walker", {0, 1, 0});
    // The NaN velocity must not reach the position, which is compared at the end.
    Body(walker, {std::nanf(""), 0, 0});
    SphereCollider* reach = Sphere(walker, -1.0f, true);
    // Starts with an entry so that the refused query can be seen to empty it.
    std::vector<Collider*> found{reach};

    ScopedLogCapture capture;
    world.Physics().Step(0);
    EXPECT_EQ(world.Physics().OverlapSphere({0, 0, 0}, -2, found), 0u);
    EXPECT_TRUE(found.empty());
    Steps(3);
    // One line for each of the four faults. The bad velocity and radius are still there in all
    // three steps, so this also shows that they are not reported again each step.
    EXPECT_EQ(capture.lines.size(), 4u);
    EXPECT_TRUE(capture.Contains("physics: step of 0"));
    EXPECT_TRUE(capture.Contains("physics: OverlapSphere needs"));
    EXPECT_TRUE(capture.Contains("physics: body 'Walker' has a non-finite velocity"));
    EXPECT_TRUE(capture.Contains("physics: sphere collider on 'Walker' has a negative"));
    EXPECT_EQ(walker->transform.Position(), Vector3(0, 1, 0));
}

TEST_F(PhysicsTest, TheSceneDumpListsColliderAndBodyFields) {
    GameObject* go = Object("Player", {0, 0, 0});
    Box(go, {1, 2, 3}, true)->center = {0, 1, 0};
    Body(go, {1, 0, 0}, true);
    // Components are listed in the order they were added, so the collider is entry 0 and the body
    // entry 1.
    const nlohmann::json dump = DumpObject(*go);
    const nlohmann::json& box = dump["components"][0]["fields"];
    EXPECT_EQ(box["isTrigger"], true);
    EXPECT_EQ(box["size"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(box["center"], nlohmann::json::array({0.0, 1.0, 0.0}));
    const nlohmann::json& body = dump["components"][1]["fields"];
    EXPECT_EQ(body["velocity"], nlohmann::json::array({1.0, 0.0, 0.0}));
    EXPECT_EQ(body["isKinematic"], true);
}

// ---------------------------------------------------------------- determinism

uint64_t RunCrowd() {
    World world;
    world.RegisterScene(1, "Crowd", [](Scene& s) {
        for (int i = 0; i < 4; ++i) {  // a pen of four walls
            GameObject* wall = s.CreateObject("Wall");
            const bool alongX = i < 2;
            // The first two walls stand at z = -6 and 6, the other two at x = -6 and 6. At 13 long
            // they overlap at the corners and leave no gap to escape through.
            const float side = (i % 2 == 0) ? -6.0f : 6.0f;
            wall->transform.SetPosition(alongX ? Vector3(0, 1, side) : Vector3(side, 1, 0));
            wall->AddComponent<BoxCollider>()->size =
                alongX ? Vector3(13, 2, 1) : Vector3(1, 2, 13);
        }
        for (int i = 0; i < 9; ++i) {
            GameObject* volume = s.CreateObject("Volume");
            volume->transform.SetPosition({-3.0f + 3.0f * (i % 3), 1, -3.0f + 3.0f * (i / 3)});
            auto* box = volume->AddComponent<BoxCollider>();
            box->size = {1.5f, 2, 1.5f};
            box->isTrigger = true;
        }
    });
    world.LoadSceneNow(1);
    std::vector<Listener*> listeners;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = world.CreateObject("Walker");
        go->transform.SetPosition(
            {world.random.Range(-5.0f, 5.0f), 1, world.random.Range(-5.0f, 5.0f)});
        go->AddComponent<SphereCollider>()->radius = 0.4f;
        go->AddComponent<Rigidbody>()->velocity = {world.random.Range(-4.0f, 4.0f), 0,
                                                   world.random.Range(-4.0f, 4.0f)};
        // The log is left null; the listener serves here for its count alone.
        listeners.push_back(go->AddComponent<Listener>());
    }
    uint64_t hash = 1469598103934665603ull;
    for (int step = 0; step < 200; ++step) {
        world.Tick(kStep);
        for (Listener* l : listeners) {
            const Vector3 p = l->transform().Position();
            // Adding the count catches runs that differ in their callbacks while the positions
            // agree.
            for (float v : {p.x, p.z, float(l->inside)}) {
                uint32_t bits;
                // Hashes the exact bits, so the smallest rounding difference changes the result.
                // Copying them avoids reading a float through an integer pointer, which the
                // language does not allow.
                std::memcpy(&bits, &v, sizeof bits);
                // Multiplying after each value makes the result depend on the order as well as on
                // the values.
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
    }
    return hash;
}

// Compares two runs with each other and not with a stored number, so a deliberate change to the
// physics does not break it as long as both runs agree.
TEST(PhysicsDeterminism, TheSameCrowdStepsTheSameWayTwice) {
    EXPECT_EQ(RunCrowd(), RunCrowd());
}

}  // namespace
}  // namespace sf
