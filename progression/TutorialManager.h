// The step tutorial of the first shop: eight steps, each started by the game's own events
// through PlayTutorial. A step waits for the loading screen and consent, its pre-delay and
// any open panel; then it turns the camera to its object, darkens the screen, types its
// instruction letter by letter and waits for OK. The saved TutorialIndex is the next step to
// show (8 once finished), so each step shows in order and once. Nothing shows outside area 1.
#pragma once

#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

namespace sf {

class CameraFollower;
class ParticleBurst;
class PlayerController;
class SaveStore;
class Text;

class TutorialManager : public Component {
public:
    static constexpr int kStepCount = 8;  // TutorialIndex once the tutorial is over

    GameObject* vignette = nullptr;   // full-screen dark image
    GameObject* textPanel = nullptr;  // the instruction panel
    Text* InstructionText = nullptr;  // its text
    GameObject* player = nullptr;
    // What the camera turns to.
    GameObject* appleStorage = nullptr;
    GameObject* shelf = nullptr;
    GameObject* unlock = nullptr;
    GameObject* staff = nullptr;  // the staff desk; grows in at step 4
    GameObject* cashCounter = nullptr;
    CameraFollower* cam = nullptr;
    PlayerController* playerController = nullptr;
    GameObject* ok = nullptr;             // the OK button
    ParticleBurst* confetti = nullptr;    // thrown over the staff desk at step 4
    GameObject* aura = nullptr;           // the highlight at the cashier's place
    GameObject* arrow = nullptr;          // the pointer that bobs over the counter
    GameObject* MapNavigator = nullptr;   // the map pointer; its second child is a camera target
    GameObject* TutorialPanel = nullptr;  // the tutorial's screen layer
    bool DisableTutorial = false;         // not read by the tutorial

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Starts the wait for a step in shop area 1; the step shows only if it is the current one.
    void PlayTutorial(int step);

    // The steps; each returns at once unless it is the current one.
    void SecondTutorial();
    void ThirdTutorial();
    void FourthTutorial();
    void FifthTutorial();
    void SixthTutorial();
    void SeventhTutorial();
    void EighthTutorial();

    // Pops the instruction panel in.
    void TextPanelAppearAnimation();
    // Types `text` into `field` letter by letter; the unrevealed rest is laid out but
    // transparent so the letters never move. The two flags have no effect.
    Routine Textanimation(Text* field, std::string_view text, float secondsPerCharacter,
                          bool enableInstruction, bool enableCashCollect);
    // The OK button's handler: closes the step and counts it done.
    void CompleteTutorial();

    // The saved step, with a damaged value (below 0 or above 8) written back as finished,
    // with one line on stderr.
    static int SavedIndex(SaveStore& saves);
    // True once the loading screen is gone and consent is settled (or those managers are
    // not in the game).
    bool LoadingAndConsentSettled() const;

    // What the screen shows now, for the bot, tests and tools.
    int StepOnScreen() const { return onScreen_; }  // -1 when none
    bool IsWaiting(int step) const {                // triggered, not shown yet
        return step >= 0 && step < kStepCount && (waiting_ >> step) & 1u;
    }
    bool OkShown() const;

    void Inspect(Inspector& v) override;

private:
    Routine PlayTutorialIndex(int step);
    void FirstTutorial();
    void ShowStep(int step, GameObject* target, std::string_view text);
    void RunStep(int step);

    int onScreen_ = -1;
    unsigned waiting_ = 0;  // bit per step whose routine is waiting
    std::string fullText_;  // the instruction being typed, kept while the routine reads it
    int revealed_ = 0;      // characters of it shown
};

}  // namespace sf
