#pragma once
#include <string>
#include "low/Plain.h"
#include "high/High.h"
