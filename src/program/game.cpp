#include "program/game.h"

#include <GL/glew.h>
#include <SDL.h>

#include "audio/soundmanager.h"
#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/fbo.h"
#include "gl/renderbuffer.h"
#include "gl/renderpass.h"
#include "gl/texture2d.h"
#include "math/common.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/logstep.h"
#include "program/mousetracking.h"
#include "program/networkplay.h"
#include "net/session.h"
#include "program/replayshelf.h"
#include "render/bitmapfont.h"
#include "render/gaussianblur.h"
#include "render/postprocessing.h"
#include "render/textlayer.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "res/textures.h"
#include "sdl/windowhandle.h"
#include "screens/gamestate.h"
#include "screens/menuaction.h"
#include "screens/menustate.h"
#include "screens/splash1state.h"

namespace {

void info(const std::string& message) { FileLogger::instance().log(Logger::INFO, message); }

} // namespace

Game::Game(Settings& settings, box2 viewport, int width, int height)
    : settings_(settings), viewport_(viewport), width_(width), height_(height)
{
    const LogStep step(strFormat("Game.this(%s, %s, %s)", toString(viewport).c_str(), toString(width).c_str(),
                                 toString(height).c_str()),
                       "Game.this()");
    soundManager_ = std::make_unique<SoundManager>(nativeWindowHandle(), settings_.musicVolume());
    soundManager_->setFxVolume(settings_.fxVolume());
    viewportWidth_ = viewport.width();
    viewportHeight_ = viewport.height();
    info("viewport = " + toString(viewport));

    {
        const LogStep loading("load Textures");
        textures_ = std::make_unique<Textures>();
    }
    setFrameInLinearLight(settings_.hdrInEffect() && settings_.usePostProcessing());
    shaderPool_ = std::make_unique<ShaderPool>();
    createMainTarget();

    {
        const LogStep creating("create postProcessing");
        postProcessing_ = std::make_unique<PostProcessing>(settings_, *screenFBO_, *shaderPool_, *mainTexture_, viewport_);
    }
    {
        const LogStep creating("create font");
        font_ = std::make_unique<BitmapFont>(*shaderPool_, "data/gfx/font.png", "data/gfx/fill.png");
    }

    context_ = std::make_unique<GameContext>(settings_, viewportHeight_, viewportWidth_,
                                             shaderPool_.get(), textures_.get(), font_.get(), viewport_,
                                             soundManager_.get());
    // Off screen until the mouse first moves.
    context_->setMousePosition(vec2(-2.0f, 2.0f));
    context_->setMouseVelocity(vec2(0.0f, 0.0f));

    splash_ = std::make_unique<Splash1State>(*context_);
    gameState_ = std::make_unique<GameState>(*context_);
    buildMenus();
    setState(splash_.get());
    info("*play music");
}

Game::~Game()
{
    // The members go after this body, in reverse order of declaration; the
    // step, declared first, closes once they are all gone.
    teardownStep_.emplace("Game.~this()");
}

void Game::keepReplaysIn(const std::string& folder)
{
    replayShelf_ = std::make_unique<ReplayShelf>(folder);
    gameState_->setReplaySink(replayShelf_.get());
}

void Game::watchReplay(const Replay& replay)
{
    watchedReplay_ = std::make_unique<Replay>(replay);
    gameState_->watchReplay(replay);
    setState(gameState_.get());
}

