// Passive income: while a shop area or the map is loaded, every second the wallet receives
// what each other shop with a hired cashier earns (the rate its building shows on the map).
// The rate is worked out once, when the scene starts.
#pragma once

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class PrefStore;
class SaveStore;

class PassiveMoneyManager : public Component {
public:
    void Awake() override;  // records the scene it pays in
    void Start() override;  // starts the income routine

    // The income per second in scene `loadedArea` (1 … 3 a shop, 4 the map): the sum over
    // the other areas k of k × cashier(k) × (assistants(k) + (shelves(k) + 1) / 2).
    static int IncomePerSecond(const SaveStore& save, const PrefStore& prefs, int loadedArea);

    int Income() const { return income_; }
    long long Paid() const { return paid_; }
    void Inspect(Inspector& v) override;

private:
    Routine GeneratePassiveMoney();

    int currentLoadedArea = 0;
    int income_ = 0;
    long long paid_ = 0;  // what this scene's routine has credited
};

}  // namespace sf
