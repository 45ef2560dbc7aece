#include "game/Map/Graphs/DebugNode.h"

// The node is a marker at game time; its authoring operations live with the road editor.
