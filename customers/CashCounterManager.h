// The cash counter. For now the fields that the area state and the pools use; serving,
// queueing and collecting come with the customers.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CashCounterManager : public Component {
public:
    void SaveCashInDesk();  // stores the desk's bill count under the counter object's name + area

    void Inspect(Inspector& v) override;
};

}  // namespace sf
