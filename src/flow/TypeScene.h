#pragma once
// The kind of a scene; stored as its number, and content may name it.
#include "platform/core/FieldCodec.h"

enum class TypeScene {
    Main = 0,  ///< the main scene: menu and hub
    Game = 1,  ///< an ordinary level
    Boss = 2,  ///< a boss level
};

GA_ENUM_NAMES(TypeScene, {"Main", TypeScene::Main}, {"Game", TypeScene::Game}, {"Boss", TypeScene::Boss})
