// The menu tree of the Game: its screens, their items and what each does.
#include <functional>
#include <memory>
#include <vector>

#include "audio/soundmanager.h"
#include "render/postprocessing.h"
#include "render/textlayer.h"
#include "res/settings.h"
#include "scene/gamecontext.h"
#include "core/format.h"
#include "program/game.h"
#include "res/keyslots.h"
#include "sdl/sdl.h"
#include "screens/menuaction.h"
#include "screens/menustate.h"

namespace {

// Text size of the GRAPHICS screen's settings, which need more lines.
constexpr float SMALL = 0.7f;
// Where a three-item screen has its first item.
constexpr float FIRST_GAME_ITEM_Y = 0.4f;
// The GAME screen's own items between "Players" and "Back": five of them
// at the GRAPHICS screen's size would bring "Back" down onto the creature
// at the foot of the screen.
constexpr float GAME_ADDITIONS = 0.55f;
// The CONTROLS screen has nine lines.
constexpr float CONTROLS_SIZE = 0.6f;

template <class Action, class... Args>
std::unique_ptr<MenuAction> make(Args&&... args)
{
    return std::make_unique<Action>(std::forward<Args>(args)...);
}

// The item that leaves a screen: every screen lists it last.
MenuItem& backItem(MenuState& menu)
{
    return menu.item(menu.count() - 1);
}

} // namespace

