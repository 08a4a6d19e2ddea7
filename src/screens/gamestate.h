// The round in play. newGame sets up a round (a level drawn from four, one
// worm and one camera per human with its share of the screen, and the
// computer worms) and replaces the previous one whole; update turns the
// frame's time into the round's fixed ticks, gives each tick the people's
// steering commands (their keys and pads, or a replay's), records them, and
// then moves the cameras and sparks; draw paints the background and every
// camera's view and steers the post-processing towards the look of play.
// Restarting (Return, Space, the menu) and leaving (Escape) are the Game's:
// it calls newGame. Every round played is handed to the replay shelf when it
// is replaced or the screen goes.
#pragma once

#include <memory>
#include <vector>

#include "math/random.h"
#include "scene/replay.h"
#include "scene/roundsetup.h"
#include "scene/spectator.h"
#include "scene/tickclock.h"
#include "screens/hud.h"
#include "screens/matchscore.h"
#include "screens/state.h"

class Camera;
class RoundDrawing;
class SceneManager;
class SDLKeyboard;
namespace net {
class NetSession;
}

// Where finished rounds go (the game keeps them in its replays folder).
class ReplaySink {
public:
    virtual ~ReplaySink() = default;
    virtual void keep(const Replay& replay) = 0;
};

class GameState : public State {
public:
    static constexpr int MAX_HUMANS = 4;
    static constexpr int MAX_IA = 8;

    // Creates no round: the Game calls newGame before showing this state.
    explicit GameState(GameContext& context);
    ~GameState() override;

    // A new round of the game: humans clamped to 1..4 (ia unused),
    // plus computers (clamped to 0..3) steered by computer pilots, which have
    // no view of their own; the level drawn from this state's generator, the
    // round's generators seeded from the cycle counter.
    void newGame(int humans, int ia, int computers = 0);
    // The same with what a test pins: the level, the seeds, the keyboard.
    void newGame(int humans, int ia, const RoundSetup& setup, int computers = 0);
    // A round of a network game, as the host described it (session.round()):
    // every machine builds the same round; this machine's people steer the
    // worms the session says are local and get the views. Each tick runs
    // once every machine's commands for it are in; until then the round
    // waits. The session must outlive the round or be dropped with
    // leaveNetworkGame().
    void newNetworkGame(net::NetSession& session);
    // The session goes (the host left, the player left): the round stands.
    void leaveNetworkGame() { net_ = nullptr; }
    bool networked() const { return net_ != nullptr; }
    // Ticks the round waited for other machines' commands (a measure of how
    // smooth a network game runs).
    int stalledTicks() const { return stalledTicks_; }

    // The match rules for the rounds newGame starts from now on: 0 is the
    // classic game; N plays a match that the first worm to N wins takes,
    // with fair starts, a 3-2-1 countdown, watching after death, double
    // speed once only computers are left, the winner named in every view
    // and a scoreboard. A new value starts a new match.
    void setMatch(int firstTo);
    int firstTo() const { return firstTo_; }
    // The computers' skill in the next new game: 0 easy, 1 normal, 2 hard.
    void setSkill(int skill) { skill_ = skill; }
    // The running round is played under the match rules.
    bool matchRules() const { return matchRules_; }
    // Seconds of the countdown left before the round's first tick (0 once
    // it runs, and always in the classic game).
    double countdown() const { return countdown_; }
    // How fast the round runs: 2 once every person's worm is dead under the
    // match rules while computers play on, else 1.
    double speed() const;
    // Every person's worm is dead and computers play on, undecided.
    bool onlyComputersLeft() const;

    // Plays a recorded round back, with the views of its people; at its last
    // tick the round stands still. Nothing of it is recorded again.
    void watchReplay(const Replay& replay);
    bool watchingReplay() const { return playback_ != nullptr; }
    // Where rounds go once played; null keeps none.
    void setReplaySink(ReplaySink* sink) { replaySink_ = sink; }
    // The keyboard the people's keys are read from: SDL's (with the pads)
    // unless a test gives one of its own (then no pad is read).
    void setKeyboard(SDLKeyboard* keyboard) { keyboard_ = keyboard; }
    // The round being recorded so far (its final hash is filled in when it
    // is handed on).
    const Replay& recording() const { return recording_; }
    // Reseeds the generator that draws the levels.
    void seedLevelChoice(uint32_t seed) { levelChoice_.seed(seed); }

