// Everything one run of the game owns: the sound, the picture and shader
// pools, the off-screen frame and its post-processing, the font, the shared
// context and every screen. It switches screens with a cross-fade, routes
// keys and the mouse, runs the menu actions and renders each frame.
#pragma once

#include <memory>
#include <string>

#include "math/box2.h"
#include "program/statefader.h"

class BitmapFont;
class FBO;
class GameContext;
class GameState;
class MenuAction;
class MenuState;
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
    // Leaving a menu screen that changed a setting saves the settings.
    void setState(State* state);
    void onMenuAction(MenuAction* action, int input);
    // Keeps every round played in the folder (the newest ReplayShelf::KEEP).
    void keepReplaysIn(const std::string& folder);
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

    Settings& settings_;
    box2 viewport_;
    int width_ = 0;
    int height_ = 0;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;

    // Declared in the order of creation: released in reverse, states first,
    // and all of it before the window's GL context goes.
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
    std::unique_ptr<MenuState> mainMenu_;
    std::unique_ptr<MenuState> gameMenu_;
    std::unique_ptr<MenuState> settingsMenu_;
    std::unique_ptr<MenuState> graphicsMenu_;
    std::unique_ptr<MenuState> soundMenu_;
    std::unique_ptr<MenuState> controlsMenu_;
    // The settled menu's texts, shared by every menu screen.
    std::unique_ptr<TextLayer> menuTextLayer_;

    StateFader fader_;
    // The CONTROLS item waiting for a key, if any.
    RebindKeyAction* rebinding_ = nullptr;
    std::unique_ptr<Replay> watchedReplay_; // the replay on screen, if any
    bool quit_ = false;
    bool restartRequested_ = false;
    bool showFrameRate_ = false; // F3
    float frameRate_ = 0.0f;     // none yet
};