// The frame is drawn into this target; 16-bit float when the run is in
// linear light, so that bright values survive until the post-processing.
void Game::createMainTarget()
{
    {
        const LogStep creating(" create mainTexture");
        mainTexture_ = std::make_unique<Texture2D>(settings_.hdrInEffect() ? Texture::RGBA16F : Texture::RGBA, false,
                                                   false, Texture2D::Storage::EXACT);
        mainTexture_->setMinFilter(Texture::LINEAR);
        mainTexture_->setMagFilter(Texture::LINEAR);
        mainTexture_->setWrapS(Texture::CLAMP_TO_EDGE);
        mainTexture_->setWrapT(Texture::CLAMP_TO_EDGE);
        mainTexture_->setImage(0, viewportWidth_, viewportHeight_, Texture::Format::RGBA, Texture::FLOAT, nullptr,
                               false);
        mainTexture_->fill(0, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    {
        const LogStep creating(" create mainDepthBuffer");
        mainDepthBuffer_ = std::make_unique<RenderBuffer>(RenderBuffer::DEPTH_COMPONENT, viewportWidth_,
                                                          viewportHeight_, mainTexture_->powerOfTwo());
    }
    {
        const LogStep creating(" create main FBO");
        mainFBO_ = std::make_unique<FBO>();
        mainFBO_->color(0).attachTexture2D(*mainTexture_);
        FBO::Attachment& depth = *mainFBO_->depth();
        depth.renderbuffer = mainDepthBuffer_.get();
        depth.kind = GL_RENDERBUFFER_EXT;
        depth.attach();
        mainFBO_->setWriteMask(FBO::OFFSCREEN_MASK | FBO::DEPTH);
        mainFBO_->use();
        mainFBO_->setDrawBuffers({0});
    }

    screenFBO_ = std::make_unique<FBO>(true);
    // Between frames the window is the target: a frame's passes come back
    // to it, and the finished picture is shown (or read) from it.
    screenFBO_->use();
    // A closing line without its opening one: the log has always read so.
    info("<create main FBO");
    currentGLState().check();
}

void Game::startRound()
{
    gameState_->setMatch(settings_.matchWins());
    gameState_->setSkill(settings_.skill());
    gameState_->newGame(settings_.humans(), settings_.ia(), settings_.computers());
}

void Game::setState(State* state)
{
    // Kept at once: the X session may end, or the window be killed, before
    // the game does.
    if (currentMenu() && state != fader_.state() && settings_.changedSinceSave())
        settings_.save();
    fader_.setState(state);
}

bool Game::update(double time, double frameTime)
{
    time_ = time;
    soundManager_->update();
    if (networkPlay_) {
        switch (networkPlay_->update(time)) {
        case NetworkPlay::SHOW_ROUND:
            if (fader_.state() != gameState_.get())
                setState(gameState_.get());
            break;
        case NetworkPlay::BACK_TO_MENU:
            setState(mainMenu_.get());
            break;
        case NetworkPlay::STAY:
            break;
        }
    }
    // A question about a network game that ended by itself is void.
    if (leaveQuestion_.asking() && !(networkPlay_ && networkPlay_->active()))
        leaveQuestion_.forget();
    if (fader_.state() == networkMenu_.get()) {
        const bool hosting = networkPlay_ && networkPlay_->hosting();
        networkChoices_.setOwnGame(hosting ? networkPlay_->advertisedName() : std::string(),
                                   hosting ? networkPlay_->port() : 0);
        networkChoices_.search(time);
    }
    fader_.update(time, frameTime);
    context_->setMouseVelocity(mousetracking::decay(context_->mouseVelocity(), frameTime));
    return quit_;
}

void Game::draw(double time)
{
    drawScreen(time);
    present();
}

void Game::drawScreen(double time)
{
    RenderPass frame;
    // Through the post-processing the screens draw into the off-screen
    // frame, which is the game area alone; without it they draw straight
    // into the window, inside the game area.
    const bool direct = !settings_.usePostProcessing();
    // The bands beside a letterboxed game area stay black.
    const bool boxedIn = viewportWidth_ != width_ || viewportHeight_ != height_;
    if (boxedIn) {
        frame.target(*screenFBO_);
        frame.clear(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    frame.target(direct ? *screenFBO_ : *mainFBO_);
    context_->setTargetOrigin(direct ? viewport_.x0 : 0, direct ? viewport_.y0 : 0);
    const box2 area = context_->inTarget(box2(0, 0, viewportWidth_, viewportHeight_));
    frame.viewport(area);
    // A very dark blue: stored linearly in the linear-light frame, already
    // display-encoded otherwise.
    const bool linear = settings_.hdrInEffect() && settings_.usePostProcessing();
    setFrameInLinearLight(linear);
    const float blue = scalar::pow(0.006f, linear ? 1.0f : 1.0f / 2.2f);
    const vec4 background(0.0f, 0.0f, blue, 1.0f);
    if (boxedIn && direct) {
        RenderPass gameArea;
        gameArea.scissor(area).clearWithDepth(background);
    } else {
        frame.clearWithDepth(background);
    }
    frame.disable({GL_DEPTH_TEST, GL_CULL_FACE}).enable({GL_ALPHA_TEST}).alphaFunc(GL_GREATER, 0.0f);

    fader_.draw(time);
    look_ = fader_.blendLooks(time, look_);
}

void Game::present()
{
    if (settings_.usePostProcessing())
        postProcessing_->render(look_);
    if (showFrameRate_)
        drawFrameRate();
    if (leaveQuestion_.asking())
        drawNetworkMessage(LeaveQuestion::TEXT);
    else if (networkPlay_ && networkPlay_->showsMessage(time_))
        drawNetworkMessage(networkPlay_->message());
    else if (time_ < noticeUntil_)
        drawNetworkMessage(notice_);
    else if (networkPlay_ && fader_.state() != gameState_.get()) {
        // Built once a frame, and only while a network game waits in the menus.
        const std::vector<ColouredText> lobby = networkPlay_->lobbyLine(settings_.colourBlindSafe());
        if (!lobby.empty())
            drawNetworkLine(lobby);
    }
}

void Game::notify(const std::string& text)
{
    notice_ = text;
    noticeUntil_ = time_ + NetworkPlay::MESSAGE_SECONDS;
    FileLogger::instance().log(Logger::INFO, text);
}

void Game::onNetworkAction(MenuAction* action, int input)
{
    if (dynamic_cast<HostGameAction*>(action)) {
        if (input != ACTIVATE)
            return;
        playEffect(PLOP);
        if (networkPlay_ && networkPlay_->hosting()) {
            networkPlay_->nextRound(time_); // everybody is in: play
            return;
        }
        leaveNetworkGameThen([this] {
            std::string error;
            if (!hostNetworkGame(static_cast<uint16_t>(settings_.networkPort()), false, error))
                notify("Cannot host a network game: " + error);
        });
    } else if (dynamic_cast<JoinGameAction*>(action)) {
        if (input != ACTIVATE) {
            networkChoices_.step(input == LEFT ? -1 : 1);
            return;
        }
        playEffect(PLOP);
        const std::string target = networkChoices_.joinTarget();
        if (target.empty()) {
            notify("No game found on the local network yet: type the host's address");
            return;
        }
        leaveNetworkGameThen([this, target] {
            std::string error;
            if (!joinNetworkGame(target, error))
                notify("Cannot join " + target + ": " + error);
        });
    } else if (dynamic_cast<AddressAction*>(action)) {
        if (input == ACTIVATE)
            networkChoices_.startTyping();
    }
}

void Game::drawNetworkMessage(const std::string& text)
{
    drawNetworkLine({{text, vec3(1.0f, 1.0f, 1.0f)}});
}

void Game::drawNetworkLine(const std::vector<ColouredText>& line)
{
    const float aspect = static_cast<float>(viewport_.aspectRatio());
    RenderPass pass;
    pass.target(*screenFBO_).viewport(viewport_).screenSpace(aspect).overlay();
    // The pieces follow each other as the glyphs of one text would.
    int pixels = 0;
    for (const ColouredText& piece : line)
        pixels += font_->penAdvance(piece.text);
    float size = 0.06f;
    float scale = size / static_cast<float>(font_->cellHeight());
    // A long message shrinks to fit the width of the screen.
    const float width = static_cast<float>(pixels) * scale;
    if (width > 1.9f * aspect) {
        size *= 1.9f * aspect / width;
        scale = size / static_cast<float>(font_->cellHeight());
    }
    float x = -0.5f * static_cast<float>(pixels) * scale;
    const float y = -1.0f + 0.06f + 0.5f * size;
    const float shadow = 0.004f;
    // The font places a text by its centre, its pen starting half its
    // width to the left.
    for (const ColouredText& piece : line) {
        const float centre = x + 0.5f * static_cast<float>(font_->textWidth(piece.text)) * scale;
        font_->drawOnDisplay(piece.text, centre + shadow, y - shadow, size, vec4(0.0f, 0.0f, 0.0f, 0.8f));
        font_->drawOnDisplay(piece.text, centre, y, size, vec4(piece.colour.x, piece.colour.y, piece.colour.z, 1.0f));
        x += static_cast<float>(font_->penAdvance(piece.text)) * scale;
    }
    currentGLState().check();
}

bool Game::hostNetworkGame(uint16_t port, bool autoStart, std::string& error)
{
    leaveNetworkGame();
    networkPlay_ =
        std::make_unique<NetworkPlay>(*gameState_, settings_.humans(), settings_.computers(), settings_.skill());
    if (networkPlay_->host(port, autoStart, error))
        return true;
    networkPlay_.reset();
    return false;
}

bool Game::joinNetworkGame(const std::string& address, std::string& error)
{
    leaveNetworkGame();
    networkPlay_ = std::make_unique<NetworkPlay>(*gameState_, settings_.humans(), 0);
    if (networkPlay_->join(address, static_cast<uint16_t>(settings_.networkPort()), error))
        return true;
    networkPlay_.reset();
    return false;
}

void Game::leaveNetworkGameThen(std::function<void()> then)
{
    if (!networkPlay_ || !networkPlay_->active()) {
        then();
        return;
    }
    playEffect(MENU);
    leaveQuestion_.ask([this, then = std::move(then)] {
        leaveNetworkGame();
        then();
    });
}

void Game::leaveNetworkGame()
{
    if (networkPlay_)
        networkPlay_->leave();
    networkPlay_.reset();
}

void Game::drawFrameRate()
{
    const float aspect = static_cast<float>(viewport_.aspectRatio());
    RenderPass pass;
    pass.target(*screenFBO_).viewport(viewport_).screenSpace(aspect).overlay();
    const std::string text = frameRate_ > 0.0f ? strFormat("%.0f fps", frameRate_) : "-- fps";
    const float size = 0.06f;
    const float scale = size / static_cast<float>(font_->cellHeight());
    const float x = aspect - 0.04f - 0.5f * static_cast<float>(font_->textWidth(text)) * scale;
    const float y = 1.0f - 0.04f - 0.5f * size;
    const float shadow = 0.004f;
    font_->drawOnDisplay(text, x + shadow, y - shadow, size, vec4(0.0f, 0.0f, 0.0f, 0.8f));
    font_->drawOnDisplay(text, x, y, size, vec4(1.0f, 1.0f, 0.6f, 1.0f));
    currentGLState().check();
}

MenuState* Game::currentMenu() const
{
    State* s = fader_.state();
    for (MenuState* menu : {mainMenu_.get(), gameMenu_.get(), settingsMenu_.get(), graphicsMenu_.get(),
                            soundMenu_.get(), controlsMenu_.get(), accessibilityMenu_.get(), networkMenu_.get()})
        if (s == menu)
            return menu;
    return nullptr;
}

void Game::playEffect(int fx) { soundManager_->playEffect(static_cast<FX>(fx)); }

void Game::offerKey(int key)
{
    if (key == SDLK_ESCAPE) {
        rebinding_->cancel();
    } else if (rebinding_->offer(key)) {
        playEffect(MENU2);
    } else {
        playEffect(MENU);
        return;
    }
    rebinding_ = nullptr;
}

void Game::onPadKey(int key)
{
    if (!rebinding_)
        onKeyDown(key, 0, 0);
    else if (key == SDLK_ESCAPE)
        offerKey(key);
}

void Game::onKeyDown(int key, int, int unicode)
{
    if (rebinding_) {
        offerKey(key);
        return;
    }
    if (leaveQuestion_.asking()) {
        if (leaveQuestion_.answer(key))
            playEffect(PLOP);
        return;
    }
    if (networkChoices_.typing() && fader_.state() == networkMenu_.get()) {
        networkChoices_.type(key, unicode);
        return;
    }
    if (key == SDLK_F3) {
        showFrameRate_ = !showFrameRate_;
        gameState_->setLogFrameRate(showFrameRate_);
        return;
    }
    State* s = fader_.state();
    if (s == gameState_.get()) {
        if (key == SDLK_ESCAPE) {
            // The round runs on behind the menu, paused or not before.
            gameState_->setPaused(false);
            setState(gameMenu_.get());
        } else if (key == SDLK_RETURN || key == SDLK_SPACE) {
            playEffect(PLOP);
            if (watchedReplay_ && gameState_->watchingReplay())
                gameState_->watchReplay(*watchedReplay_);
            else if (networkPlay_ && networkPlay_->active())
                networkPlay_->nextRound(time_);
            else
                startRound();
        } else {
            gameState_->onKeyDown(key);
        }
        return;
    }
    if (s == splash_.get()) {
        setState(mainMenu_.get());
        return;
    }
    MenuState* menu = currentMenu();
    if (!menu || menu->count() == 0)
        return;
    const int n = menu->count();
    MenuItem& item = menu->item(menu->selected());
    switch (key) {
    case SDLK_UP:
        menu->select((menu->selected() + n - 1) % n);
        break;
    case SDLK_DOWN:
        menu->select((menu->selected() + 1) % n);
        break;
    case SDLK_RETURN:
    case SDLK_SPACE:
        if (item.enabled())
            onMenuAction(item.action(), ACTIVATE);
        break;
    case SDLK_LEFT:
        if (item.enabled())
            onMenuAction(item.action(), LEFT);
        break;
    case SDLK_RIGHT:
        if (item.enabled())
            onMenuAction(item.action(), RIGHT);
        break;
    case SDLK_ESCAPE:
        // Every menu's last item is its way back (or out).
        onMenuAction(menu->item(n - 1).action(), ACTIVATE);
        break;
    default:
        break;
    }
}

void Game::onMouseMove(float x, float y, float dx, float dy)
{
    const vec2 position =
        mousetracking::viewportPosition(x, y, width_, height_, viewportWidth_, viewportHeight_);
    context_->setMousePosition(position);
    context_->setMouseVelocity(mousetracking::addMotion(context_->mouseVelocity(), dx, dy, viewportWidth_,
                                                        viewportHeight_, context_->aspect()));
    // The item waiting for a key keeps the selection.
    MenuState* menu = currentMenu();
    if (menu && !rebinding_) {
        const int i = menu->itemAt(position);
        if (i >= 0)
            menu->select(i);
    }
}

void Game::onMouseDown(int)
{
    context_->setMouseDown(true);
    // A click does not answer the question about leaving: a key does.
    if (leaveQuestion_.asking())
        return;
    if (rebinding_) {
        // A click while a CONTROLS item waits only ends the wait.
        rebinding_->cancel();
        rebinding_ = nullptr;
        return;
    }
    if (fader_.state() == splash_.get()) {
        setState(mainMenu_.get());
    } else if (MenuState* menu = currentMenu()) {
        // A click runs the item's action even when it is greyed out.
        const int i = menu->itemAt(context_->mousePosition());
        if (i >= 0)
            onMenuAction(menu->item(i).action(), ACTIVATE);
    }
}

void Game::onMenuAction(MenuAction* action, int input)
{
    if (!action)
        return;
    if (dynamic_cast<HostGameAction*>(action) || dynamic_cast<JoinGameAction*>(action) ||
        dynamic_cast<AddressAction*>(action)) {
        onNetworkAction(action, input);
        return;
    }
    if (auto* change = dynamic_cast<ChangeValueAction*>(action)) {
        playEffect(MENU2);
        if (input == LEFT)
            change->previous();
        else
            change->next();
        return;
    }
    if (input != ACTIVATE)
        return;
    if (auto* rebind = dynamic_cast<RebindKeyAction*>(action)) {
        playEffect(PLOP);
        rebind->startWaiting();
        rebinding_ = rebind;
        return;
    }
    if (auto* apply = dynamic_cast<GotoMenuActionOrRestartApp*>(action)) {
        playEffect(PLOP);
        if (apply->restartNeeded()) {
            restartRequested_ = true;
            quit_ = true;
        } else {
            setState(apply->target());
        }
    } else if (auto* go = dynamic_cast<GotoMenuAction*>(action)) {
        playEffect(PLOP);
        setState(go->target());
    } else if (dynamic_cast<ExitGameAction*>(action)) {
        playEffect(PLOP);
        leaveNetworkGameThen([this] { quit_ = true; });
    } else if (dynamic_cast<StartAGameAction*>(action)) {
        playEffect(PLOP);
        // A round of one's own ends the network game.
        leaveNetworkGameThen([this] {
            startRound();
            setState(gameState_.get());
        });
    }
}
