// Store values as text, for backends that keep strings (the browser's local storage):
// "i:42", "f:0.25", "b:1", "s:any text", "a:1,2,3". The tag keeps the five types apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Store.h"

namespace sf {

std::string EncodeStoreValue(const StoreValue& value);
// The value, or nothing when the text is not a value written by EncodeStoreValue.
std::optional<StoreValue> DecodeStoreValue(std::string_view text);

}  // namespace sf
