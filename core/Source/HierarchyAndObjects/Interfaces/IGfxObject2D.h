#pragma once
// What a 2-D scene object needs of the renderer's drawables and 2-D scenes: the renderer's own interfaces.
// A scene keeps plain references to the drawables registered with it and owns none; adding a drawable takes
// it out of the scene it was in first.

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"