void Game::buildMenus()
{
    GameContext& context = *context_;
    SoundManager* sound = soundManager_.get();
    PostProcessing* postProcessing = postProcessing_.get();
    Settings& settings = settings_;
    // An item stepping one setting, labelled by its row.
    auto valueItem = [&settings](Setting setting, float size = 1.0f, bool needsPostProcessing = false,
                                 std::function<void(int)> changed = {}, ChangeValueAction::CanBeOn canBeOn = {}) {
        return MenuItem(settingRow(setting).label,
                        make<ChangeValueAction>(settings, setting, std::move(changed), std::move(canBeOn)), size,
                        needsPostProcessing ? &settings : nullptr);
    };
    // Music plays on at the new volume while the player steps it; effects
    // play at theirs from the next one.
    auto musicToMixer = [sound](int volume) { sound->setMusicVolume(volume); };
    auto effectsToMixer = [sound](int volume) { sound->setFxVolume(volume); };
    // Without a blur (the driver refused it) the only quality shown is "ugly".
    auto blurWorks = [postProcessing] { return postProcessing->blurAvailable(); };
    // Made before the menus, which draw their texts through it once settled.
    menuTextLayer_ = std::make_unique<TextLayer>(*shaderPool_, *font_);

    std::vector<MenuItem> network;
    network.emplace_back("Host", make<HostGameAction>());
    network.emplace_back("Join", make<JoinGameAction>(networkChoices_));
    network.emplace_back("Address: ", make<AddressAction>(networkChoices_));
    network.emplace_back("Back", nullptr);
    networkMenu_ = std::make_unique<MenuState>("NETWORK", context, std::move(network));

    std::vector<MenuItem> game;
    // "Start", "Players" and "Back" at their full size; our items between
    // them smaller. Centred as a whole, the items would reach up into the
    // title: "Start" keeps the place it has on a three-item screen and the
    // rest follow below.
    game.emplace_back("Start", make<StartAGameAction>());
    game.push_back(valueItem(Setting::HUMANS));
    game.push_back(valueItem(Setting::COMPUTERS, GAME_ADDITIONS));
    game.push_back(valueItem(Setting::SKILL, GAME_ADDITIONS));
    game.push_back(valueItem(Setting::MATCH, GAME_ADDITIONS));
    game.push_back(valueItem(Setting::HUD, GAME_ADDITIONS));
    game.emplace_back("Network", make<GotoMenuAction>(networkMenu_.get()), GAME_ADDITIONS);
    game.emplace_back("Back", nullptr);
    gameMenu_ = std::make_unique<MenuState>("GAME", context, std::move(game));
    gameMenu_->keepFirstItemAt(FIRST_GAME_ITEM_Y);

    std::vector<MenuItem> graphics;
    graphics.push_back(valueItem(Setting::RESOLUTION, SMALL));
    graphics.push_back(valueItem(Setting::FULLSCREEN, SMALL));
    graphics.push_back(valueItem(Setting::HDR, SMALL));
    graphics.push_back(valueItem(Setting::POST_PROCESSING, SMALL));
    graphics.push_back(valueItem(Setting::GAMMA, SMALL, true));
    graphics.push_back(valueItem(Setting::BLUR_QUALITY, SMALL, true, {}, blurWorks));
    graphics.emplace_back("", nullptr);
    graphicsMenu_ = std::make_unique<MenuState>("GRAPHICS", context, std::move(graphics));

    std::vector<MenuItem> soundItems;
    soundItems.push_back(valueItem(Setting::FX_VOLUME, 1.0f, false, effectsToMixer));
    soundItems.push_back(valueItem(Setting::MUSIC_VOLUME, 1.0f, false, musicToMixer));
    soundItems.emplace_back("Back", nullptr);
    soundMenu_ = std::make_unique<MenuState>("SOUND", context, std::move(soundItems));

    // One item per steering key, in the settings file's order, in its
    // player's colour.
    std::vector<MenuItem> controls;
    auto keyName = [](int key) { return SDL::instance().keyName(key); };
    for (int slot = 0; slot < keyslots::COUNT; ++slot) {
        controls.emplace_back(settingRow(keyslots::setting(slot)).label,
                              make<RebindKeyAction>(settings, slot, keyName), CONTROLS_SIZE);
        controls.back().setTintPlayer(keyslots::player(slot));
    }
    controls.emplace_back("Back", nullptr, CONTROLS_SIZE);
    controlsMenu_ = std::make_unique<MenuState>("CONTROLS", context, std::move(controls));

    std::vector<MenuItem> accessibility;
    accessibility.push_back(valueItem(Setting::COLOURS));
    accessibility.push_back(valueItem(Setting::MENU_LOOK));
    accessibility.emplace_back("Back", nullptr);
    accessibilityMenu_ = std::make_unique<MenuState>("ACCESSIBILITY", context, std::move(accessibility));

    std::vector<MenuItem> settingsItems;
    settingsItems.emplace_back("Graphics", make<GotoMenuAction>(graphicsMenu_.get()));
    settingsItems.emplace_back("Sound", make<GotoMenuAction>(soundMenu_.get()));
    settingsItems.emplace_back("Controls", make<GotoMenuAction>(controlsMenu_.get()));
    settingsItems.emplace_back("Accessibility", make<GotoMenuAction>(accessibilityMenu_.get()));
    settingsItems.emplace_back("Back", nullptr);
    settingsMenu_ = std::make_unique<MenuState>("SETTINGS", context, std::move(settingsItems));

    std::vector<MenuItem> mainItems;
    mainItems.emplace_back("Play", make<GotoMenuAction>(gameMenu_.get()));
    mainItems.emplace_back("Settings", make<GotoMenuAction>(settingsMenu_.get()));
    mainItems.emplace_back("Quit", make<ExitGameAction>());
    mainMenu_ = std::make_unique<MenuState>("ORBIVEX", context, std::move(mainItems));

    for (MenuState* menu : {mainMenu_.get(), gameMenu_.get(), settingsMenu_.get(), graphicsMenu_.get(),
                            soundMenu_.get(), controlsMenu_.get(), accessibilityMenu_.get(), networkMenu_.get()})
        menu->shareTextLayer(*menuTextLayer_);

    // The ways back, now that every screen exists: each screen's last item.
    // Leaving a screen that changed something saves the settings (setState).
    backItem(*gameMenu_).setAction(make<GotoMenuAction>(mainMenu_.get()));
    backItem(*networkMenu_).setAction(make<GotoMenuAction>(gameMenu_.get()));
    backItem(*settingsMenu_).setAction(make<GotoMenuAction>(mainMenu_.get()));
    backItem(*graphicsMenu_).setAction(make<GotoMenuActionOrRestartApp>(settings, settingsMenu_.get()));
    backItem(*soundMenu_).setAction(make<GotoMenuAction>(settingsMenu_.get()));
    backItem(*controlsMenu_).setAction(make<GotoMenuAction>(settingsMenu_.get()));
    backItem(*accessibilityMenu_).setAction(make<GotoMenuAction>(settingsMenu_.get()));
}
