#include "screens/gamestate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "audio/soundmanager.h"
#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "math/vec4.h"
#include "core/format.h"
#include "core/logger.h"
#include "core/buildid.h"
#include "core/logstep.h"
#include "platform/perf.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "scene/camera.h"
#include "scene/computerpilot.h"
#include "scene/levels.h"
#include "scene/player.h"
#include "scene/rounddrawing.h"
#include "scene/roundbuilder.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/splitscreen.h"
#include "scene/wormpalette.h"
#include "sdl/keyboard.h"
#include "sdl/personpilot.h"
#include "sdl/sdl.h"
#include "net/session.h"
#include "screens/menuaction.h"
#include "screens/wormname.h"

namespace {

// The blue of the space behind the levels, handed to GL as it is, in
// whatever space the frame is (like a plain glColor): in a linear-light
// frame it is the same value as the frame's own clear.
constexpr float BACKGROUND_BLUE = 0.006f;
// The key that pauses a round (SDL's code for P).
constexpr int PAUSE_KEY = 'p';
// The match rules' countdown before a round's first tick, and how long "Go"
// shows after it.
constexpr double COUNTDOWN = 3.0;
constexpr double GO_SHOWN_FOR = 0.7;
// How long the winner's name shows alone before the scoreboard comes.
constexpr double SCOREBOARD_AFTER = 1.5;
const vec4 WHITE(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

GameState::GameState(GameContext& context) : State(context), hud_(context)
{
}

GameState::~GameState()
{
    keepRecording();
}

void GameState::newGame(int humans, int ia, int computers)
{
    newGame(humans, ia, RoundSetup(), computers);
}

void GameState::newGame(int humans, int /*ia*/, const RoundSetup& setup, int computers)
{
    const LogStep step("newGame");
    humans = std::clamp(humans, 1, MAX_HUMANS);
    computers = std::clamp(computers, 0, settings::MAX_COMPUTERS);
    const int level = setup.level >= 0 && setup.level < LEVEL_COUNT
                          ? setup.level
                          : static_cast<int>(levelChoice_.uniform() * LEVEL_COUNT);
    // One seed a round, from the cycle counter as every seed of the game
    // was: every generator of the round is drawn from it, so the seed, the
    // level and the commands are the whole round.
    RoundSetup fixed = setup;
    if (!fixed.fixedSeeds) {
        fixed.fixedSeeds = true;
        fixed.seed = static_cast<uint32_t>(cycleCounter());
    }
    playback_.reset();
    net_ = nullptr;
    startRound(humans, computers, level, fixed, {}, firstTo_ > 0, skill_);
    recording_.fairStarts = matchRules_;
    recording_.skill = skill_;
    recording_.buildId = buildId();
    recording_.level = level;
    recording_.seed = fixed.seed;
    recording_.people = humans;
    recording_.computers = computers;
    recordingKept_ = false;
}

void GameState::newNetworkGame(net::NetSession& session)
{
    const LogStep step("newNetworkGame");
    const net::RoundStart& round = session.round();
    int people = 0;
    int computers = 0;
    std::vector<int> local;
    for (int slot = 0; slot < round.slotCount; ++slot) {
        if (round.slots[slot].kind == net::SlotKind::COMPUTER) {
            ++computers;
            continue;
        }
        ++people;
        if (session.isLocalSlot(slot))
            local.push_back(slot);
    }
    // Only the people of this machine are seen here, four at most.
    if (local.size() > static_cast<size_t>(MAX_HUMANS))
        local.resize(MAX_HUMANS);
    RoundSetup setup;
    setup.level = round.level;
    setup.fixedSeeds = true;
    setup.seed = round.seed;
    playback_.reset();
    startRound(people, computers, round.level, setup, local, false, round.skill);
    net_ = &session;
    localSlots_ = local;
    recording_.buildId = buildId();
    recording_.level = round.level;
    recording_.seed = round.seed;
    recording_.people = people;
    recording_.computers = computers;
    recording_.fairStarts = false;
    recording_.skill = round.skill;
    recordingKept_ = false;
    FileLogger::instance().log(Logger::INFO, strFormat("net: round %u, level %d, seed %u, %d people and %d computers",
                                                       round.round, round.level, round.seed, people, computers));
}

void GameState::watchReplay(const Replay& replay)
{
    const LogStep step("watchReplay");
    auto playback = std::make_unique<Replay>(replay);
    RoundSetup setup;
    setup.level = replay.level;
    setup.fixedSeeds = true;
    setup.seed = replay.seed;
    // A round of more people than one screen shows (a networked one) shows
    // the first four.
    net_ = nullptr;
    startRound(replay.people, replay.computers, replay.level, setup, {}, replay.fairStarts, replay.skill);
    playback_ = std::move(playback);
}

void GameState::startRound(int humans, int computers, int level, const RoundSetup& setup,
                           const std::vector<int>& viewSlots, bool matchRules, int skill)
{
    keepRecording();
    if (sceneManager_ && !frameRateLogged_)
        logFrameRate("replaced");
    // The previous round goes whole: cameras first, they look into its
    // drawing, which reads its scene.
    cameras_.clear();
    spectators_.clear();
    drawing_.reset();
    sceneManager_.reset();
    sceneManager_ = std::make_unique<SceneManager>(context().soundManager(), setup);

    level_ = level;
    buildRound(*sceneManager_, level_, LineUp{humans, computers, matchRules, skill});
    drawing_ = std::make_unique<RoundDrawing>(*sceneManager_, context());
    if (colourBlindSafe())
        for (int i = 0; i < static_cast<int>(sceneManager_->players().size()); ++i)
            sceneManager_->player(i).setSparkColour(shownWormColour(*sceneManager_, i, true));

    // A view for each person here: the first people of a round on one
    // machine, this machine's worms of a network game.
    std::vector<int> viewed = viewSlots;
    if (viewed.empty())
        for (int k = 0; k < std::min(humans, MAX_HUMANS); ++k)
            viewed.push_back(k);
    const auto slots = splitScreen(screenBox(), static_cast<int>(viewed.size()));
    // Computers play on after the people: a dead person watches them rather
    // than a view that shrinks away while the round goes on out of sight.
    const bool watchOthers = computers > 0 || matchRules;
    for (size_t k = 0; k < viewed.size(); ++k) {
        const CameraSlot& slot = slots[k];
        const int worm = viewed[static_cast<size_t>(slot.playerIndex)];
        cameras_.push_back(std::make_unique<Camera>(sceneManager_.get(), drawing_.get(), worm, slot.viewport,
                                                    screenBox(), context()));
        cameras_.back()->setGrowsOnWin(!matchRules);
        spectators_.emplace_back(worm, watchOthers, matchRules);
    }
    localSlots_ = viewed;
    owedTicks_ = 0;
    stalledTicks_ = 0;
    matchRules_ = matchRules;
    countdown_ = matchRules ? COUNTDOWN : 0.0;
    decidedFor_ = 0.0;
    score_.startRound(humans, computers);
    roundTime_ = 0.0;
    roundFrames_ = 0;
    frameRateLogged_ = false;
    paused_ = false;
    clock_.reset();
    recording_.ticks.clear();
    // Five minutes of ticks: a round that long records without allocating.
    recording_.ticks.reserve(5 * 60 * 40);
}

void GameState::keepRecording()
{
    if (recordingKept_ || !sceneManager_)
        return;
    recordingKept_ = true;
    if (recording_.ticks.empty() || !replaySink_)
        return;
    recording_.finalHash = sceneManager_->stateHash();
    replaySink_->keep(recording_);
}

TickCommands GameState::peopleCommands() const
{
    TickCommands commands{};
    SDL* sdl = keyboard_ ? nullptr : &SDL::instance();
    const SDLKeyboard& keyboard = keyboard_ ? *keyboard_ : sdl->keyboard();
    // Person i of this machine: player i's keys and pad steer worm localSlots_[i].
    for (size_t i = 0; i < localSlots_.size(); ++i) {
        const int k = static_cast<int>(i);
        const SDLJoystick* pad = sdl && k < sdl->joystickCount() ? &sdl->joystick(k) : nullptr;
        const PersonPilot pilot(leftKey(k), rightKey(k), pad);
        commands[static_cast<size_t>(localSlots_[i])] = pilot.command(keyboard);
    }
    return commands;
}

bool GameState::runNetworkTick(const TickCommands& local)
{
    const uint32_t tick = static_cast<uint32_t>(sceneManager_->ticks());
    int8_t mine[net::MAX_WORMS] = {};
    for (int slot = 0; slot < net::MAX_WORMS; ++slot)
        mine[slot] = static_cast<int8_t>(local[static_cast<size_t>(slot)].bits & net::BOTH);
    net_->submitLocalCommands(tick, mine);
    int8_t all[net::MAX_WORMS] = {};
    if (!net_->commandsFor(tick, all))
        return false;
    TickCommands commands{};
    for (int slot = 0; slot < net::MAX_WORMS; ++slot) {
        const int8_t c = all[slot];
        commands[static_cast<size_t>(slot)] =
            c == net::GONE ? SteeringCommand::gone() : SteeringCommand{static_cast<uint8_t>(c & net::BOTH)};
    }
    sceneManager_->tick(commands);
    if (!recordingKept_ && recording_.ticks.size() < Replay::MAX_TICKS)
        recording_.ticks.push_back(Replay::pack(commands));
    net_->reportHash(tick, sceneManager_->stateHash());
    return true;
}

void GameState::runTicks(int ticks)
{
    if (net_) {
        // Ticks the network held back are run as soon as it has caught up,
        // at most the clock's ten a frame; more than two seconds behind, the
        // rest is let go (every machine still runs every tick, only later).
        ticks += owedTicks_;
        owedTicks_ = 0;
        const int now = std::min(ticks, TickClock::MAX_TICKS_PER_FRAME);
        for (int t = 0; t < now; ++t) {
            if (!runNetworkTick(peopleCommands())) {
                stalledTicks_ += 1;
                owedTicks_ = std::min(ticks - t, 80);
                return;
            }
        }
        owedTicks_ = std::min(ticks - now, 80);
        return;
    }
    for (int t = 0; t < ticks; ++t) {
        if (playback_) {
            const size_t next = static_cast<size_t>(sceneManager_->ticks());
            if (next >= playback_->ticks.size())
                return; // the recording ends here: the round stands still
            sceneManager_->tick(playback_->commandsAt(next));
            continue;
        }
        const TickCommands commands = peopleCommands();
        sceneManager_->tick(commands);
        if (!recordingKept_ && recording_.ticks.size() < Replay::MAX_TICKS)
            recording_.ticks.push_back(Replay::pack(commands));
    }
}

void GameState::update(double time, double frameTime, float)
{
    if (!sceneManager_ || paused_)
        return;
    if (countdown_ > 0.0) {
        // Nobody moves before "Go": the round's ticks wait, so its replay
        // holds no countdown at all.
        countdown_ = std::max(0.0, countdown_ - frameTime);
        for (const auto& camera : cameras_)
            camera->update(time, frameTime);
        return;
    }
    runTicks(clock_.advance(frameTime, speed()));
    if (sceneManager_->decided())
        decidedFor_ += frameTime;
    // The sparks are the round's look, not its rules: they move with the frames.
    sceneManager_->particles().update(static_cast<float>(frameTime));
    followWorms();
    for (const auto& camera : cameras_)
        camera->update(time, frameTime);
    roundTime_ += frameTime;
    ++roundFrames_;
    if (score_.update(*sceneManager_)) {
        logFrameRate("decided");
        if (matchRules_)
            logMatchRound();
    }
}

// "Round 2 of the match: Violet wins; Violet 2, Cyan 0, ... (first to 3)",
// and the match's end when it came: the match told in the log as the
// scoreboard tells it on the screen.
void GameState::logMatchRound() const
{
    const auto& worms = sceneManager_->players();
    std::string winner = "nobody";
    for (size_t i = 0; i < worms.size(); ++i)
        if (worms[i]->winner())
            winner = shownName(static_cast<int>(i));
    std::string tally;
    for (int i = 0; i < score_.worms() && i < static_cast<int>(worms.size()); ++i)
        tally += (i ? ", " : "") + shownName(i) + " " + std::to_string(score_.wins(i));
    FileLogger::instance().log(Logger::INFO, strFormat("Round %d of the match: %s wins; %s (first to %d)",
                                                       score_.rounds(), winner.c_str(), tally.c_str(), firstTo_));
    const int champion = score_.matchWinner();
    if (champion >= 0)
        FileLogger::instance().log(Logger::INFO,
                                   strFormat("%s wins the match after %d rounds", shownName(champion).c_str(),
                                             score_.rounds()));
}

bool GameState::steersAPerson(int key) const
{
    const int people = std::min(static_cast<int>(localSlots_.size()), MAX_HUMANS);
    for (int i = 0; i < people; ++i)
        if (key == leftKey(i) || key == rightKey(i))
            return true;
    return false;
}

bool GameState::onlyComputersLeft() const
{
    if (!sceneManager_ || sceneManager_->decided())
        return false;
    bool computers = false;
    for (const auto& worm : sceneManager_->players()) {
        if (worm->state() != ALIVE)
            continue;
        if (!worm->isComputer())
            return false;
        computers = true;
    }
    return computers;
}

double GameState::speed() const
{
    return matchRules_ && onlyComputersLeft() ? 2.0 : 1.0;
}

void GameState::setMatch(int firstTo)
{
    firstTo = std::max(firstTo, 0);
    if (firstTo != firstTo_)
        score_ = MatchScore();
    firstTo_ = firstTo;
    score_.setFirstTo(firstTo);
}

void GameState::followWorms()
{
    for (size_t k = 0; k < spectators_.size(); ++k) {
        const bool wasWatching = spectators_[k].watching();
        spectators_[k].update(*sceneManager_);
        cameras_[k]->follow(spectators_[k].followed());
        // Only in rounds where people may watch (computers or match rules):
        // the classic round's log stays as it was.
        if (!wasWatching && spectators_[k].watching())
            FileLogger::instance().log(
                Logger::INFO, strFormat("Player %d is out, watching %s", spectators_[k].person() + 1,
                                        shownName(spectators_[k].followed()).c_str()));
    }
}

void GameState::onKeyDown(int key)
{
    if (!sceneManager_)
        return;
    if (key == PAUSE_KEY && !net_ && !steersAPerson(key)) {
        paused_ = !paused_;
        return;
    }
    if (paused_)
        return;
    for (Spectator& spectator : spectators_) {
        const int keys = keySlot(spectator.person());
        if (keys < 0 || keys >= settings::MAX_HUMANS)
            continue;
        if (key == leftKey(keys))
            spectator.turn(*sceneManager_, -1);
        else if (key == rightKey(keys))
            spectator.turn(*sceneManager_, 1);
    }
}

int GameState::leftKey(int person) const { return context().settings().get(Settings::leftKey(person)); }

int GameState::rightKey(int person) const { return context().settings().get(Settings::rightKey(person)); }

bool GameState::colourBlindSafe() const
{
    return context().hasSettings() && context().settings().colourBlindSafe();
}

std::string GameState::shownName(int worm) const
{
    return wormName(*sceneManager_, worm, colourBlindSafe());
}

vec4 GameState::shownColour(int worm) const
{
    const vec3 c = shownWormColour(*sceneManager_, worm, colourBlindSafe());
    return vec4(c.x, c.y, c.z, 1.0f);
}

int GameState::keySlot(int worm) const
{
    const auto person = std::find(localSlots_.begin(), localSlots_.end(), worm);
    return person == localSlots_.end() ? -1 : static_cast<int>(person - localSlots_.begin());
}

void GameState::drawMatch(const box2& view, int worm, float alpha) const
{
    const int keys = keySlot(worm);
    if (countdown_ > 0.0) {
        hud_.drawCaption(view, std::to_string(static_cast<int>(std::ceil(countdown_))), WHITE, alpha,
                         Hud::Row::MIDDLE, 4.0f);
        if (keys >= 0 && keys < settings::MAX_HUMANS)
            hud_.drawCaption(view,
                             "Keys: " + show::key(SDL::instance().keyName(leftKey(keys))) + " / " +
                                 show::key(SDL::instance().keyName(rightKey(keys))),
                             shownColour(worm), alpha);
        return;
    }
    if (!sceneManager_->decided()) {
        if (roundTime_ < GO_SHOWN_FOR)
            hud_.drawCaption(view, "Go", WHITE, alpha, Hud::Row::MIDDLE, 4.0f);
        return;
    }
    if (decidedFor_ >= SCOREBOARD_AFTER)
        return;
    // The winner's own view says "You win" already.
    const auto& worms = sceneManager_->players();
    int winner = -1;
    for (size_t i = 0; i < worms.size(); ++i)
        if (worms[i]->winner())
            winner = static_cast<int>(i);
    if (winner == worm)
        return;
    if (winner < 0)
        hud_.drawCaption(view, "Nobody wins", WHITE, alpha, Hud::Row::MIDDLE, 2.0f);
    else
        hud_.drawCaption(view, shownName(winner) + " wins", shownColour(winner), alpha, Hud::Row::MIDDLE, 2.0f);
}

void GameState::drawScoreboard(float alpha) const
{
    const int champion = score_.matchWinner();
    std::vector<std::pair<std::string, vec4>> lines;
    if (champion >= 0)
        lines.emplace_back(shownName(champion) + " wins the match!", shownColour(champion));
    else
        lines.emplace_back("Round " + std::to_string(score_.rounds()) + " - first to " + std::to_string(firstTo_) + " wins",
                           WHITE);
    // Most wins first; equal ones in the worms' order.
    std::vector<int> order;
    for (int i = 0; i < score_.worms() && i < static_cast<int>(sceneManager_->players().size()); ++i)
        order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return score_.wins(a) > score_.wins(b); });
    for (int i : order) {
        const Player& worm = sceneManager_->player(i);
        const std::string who = shownName(i) + (worm.isComputer() ? " (computer)" : "");
        lines.emplace_back(who + ": " + std::to_string(score_.wins(i)), shownColour(i));
    }
    lines.emplace_back(champion >= 0 ? "Return: a new match" : "Return: next round", WHITE);
    hud_.drawBoard(screenBox(), lines, alpha);
}

