// Hiring assistants. For now the price list the area state reads; hiring comes with the staff.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class HireManager : public Component {
public:
    std::vector<int> unlockPrice;  // price of the next assistant, by assistants bought

    void Inspect(Inspector& v) override;
};

}  // namespace sf
