// The menu tree of the Game: six screens, their items and what each does.
#include <memory>
#include <vector>

#include "audio/soundmanager.h"
#include "scene/gamecontext.h"
#include "core/format.h"
#include "program/game.h"
#include "res/keyslots.h"
#include "scene/wormcolours.h"
#include "sdl/sdl.h"
#include "screens/menuaction.h"
#include "screens/menustate.h"

namespace {

// Text size of the GRAPHICS screen's settings, which need more lines.
constexpr float SMALL = 0.7f;
// The CONTROLS screen has nine lines.
constexpr float CONTROLS_SIZE = 0.6f;

template <class Action, class... Args>
std::unique_ptr<MenuAction> make(Args&&... args)
{
    return std::make_unique<Action>(std::forward<Args>(args)...);
}

} // namespace

void Game::buildMenus()
{
    GameContext& context = *context_;
    SoundManager* sound = soundManager_.get();
    // Music plays on at the new volume while the player steps it.
    auto musicToMixer = [sound](int volume) { sound->setMusicVolume(volume); };

    std::vector<MenuItem> network;
    network.emplace_back("Host", make<HostGameAction>());
    network.emplace_back("Join", make<JoinGameAction>(networkChoices_));
    network.emplace_back("Address: ", make<AddressAction>(networkChoices_));
    network.emplace_back("Back", nullptr);
    networkMenu_ = std::make_unique<MenuState>("NETWORK", context, std::move(network));

    std::vector<MenuItem> game;
    game.emplace_back("Start", make<StartAGameAction>());
    game.emplace_back("Players: ", make<ChangeValueAction>(values::players));
    game.emplace_back("Computers: ", make<ChangeValueAction>(values::computers));
    game.emplace_back("HUD: ", make<ChangeValueAction>(values::hud));
    game.emplace_back("Network", make<GotoMenuAction>(networkMenu_.get()));
    game.emplace_back("Back", nullptr);
    gameMenu_ = std::make_unique<MenuState>("GAME", context, std::move(game));

    std::vector<MenuItem> graphics;
    graphics.emplace_back("", make<ChangeValueAction>(values::resolution), SMALL);
    graphics.emplace_back("", make<ChangeValueAction>(values::fullscreen), SMALL);
    graphics.emplace_back("HDR: ", make<ChangeValueAction>(values::hdr), SMALL);
    graphics.emplace_back("Post-FX: ", make<ChangeValueAction>(values::postProcessing), SMALL);
    graphics.emplace_back("Gamma: ", make<ChangeValueAction>(values::gamma), SMALL, true);
    graphics.emplace_back("Blur: ", make<ChangeValueAction>(values::blurQuality), SMALL, true);
    graphics.emplace_back("", nullptr);
    graphicsMenu_ = std::make_unique<MenuState>("GRAPHICS", context, std::move(graphics));

    std::vector<MenuItem> soundItems;
    soundItems.emplace_back("Vol. FX ", make<ChangeValueAction>(values::fxVolume));
    soundItems.emplace_back("Vol. Mus. ", make<ChangeValueAction>(values::musicVolume, musicToMixer));
    soundItems.emplace_back("Back", nullptr);
    soundMenu_ = std::make_unique<MenuState>("SOUND", context, std::move(soundItems));

    // One item per steering key, in the settings file's order, in its
    // player's colour.
    std::vector<MenuItem> controls;
    auto keyName = [](int key) { return SDL::instance().keyName(key); };
    for (int slot = 0; slot < keyslots::COUNT; ++slot) {
        const std::string label =
            strFormat("Player %d %s: ", keyslots::player(slot) + 1, keyslots::isRight(slot) ? "right" : "left");
        controls.emplace_back(label, make<RebindKeyAction>(slot, keyName), CONTROLS_SIZE);
        controls.back().setTint(PLAYER_COLORS[keyslots::player(slot)]);
    }
    controls.emplace_back("Back", nullptr, CONTROLS_SIZE);
    controlsMenu_ = std::make_unique<MenuState>("CONTROLS", context, std::move(controls));

    std::vector<MenuItem> settingsItems;
    settingsItems.emplace_back("Graphics", make<GotoMenuAction>(graphicsMenu_.get()));
    settingsItems.emplace_back("Sound", make<GotoMenuAction>(soundMenu_.get()));
    settingsItems.emplace_back("Controls", make<GotoMenuAction>(controlsMenu_.get()));
    settingsItems.emplace_back("Back", nullptr);
    settingsMenu_ = std::make_unique<MenuState>("SETTINGS", context, std::move(settingsItems));

    std::vector<MenuItem> mainItems;
    mainItems.emplace_back("Play", make<GotoMenuAction>(gameMenu_.get()));
    mainItems.emplace_back("Settings", make<GotoMenuAction>(settingsMenu_.get()));
    mainItems.emplace_back("Quit", make<ExitGameAction>());
    mainMenu_ = std::make_unique<MenuState>("ORBIVEX", context, std::move(mainItems));

    // The ways back, now that every screen exists.
    gameMenu_->item(gameMenu_->count() - 1).setAction(make<GotoMenuAction>(mainMenu_.get()));
    networkMenu_->item(networkMenu_->count() - 1).setAction(make<GotoMenuAction>(gameMenu_.get()));
    settingsMenu_->item(settingsMenu_->count() - 1).setAction(make<GotoMenuAction>(mainMenu_.get()));
    graphicsMenu_->item(6).setAction(make<GotoMenuActionOrRestartApp>(settingsMenu_.get()));
    soundMenu_->item(2).setAction(make<GotoMenuAction>(settingsMenu_.get()));
    controlsMenu_->item(controlsMenu_->count() - 1).setAction(make<GotoMenuSavingAction>(settingsMenu_.get()));
}
