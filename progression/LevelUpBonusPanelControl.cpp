/*
 * Runs a level-up claim from offer to payout. EnablePanel opens the offer, and the plain button,
 * or the ad reward through GiveClaim2X, ends in Claim, which pays, swaps the offer for a typed
 * message and schedules DisablePanel. Ad events only change the picture on the double button.
 * claiming_ spans the time from a claim to DisablePanel and keeps a second one out.
 */
#include "progression/LevelUpBonusPanelControl.h"

#include "money/CashManager.h"
#include "money/ExplodeCash.h"
#include "platform/Ads.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "upgrades/PlayerUpgradeManager.h"
#include "upgrades/RewardedAds.h"

namespace sf {

namespace {
constexpr int kBonusPerLevel = 25;
constexpr float kMessageSeconds = 1.25f;
constexpr std::string_view kLevelUpdated = "LEVEL UPDATED";
constexpr int kBurstPictures = 8;

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void LevelUpBonusPanelControl::Awake() {
    Instance = this;
    // The typing animation's text: the message with its colour tags.
    if (levelUpdateText) levelUpdateText->text.reserve(kLevelUpdated.size() + 64);
    // One burst is instantiated here and reused by later claims. Without a prefab or a
    // moneyDisplay burst_ stays null, and Claim pays without the effect.
    if (uiExplodeCash.build && moneyDisplay) {
        GameObject* go = GetWorld().Instantiate(uiExplodeCash, moneyDisplay->gameObject);
        burst_ = go ? go->GetComponent<ExplodeCash>() : nullptr;
        if (burst_) burst_->Prepare(moneyDisplay, kBurstPictures);
    }
}

void LevelUpBonusPanelControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelUpBonusPanelControl::OnEnable() {
    GetWorld().GetServices().Ads().callbacks.Subscribe(this,
                                                       [this](const AdEvent& e) { OnAdEvent(e); });
}

void LevelUpBonusPanelControl::OnDisable() {
    GetWorld().GetServices().Ads().callbacks.Unsubscribe(this);
}

// Loaded asks again whether a rewarded ad is available, while Displayed switches to the no-ads
// picture without asking.
void LevelUpBonusPanelControl::OnAdEvent(const AdEvent& e) {
    if (e.format != AdFormat::Rewarded) return;
    if (e.type == AdEventType::Loaded)
        UpdateClaim2XButton();
    else if (e.type == AdEventType::Displayed)
        ShowPicture(Claim2XButtonImage, NoAdsSprite);
}

void LevelUpBonusPanelControl::EnablePanel() {
    // A new opening may pay again, and the pieces that OnLevelUpdated hid for the last message are
    // switched back on. At level 3 the text reads "$75".
    claiming_ = false;
    Show(titleText, true);
    Show(claimButton, true);
    Show(Claim2XButton, true);
    if (BonusText) {
        BonusText->gameObject->SetActive(true);
        const int level = playerUpgradeManager ? playerUpgradeManager->currentLevel : 1;
        BonusText->text = "$" + std::to_string(kBonusPerLevel * level);
    }
    // Grows the panel back from the zero scale that DisablePanel leaves.
    GetWorld().Tweens().Scale(gameObject, 1.0f, 0.25f).SetEase(Ease::OutBack);
    gameObject->SetActive(true);
    UpdateClaim2XButton();
}

void LevelUpBonusPanelControl::UpdateClaim2XButton() {
    ShowPicture(Claim2XButtonImage,
                RewardedAds::isRewardedAvailable(GetWorld()) ? HasAdsSprite : NoAdsSprite);
}

void LevelUpBonusPanelControl::OnClaimButtonPressed() {
    Claim(1, claimButton);
}

void LevelUpBonusPanelControl::OnClaim2XButtonPressed() {
    // Pressing only asks for the ad; the money comes later through GiveClaim2X. claiming_ is
    // therefore not set here, and an ad that brings no reward leaves the panel usable.
    if (claiming_) return;
    if (RewardedAds::isRewardedAvailable(GetWorld()))
        RewardedAds::ShowRewardedVideo(GetWorld(), adPlacements::cash_multiplier);
    else
        RewardedAds::rewardedVideoNotAvailable(GetWorld(), adPlacements::cash_multiplier);
}

void LevelUpBonusPanelControl::GiveClaim2X() {
    Claim(2, Claim2XButton);
}

void LevelUpBonusPanelControl::Claim(int multiplier, GameObject* from) {
    // Once per opening: a second press in the same frame, or a reward that arrives after a
    // plain claim, pays nothing more.
    if (claiming_ || !playerUpgradeManager || !playerUpgradeManager->ShouldUpdateLevel) return;
    claiming_ = true;
    World& world = GetWorld();
    if (burst_ && moneyDisplay && from)
        burst_->InitiateExplode(moneyDisplay, {200, 100}, moneyDisplay, &from->transform,
                                kBurstPictures);
    // Worked out before UpdateLevelWithBonus is called, so it rests on the level the offer was
    // made for: at level 4 a plain claim pays 100 and a doubled one 200.
    if (CashManager::instance)
        CashManager::instance->UpdateMoney(multiplier * kBonusPerLevel *
                                           playerUpgradeManager->currentLevel);
    OnLevelUpdated();
    playerUpgradeManager->UpdateLevelWithBonus(kMessageSeconds);
    // The upgrade manager and the closing call get the same 1.25 s, so they stay in step if the
    // constant changes. SetLink ties the call to this component, which the lambda captures.
    world.Tweens().DelayedCall(kMessageSeconds, [this] { DisablePanel(); }).SetLink(this);
}

void LevelUpBonusPanelControl::OnLevelUpdated() {
    Show(titleText, false);
    Show(claimButton, false);
    Show(Claim2XButton, false);
    if (BonusText) BonusText->gameObject->SetActive(false);
    if (levelUpdateText) {
        levelUpdateText->gameObject->SetActive(true);
        // Thirteen characters at 0.03 s each take about 0.4 s, which leaves the finished message
        // readable until the panel closes.
        StartRoutine(Textanimation(levelUpdateText, std::string(kLevelUpdated), 0.03f));
    }
}

void LevelUpBonusPanelControl::DisablePanel() {
    if (levelUpdateText) levelUpdateText->gameObject->SetActive(false);
    // An opening tween still running would scale the panel up again, so it is killed before the
    // scale is set to zero. The object itself stays active.
    GetWorld().Tweens().Kill(gameObject);
    transform().SetLocalScale(Vector3(0.0f));
    claiming_ = false;
    if (playerUpgradeManager) playerUpgradeManager->OpenPanel();
}

// Takes the text by value because the routine outlives the call that started it. Each pass
// rewrites the whole field: after three letters of "LEVEL UPDATED" it holds "LEV<#00000000>EL
// UPDATED</color>".
Routine LevelUpBonusPanelControl::Textanimation(Text* field, std::string text, float perCharacter) {
    constexpr std::string_view kSpriteTag = "<sprite=0>";
    const size_t tagAt = text.find(kSpriteTag);
    const bool hasSprite = tagAt != std::string::npos;
    if (hasSprite) field->spriteColor.a = 0;
    size_t index = 0;
    while (index < text.size()) {
        // The sprite tag is passed in one step, since half a tag would show as plain letters. The
        // sprite has its own colour, hidden at the start and made opaque here.
        if (hasSprite && index == tagAt) {
            index += kSpriteTag.size();
            field->spriteColor = {1, 1, 1, 1};
        } else {
            index += 1;
        }
        field->text.assign(text, 0, index);
        field->text += "<#00000000>";
        field->text.append(text, index, std::string::npos);
        field->text += "</color>";
        co_await WaitForSeconds{perCharacter};
    }
}

// The active flag alone is not enough, because DisablePanel closes by scale; a panel counts as
// open once it has grown past half size.
bool LevelUpBonusPanelControl::IsOpen() const {
    return gameObject->ActiveSelf() && transform().LocalScale().x > 0.5f;
}

void LevelUpBonusPanelControl::Inspect(Inspector& v) {
    v.Field("open", IsOpen());
    v.Field("bonus", BonusText ? BonusText->text : std::string());
    v.Field("claiming", claiming_);
}

}  // namespace sf
