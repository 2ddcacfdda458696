/*
 * Walks a new player through eight steps in a fixed order kept by one saved number, the index of
 * the next step to show. A trigger calls PlayTutorial, whose routine waits for a fitting moment
 * and then runs the step; ShowStep lets it through only if the saved index matches and nothing
 * else is on screen. The step points the camera at its object, holds the player still and types
 * its text, after which OK appears. CompleteTutorial undoes all that and saves the next index, so
 * steps cannot be skipped or replayed.
 */
#include "progression/TutorialManager.h"

#include <string>
#include <variant>

#include "core/AreaLoader.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/Keys.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/ParticleBurst.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/CameraFollower.h"
#include "player/PlayerController.h"
#include "services/AnalyticsManager.h"
#include "services/AudioManager.h"
#include "services/GDPRControl.h"
#include "services/HapticManager.h"

namespace sf {

namespace {

// Seconds each step waits after its trigger, so the player sees what just happened first.
constexpr float kPreDelay[TutorialManager::kStepCount] = {1.25f, 0.5f, 1.5f, 0.5f,
                                                          1.0f,  1.0f, 1.0f, 0.75f};
constexpr float kSecondsPerCharacter = 0.015f;
constexpr float kShowSmoothing = 0.75f;  // the camera's smoothing while it shows an object
constexpr float kFollowSmoothing = 0.2f;
constexpr float kOkDelay = 1.0f;  // after the last letter, so the text is read before OK
constexpr std::string_view kSpriteTag = "<sprite=0>";
constexpr std::string_view kHiddenOpen = "<#00000000>";
constexpr std::string_view kHiddenClose = "</color>";

}  // namespace

void TutorialManager::Awake() {
    // Called for its side effect: a damaged saved index is repaired before Start reads it.
    SavedIndex(GetWorld().GetServices().Saves());
}

// Returns the next step to show, 0 to 8, where 8 means that all are done. A missing key gives the
// key's default and writes nothing; a value of the wrong type or out of range is replaced in the
// store by 8, so the log line is not repeated on later reads.
int TutorialManager::SavedIndex(SaveStore& saves) {
    const std::string_view key = Keys::TutorialIndex.Name();
    const StoreValue* stored = saves.Lookup(key);
    if (!stored) return Keys::TutorialIndex.Int();
    const int32_t* index = std::get_if<int32_t>(stored);
    if (index && *index >= 0 && *index <= kStepCount) return *index;
    // A damaged counter must not trap the player under a vignette: count the tutorial done.
    LogLine("tutorial", index ? "saved TutorialIndex " + std::to_string(*index) +
                                    " is outside 0 to 8; treating the tutorial as finished"
                              : std::string("saved TutorialIndex is not a whole number; treating "
                                            "the tutorial as finished"));
    saves.SetInt(key, kStepCount);
    return kStepCount;
}

void TutorialManager::Start() {
    // Room for the longest instruction with its tags, so typing never grows the strings.
    fullText_.reserve(128);
    // A text of 128 characters plus 11 for the opening and 8 for the closing hiding tag makes 147,
    // which fits in 160.
    if (InstructionText) InstructionText->text.reserve(160);
    const int index = SavedIndex(GetWorld().GetServices().Saves());
    // Only the first step starts by itself; the later ones wait for a call to PlayTutorial.
    if (index == 0) PlayTutorial(0);
    // ThirdTutorial switches the aura on and CompleteTutorial leaves it on, so a game loaded again
    // at index 3 has to bring it back.
    if (index == 3 && aura) aura->SetActive(true);
}

void TutorialManager::Update() {
    // Other parts let the player go when their own wait ends (an unlock, consent); a step
    // on screen keeps the player still until OK.
    if (onScreen_ >= 0 && playerController && playerController->canMove)
        playerController->canMove = false;
}

void TutorialManager::OnDisable() {
    waiting_ = 0;  // switching off stops the waiting routines; their triggers may come again
}

bool TutorialManager::LoadingAndConsentSettled() const {
    // Without a loader or a consent control (a shop loaded on its own, in tests and tools)
    // nothing waits for them.
    const bool loaded = !AreaLoader::instance || AreaLoader::instance->loadingCompleted;
    const bool consent = !GDPRControl::Instance || GDPRControl::Instance->GDPRApplied;
    return loaded && consent;
}

// Does nothing from area 2 on, or without a DataManager. A step outside 0 to 7 gets no bit and no
// delay, and RunStep ignores it.
void TutorialManager::PlayTutorial(int step) {
    if (!DataManager::Instance || DataManager::Instance->areaNumber >= 2) return;
    if (step >= 0 && step < kStepCount) {
        // Each step owns one bit of waiting_: step 3 has the value 8, so steps can wait side by
        // side without blocking each other.
        const unsigned bit = 1u << step;
        if (waiting_ & bit) return;  // one wait per step: a second trigger adds nothing
        waiting_ |= bit;
    }
    StartRoutine(PlayTutorialIndex(step));
}

Routine TutorialManager::PlayTutorialIndex(int step) {
    // The order of the waits matters. The delay starts only after loading and consent, so it is
    // not spent behind them, and the check for open UI comes last, so a panel opened during the
    // delay still holds the step back.
    co_await WaitUntil{[this] { return LoadingAndConsentSettled(); }};
    if (step >= 0 && step < kStepCount) co_await WaitForSeconds{kPreDelay[step]};
    co_await WaitWhile{[] { return DataManager::Instance && DataManager::Instance->UIOpened; }};
    // Cleared before the step runs, whether or not it gets shown: a step refused because its turn
    // has not come can then be triggered again later.
    if (step >= 0 && step < kStepCount) waiting_ &= ~(1u << step);
    RunStep(step);
}

void TutorialManager::RunStep(int step) {
    switch (step) {
        case 0:
            FirstTutorial();
            break;
        case 1:
            SecondTutorial();
            break;
        case 2:
            ThirdTutorial();
            break;
        case 3:
            FourthTutorial();
            break;
        case 4:
            FifthTutorial();
            break;
        case 5:
            SixthTutorial();
            break;
        case 6:
            SeventhTutorial();
            break;
        case 7:
            EighthTutorial();
            break;
        default:
            break;
    }
}

void TutorialManager::FirstTutorial() {
    ShowStep(0, appleStorage, Constants::FirstTutorialText);
}

void TutorialManager::SecondTutorial() {
    ShowStep(1, shelf, Constants::SecondTutorialText);
}

void TutorialManager::ThirdTutorial() {
    // Repeats the test in ShowStep because the arrow and the aura are changed before that call; a
    // trigger out of turn must leave them alone.
    if (SavedIndex(GetWorld().GetServices().Saves()) != 2 || onScreen_ >= 0) return;
    if (arrow) {
        arrow->SetActive(true);
        // Ends an earlier bob first, so that two endless tweens never pull at the same arrow. The
        // new one swings between the present height and one unit below it.
        GetWorld().Tweens().Kill(arrow);
        const float y = arrow->transform.LocalPosition().y;
        GetWorld()
            .Tweens()
            .LocalMoveY(arrow, y - 1.0f, 0.5f)
            .SetEase(Ease::InBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    if (aura) aura->SetActive(true);
    ShowStep(2, cashCounter, Constants::ThirdTutorialText);
}

void TutorialManager::FourthTutorial() {
    ShowStep(3, unlock, Constants::FourthTutorialText);
}

void TutorialManager::FifthTutorial() {
    // Tested here as well as in ShowStep, or a trigger out of turn would bounce the staff object
    // and fire the confetti.
    if (SavedIndex(GetWorld().GetServices().Saves()) != 4 || onScreen_ >= 0) return;
    if (staff) {
        TweenManager& tweens = GetWorld().Tweens();
        // The scaling runs from 0.95 s to 1.10 s and the punch starts at 1.12 s, so the two never
        // drive the scale at the same time.
        tweens.Scale(staff, 1.0f, 0.15f).SetEase(Ease::Linear).SetDelay(0.95f);
        // The bounce ends on a wallet refresh, so the hire prices that just appeared show.
        tweens.PunchScale(staff, Vector3(0.2f), 0.5f, 10, 1).SetDelay(1.12f).OnComplete([] {
            if (CashManager::instance) CashManager::instance->UpdateMoney(0);
        });
    }
    if (confetti) {
        confetti->gameObject->SetActive(true);
        confetti->Play();
    }
    ShowStep(4, staff, Constants::FifthTutorialText);
}

void TutorialManager::SixthTutorial() {
    ShowStep(5, staff, Constants::SixthTutorialText);
}

void TutorialManager::SeventhTutorial() {
    GameObject* truck = TruckManager::instance ? TruckManager::instance->gameObject : nullptr;
    ShowStep(6, truck, Constants::SeventhTutorialText);
}

void TutorialManager::EighthTutorial() {
    // Child indices count from zero, so the camera is sent to the navigator's second child.
    Transform* target = MapNavigator ? MapNavigator->transform.GetChild(1) : nullptr;
    ShowStep(7, target ? target->gameObject : nullptr, Constants::EighthTutorialText);
}

void TutorialManager::ShowStep(int step, GameObject* target, std::string_view text) {
    // A second call while a step is up (its trigger fired again) would restart the typing.
    if (SavedIndex(GetWorld().GetServices().Saves()) != step || onScreen_ >= 0) return;
    // From here until CompleteTutorial sets it back to -1, Update keeps the player still and other
    // steps are refused.
    onScreen_ = step;
    if (cam) {
        cam->smoothSpeed = kShowSmoothing;
        // With no target the camera keeps following what it followed before, and the step still
        // shows its text.
        if (target) cam->target = &target->transform;
    }
    TextPanelAppearAnimation();
    if (InstructionText)
        StartRoutine(Textanimation(InstructionText, text, kSecondsPerCharacter, false, false));
}

void TutorialManager::TextPanelAppearAnimation() {
    if (TutorialPanel) TutorialPanel->SetActive(true);
    if (vignette) vignette->SetActive(true);
    if (!textPanel) return;
    textPanel->SetActive(true);
    // The last step left the panel at full size, so it is set to zero for the pop-in to play
    // again.
    textPanel->transform.SetLocalScale(Vector3(0.0f));
    GetWorld().Tweens().Scale(textPanel, 1.0f, 0.5f).SetEase(Ease::OutBack);
}

// Types the text by rewriting the field once per character, then schedules the OK button. It
// suspends between letters, so whatever it reads afterwards must still be alive.
Routine TutorialManager::Textanimation(Text* field, std::string_view text,
                                       float secondsPerCharacter, bool /*enableInstruction*/,
                                       bool /*enableCashCollect*/) {
    if (playerController) playerController->canMove = false;
    // The member copy keeps the view below valid across the waits. One buffer is enough, as
    // ShowStep allows one step at a time.
    fullText_.assign(text);
    const std::string_view full = fullText_;
    const bool hasSprite = full.find(kSpriteTag) != std::string_view::npos;
    if (hasSprite) field->spriteColor = {0, 0, 0, 0};
    // This finds the first tag of any kind, so a sprite tag has to come before other tags in the
    // text to be passed in one step.
    const size_t tagAt = full.find('<');
    size_t index = 0;
    while (true) {
        // Tested after the wait for the last letter; an empty text comes straight here. For 60
        // characters, typing takes at least 0.9 s and OK follows a second later.
        if (index >= full.size()) {
            GetWorld()
                .Tweens()
                .DelayedCall(kOkDelay,
                             [this] {
                                 // The step may have been closed during the delay, and OK must not
                                 // pop up without one.
                                 if (!ok || onScreen_ < 0) return;
                                 ok->transform.SetLocalScale(Vector3(0.0f));
                                 GetWorld().Tweens().Scale(ok, 1.0f, 0.25f).SetEase(Ease::OutBack);
                                 ok->SetActive(true);
                             })
                .SetLink(this);
            co_return;
        }
        // The tag is ten characters long: if it starts at 12, the index goes from 12 to 22 in one
        // pass and the sprite turns visible.
        if (hasSprite && index == tagAt) {
            index += kSpriteTag.size();
            field->spriteColor = {1, 1, 1, 1};
        } else {
            ++index;
        }
        // Counts characters of the source text, tags included, for Inspect to report.
        revealed_ = static_cast<int>(index);
        // Everything is laid out every time; only the colour of the rest hides it.
        std::string& shown = field->text;
        // Taking substr of a view copies nothing, and the appends use the room reserved in Start.
        shown.assign(full.substr(0, index));
        shown.append(kHiddenOpen);
        shown.append(full.substr(index));
        shown.append(kHiddenClose);
        co_await WaitForSeconds{secondsPerCharacter};
    }
}

// Closes the step on screen and hands control back. The first line also makes a second press of OK
// harmless, since without it the index would move on twice and skip a step.
void TutorialManager::CompleteTutorial() {
    if (onScreen_ < 0) return;  // OK is only on screen with a step
    onScreen_ = -1;
    for (GameObject* go : {vignette, ok, textPanel, TutorialPanel})
        if (go) go->SetActive(false);
    if (cam) {
        cam->smoothSpeed = kFollowSmoothing;
        if (player) cam->target = &player->transform;
    }
    // Works only together with the reset of onScreen_ above; otherwise Update would take movement
    // away again on the next frame.
    if (playerController) playerController->canMove = true;
    SaveStore& saves = GetWorld().GetServices().Saves();
    // The index also counts the finished steps: closing step 2 saves 3, which is the only step
    // ShowStep will then accept. Closing step 7 saves 8, which matches no step and ends the
    // tutorial.
    const int index = SavedIndex(saves) + 1;
    saves.SetInt(Keys::TutorialIndex.Name(), index);
    // Analytics receives the new index, so the first step is reported as 1 and the last as 8.
    AnalyticsManager::Instance(GetWorld())->SendTutorialComplete(index);
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound, 1);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
}

bool TutorialManager::OkShown() const {
    return ok && ok->ActiveInHierarchy();
}

void TutorialManager::Inspect(Inspector& v) {
    v.Field("vignette", vignette);
    v.Field("textPanel", textPanel);
    v.Field("InstructionText", InstructionText);
    v.Field("player", player);
    v.Field("appleStorage", appleStorage);
    v.Field("shelf", shelf);
    v.Field("unlock", unlock);
    v.Field("staff", staff);
    v.Field("cashCounter", cashCounter);
    v.Field("ok", ok);
    v.Field("aura", aura);
    v.Field("arrow", arrow);
    v.Field("MapNavigator", MapNavigator);
    v.Field("TutorialPanel", TutorialPanel);
    v.Field("DisableTutorial", DisableTutorial);
    v.Field("stepOnScreen", onScreen_);
    v.Field("okShown", OkShown());
    v.Field("revealed", revealed_);
}

}  // namespace sf