void GameState::logFrameRate(const char* how)
{
    frameRateLogged_ = true;
    if (!logFrameRates_)
        return;
    const double fps = roundTime_ > 0.0 ? roundFrames_ / roundTime_ : 0.0;
    FileLogger::instance().log(Logger::INFO, strFormat("round %s after %.1f s: %d frames, %.1f fps on average", how,
                                                       roundTime_, roundFrames_, fps));
}

void GameState::draw(double time, float alpha)
{
    if (static_cast<double>(alpha) <= 0.001 || !sceneManager_)
        return;
    const box2 area = context().inTarget(screenBox());
    RenderPass pass;
    pass.viewport(area).screenSpace(1.0f).overlay();
    {
        // The background: a very dark blue over the whole game area, opaque
        // whatever the fade. Cleared, not drawn: a software renderer fills a
        // clear of the whole target without shading a pixel, where a quad
        // cost a frame's worth of work.
        RenderPass background;
        background.scissor(area).clear(vec4(0.0f, 0.0f, BACKGROUND_BLUE, 1.0f));
    }

    const char* const pausedText = "Paused - P to go on";
    bool pauseShown = false;
    for (size_t k = 0; k < cameras_.size(); ++k) {
        Camera& camera = *cameras_[k];
        camera.draw(time, static_cast<double>(alpha));
        box2 view;
        if (alpha < 0.05f || !camera.viewport(alpha, view))
            continue;
        if (paused_) {
            hud_.drawCaption(view, pausedText, vec4(1.0f, 1.0f, 1.0f, 1.0f), alpha, Hud::Row::MIDDLE);
            pauseShown = true;
        }
        const int player = camera.playerIndex();
        if (context().hasSettings() && context().settings().hud())
            hud_.draw(view, player,
                      Hud::lines(context().settings(), keySlot(player), score_.wins(player), roundTime_,
                                 score_.decided()),
                      alpha);
        if (matchRules_)
            drawMatch(view, player, alpha);
        const Spectator& spectator = spectators_[k];
        if (spectator.watching() && !sceneManager_->decided()) {
            const int worm = spectator.followed();
            hud_.drawCaption(view, "Out - watching " + shownName(worm), shownColour(worm), alpha);
            // Computers alone may play on for minutes: say how not to wait.
            if (onlyComputersLeft())
                hud_.drawCaption(view, "Return: next round", WHITE, alpha, Hud::Row::BOTTOM);
        }
    }

    if (matchRules_ && decidedFor_ >= SCOREBOARD_AFTER)
        drawScoreboard(alpha);
    // Every view shrank away: the word goes across the whole round.
    if (paused_ && !pauseShown)
        hud_.drawCaption(screenBox(), pausedText, vec4(1.0f, 1.0f, 1.0f, 1.0f), alpha, Hud::Row::MIDDLE);
}

std::optional<State::LookWish> GameState::postLook(double, float alpha) const
{
    if (static_cast<double>(alpha) <= 0.001 || !sceneManager_)
        return std::nullopt;
    PostLook round;
    round.hfAmount = 1.0f;
    round.ppAmount = 0.7f;
    round.blurAmount = 1.0f;
    return LookWish{round, alpha};
}
