// Everything one run of the game owns: the sound, the picture and shader
// pools, the off-screen frame and its post-processing, the font, the shared
// context and every screen. It switches screens with a cross-fade, routes
// keys and the mouse, runs the menu actions and renders each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/logstep.h"
#include "math/box2.h"
#include "program/leavequestion.h"
#include "program/networkmenu.h"
#include "program/statefader.h"

class BitmapFont;
class FBO;
class GameContext;
class GameState;
class MenuAction;
class MenuState;
class NetworkPlay;
struct ColouredText;
class PostProcessing;
class RebindKeyAction;
class ReplayShelf;
struct Replay;
class RenderBuffer;
class Settings;
class ShaderPool;
class SoundManager;
class Splash1State;
class State;
class TextLayer;
class Texture2D;
class Textures;

class Game {
public:
    // What a menu item was asked to do.
    enum MenuInput { ACTIVATE = 0, LEFT = 1, RIGHT = 2 };

    // settings: the player's, which the menus change and save; viewport: the
    // part of the window to draw into; width, height: the window.
    Game(Settings& settings, box2 viewport, int width, int height);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Returns true once the program should end.
    bool update(double time, double frameTime);
    // drawScreen() then present(): the frame up to the swap.
    void draw(double time);
    // The current screen, into the off-screen frame (or, without
    // post-processing, straight into the window's game area).
    void drawScreen(double time);
    // The off-screen frame through the post-processing onto the window, and
    // the frame rate when shown.
    void present();

    void onKeyDown(int key, int modifiers, int unicode);
    // A key that the first gamepad stands for: it walks the menus like the
    // keyboard's, but a CONTROLS item waiting for a key takes none of them
    // (the back button still cancels).
    void onPadKey(int key);
    // Window pixels, y down.
    void onMouseMove(float x, float y, float dx, float dy);
    void onMouseDown(int button);
    // A new round of the game as the settings say (people, computers, match).
    void startRound();
    // Leaving a menu screen that changed a setting saves the settings.
    void setState(State* state);
    void onMenuAction(MenuAction* action, int input);
    // Keeps every round played in the folder (the newest ReplayShelf::KEEP).
    void keepReplaysIn(const std::string& folder);
    // Hosts a network game on `port` (autoStart: the first round starts by
    // itself once another machine has joined) or joins one at "host[:port]";
    // false with the reason when the session cannot begin.
    bool hostNetworkGame(uint16_t port, bool autoStart, std::string& error);
    bool joinNetworkGame(const std::string& address, std::string& error);
    NetworkPlay* networkPlay() const { return networkPlay_.get(); }

    // Shows a recorded round at once, instead of the splash; Return plays it
    // again from its start, Escape opens the game menu as in a round.
    void watchReplay(const Replay& replay);
    // The latest figure of the program's frame counter, for the F3 display.
    void setFrameRate(float fps) { frameRate_ = fps; }
    bool showsFrameRate() const { return showFrameRate_; }
    // "Apply" ended the game for settings that need a new window.
    bool restartRequested() const { return restartRequested_; }