    // A key went down during the round: P pauses or resumes it (unless it
    // steers one of the round's people); a watching person's turn key
    // switches the worm that person's view follows.
    void onKeyDown(int key);
    // A paused round runs no tick and moves nothing, sparks and views
    // included, until it is resumed or replaced; the music plays on. A
    // network game is never paused: the other machines would wait on it.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    void update(double time, double frameTime, float alpha) override;
    void draw(double time, float alpha) override;
    std::optional<LookWish> postLook(double time, float alpha) const override;

    // The running round; nullptr before the first newGame.
    SceneManager* sceneManager() const { return sceneManager_.get(); }
    // How the running round is drawn; nullptr before the first newGame.
    RoundDrawing* drawing() const { return drawing_.get(); }
    int cameraCount() const { return static_cast<int>(cameras_.size()); }
    Camera& camera(int i) const { return *cameras_[static_cast<size_t>(i)]; }
    int level() const { return level_; }
    // Which worm each view follows, in the cameras' order.
    const Spectator& spectator(int i) const { return spectators_[static_cast<size_t>(i)]; }
    // Rounds won this session, by player.
    const MatchScore& score() const { return score_; }
    // The steering commands of the tick about to run: each person's keys.
    TickCommands peopleCommands() const;
    // Whether each round's average frame rate goes to the log: only while
    // the frame rate is shown (F3), as the log was before that counter.
    void setLogFrameRate(bool log) { logFrameRates_ = log; }
    // Seconds and frames the running round has been played.
    double roundTime() const { return roundTime_; }
    int roundFrames() const { return roundFrames_; }

private:
    // The log gets each round's average frame rate once: when it is decided,
    // or when it is replaced before that.
    void logFrameRate(const char* how);
    // Builds the round (scene, views, worms) from its description.
    void startRound(int humans, int computers, int level, const RoundSetup& setup,
                    const std::vector<int>& viewSlots = {}, bool matchRules = false, int skill = 1);
    // What the match rules write over the views: the countdown and keys,
    // the winner's name, the scoreboard and the match's end.
    void drawMatch(const box2& view, int worm, float alpha) const;
    void drawScoreboard(float alpha) const;
    // One tick of a network game; false when the others' commands are not in.
    bool runNetworkTick(const TickCommands& local);
    // Hands the round played so far to the sink, once.
    void keepRecording();
    void runTicks(int ticks);
    // A round decided under the match rules: its winner and the tally.
    void logMatchRound() const;
    // The worm's colour name and colour as this machine shows them (the
    // colour-blind safe palette when chosen).
    bool colourBlindSafe() const;
    std::string shownName(int worm) const;
    vec4 shownColour(int worm) const;
    // Which of this machine's people steers the worm (whose keys are
    // theirs), or -1.
    int keySlot(int worm) const;
    // The steering keys of this machine's person 0..3, as the game's
    // settings hold them now (the CONTROLS screen may have changed them).
    int leftKey(int person) const;
    int rightKey(int person) const;
    // Whether the key is a turn key of one of this machine's people.
    bool steersAPerson(int key) const;
    // Each view's worm after the frame's ticks.
    void followWorms();

    std::vector<std::unique_ptr<Camera>> cameras_;
    std::vector<Spectator> spectators_; // one a camera, in the same order
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<RoundDrawing> drawing_; // the round's look, beside its rules
    Random levelChoice_;
    int level_ = -1;
    MatchScore score_;
    Hud hud_;
    double roundTime_ = 0.0;
    int roundFrames_ = 0;
    bool frameRateLogged_ = false;
    bool logFrameRates_ = false;
    bool paused_ = false;
    int firstTo_ = 0;
    int skill_ = 1;
    bool matchRules_ = false;
    double countdown_ = 0.0;
    double decidedFor_ = 0.0; // seconds since the round was decided
    TickClock clock_;
    Replay recording_;
    bool recordingKept_ = true;
    std::unique_ptr<Replay> playback_; // the replay being watched, if any
    ReplaySink* replaySink_ = nullptr;
    SDLKeyboard* keyboard_ = nullptr;
    net::NetSession* net_ = nullptr;
    // The worm of each of this machine's people, in the order of their keys.
    std::vector<int> localSlots_;
    int owedTicks_ = 0; // due while the network had not caught up
    int stalledTicks_ = 0;
};
