#pragma once

// Marker shapes of a line series.
enum class TPointerStyle { psRectangle, psDiamond, psStar };