    GameContext& context() { return *context_; }
    State* state() const { return fader_.state(); }
    double transition() const { return fader_.transition(); }
    Splash1State& splash() { return *splash_; }
    GameState& gameState() { return *gameState_; }
    MenuState& mainMenu() { return *mainMenu_; }
    MenuState& gameMenu() { return *gameMenu_; }
    MenuState& settingsMenu() { return *settingsMenu_; }
    MenuState& graphicsMenu() { return *graphicsMenu_; }
    MenuState& soundMenu() { return *soundMenu_; }
    MenuState& controlsMenu() { return *controlsMenu_; }
    MenuState& accessibilityMenu() { return *accessibilityMenu_; }
    MenuState& networkMenu() { return *networkMenu_; }
    NetworkChoices& networkChoices() { return networkChoices_; }
    const LeaveQuestion& leaveQuestion() const { return leaveQuestion_; }

private:
    void createMainTarget();
    void buildMenus();
    // The current screen if it is a menu, else null.
    MenuState* currentMenu() const;
    void playEffect(int fx);
    // A CONTROLS item takes the key (or refuses it) while it waits.
    void offerKey(int key);
    // Over the finished frame, so that post-processing leaves it crisp.
    void drawFrameRate();
    // The network game's latest message, low in the middle of the screen.
    void drawNetworkMessage(const std::string& text);
    void drawNetworkLine(const std::vector<ColouredText>& line);
    // A network game ends here (Start of a game of one's own, the menu).
    void leaveNetworkGame();
    // Runs `then` at once outside a network game; inside one, asks first
    // and runs it after leaving only if the player says so.
    void leaveNetworkGameThen(std::function<void()> then);
    // The NETWORK screen's items.
    void onNetworkAction(MenuAction* action, int input);
    // A line low on the screen for a few seconds (what failed, and why).
    void notify(const std::string& text);

    Settings& settings_;
    box2 viewport_;
    int width_ = 0;
    int height_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;

    // Opened by the destructor; declared before everything it owns, so it
    // is destroyed last and its closing line follows every member's.
    std::optional<LogStep> teardownStep_;

    // Declared in the order of creation and released in reverse, all of it
    // before the window's GL context goes. The order matters: the screens
    // point into the context, the font, the pools and the sound manager, so
    // they are declared after them (and go first); the post-processing reads
    // the main texture and writes to the window's FBO; the FBOs hold the
    // texture and the depth buffer they are attached to.
    std::unique_ptr<SoundManager> soundManager_;
    std::unique_ptr<Textures> textures_;
    std::unique_ptr<ShaderPool> shaderPool_;
    std::unique_ptr<Texture2D> mainTexture_;
    std::unique_ptr<RenderBuffer> mainDepthBuffer_;
    std::unique_ptr<FBO> mainFBO_;
    std::unique_ptr<FBO> screenFBO_;
    std::unique_ptr<PostProcessing> postProcessing_;
    std::unique_ptr<BitmapFont> font_;
    std::unique_ptr<GameContext> context_;
    // Before the round's screen, which hands it its last round as it goes.
    std::unique_ptr<ReplayShelf> replayShelf_;
    std::unique_ptr<Splash1State> splash_;
    std::unique_ptr<GameState> gameState_;
    // After the round's screen: it leaves the network game (and the round)
    // before the round's screen goes.
    std::unique_ptr<NetworkPlay> networkPlay_;
    // The settled menu's texts, shared by every menu screen; before the
    // menus, which point at it.
    std::unique_ptr<TextLayer> menuTextLayer_;
    std::unique_ptr<MenuState> mainMenu_;
    std::unique_ptr<MenuState> gameMenu_;
    std::unique_ptr<MenuState> settingsMenu_;
    std::unique_ptr<MenuState> graphicsMenu_;
    std::unique_ptr<MenuState> soundMenu_;
    std::unique_ptr<MenuState> controlsMenu_;
    std::unique_ptr<MenuState> accessibilityMenu_;
    // Before the NETWORK screen, whose items show what it holds.
    NetworkChoices networkChoices_;
    std::unique_ptr<MenuState> networkMenu_;

    StateFader fader_;
    // The post-processing's look, eased each frame towards the screens' wishes.
    PostLook look_;
    // The CONTROLS item waiting for a key, if any.
    RebindKeyAction* rebinding_ = nullptr;
    LeaveQuestion leaveQuestion_;
    std::unique_ptr<Replay> watchedReplay_; // the replay on screen, if any
    bool quit_ = false;
    bool restartRequested_ = false;
    bool showFrameRate_ = false; // F3
    float frameRate_ = 0.0f;     // none yet
    double time_ = 0.0;          // of the last update
    std::string notice_;         // notify()'s line, shown until noticeUntil_
    double noticeUntil_ = 0.0;
};
