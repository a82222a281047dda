#pragma once
// The main menu's screens by kind. Screens are addressed by their string keys; nothing switches on
// this.
namespace UI::Screens::MainScreen {

enum class MainScreenPanelType {
    None = 0,
    Main = 1,
    UpgradeWeapon = 2,
};

}  // namespace UI::Screens::MainScreen
