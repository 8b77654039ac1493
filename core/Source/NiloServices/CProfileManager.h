#pragma once
// The engine root's profile manager lives with the profiles.
#include "core/Source/Profile/CProfileManager.h"
