#include "app/sim/Sim.h"
