#include "fish/fish_so.h"

TC_REGISTER_ASSET(FishSO);
