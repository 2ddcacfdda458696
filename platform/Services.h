// Placeholder until the services land.
#pragma once
namespace sf {
class Services {};
}  // namespace sf
