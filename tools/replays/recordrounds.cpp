// record_rounds FOLDER: plays one round on every level by the rules alone
// (scripted people and computers, fixed seeds) and writes each as a replay
// of this build into FOLDER. build.sh test replays them in the release and
// the sanitizer build, so that the check across builds always has rounds,
// whatever the unattended run's random input happened to play.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/buildid.h"
#include "scene/levels.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"
#include "scene/scenemanager.h"

namespace {

// A minute and a half of play at most: the round usually ends before.
constexpr int MAX_TICKS = 90 * 40;

// Each person alternates straight runs with turns of its own lengths, both
// keys at times, so the round visits the whole level.
TickCommands scripted(int tick, int people)
{
    TickCommands commands{};
    for (int i = 0; i < people; ++i) {
        const int period = 90 + 31 * i;
        const int t = (tick + 17 * i) % period;
        const bool left = t < 11 + 6 * i;
        const bool right = t >= 40 && t < 58 + 4 * i;
        commands[static_cast<size_t>(i)] = SteeringCommand::keys(left, right);
    }
    return commands;
}

Replay play(int level, uint32_t seed, const LineUp& lineUp)
{
    RoundSetup setup;
    setup.fixedSeeds = true;
    setup.seed = seed;
    SceneManager scene(nullptr, setup);
    buildRound(scene, level, lineUp);
    Replay replay;
    replay.buildId = buildId();
    replay.level = level;
    replay.seed = seed;
    replay.people = lineUp.people;
    replay.computers = lineUp.computers;
    for (int t = 0; t < MAX_TICKS && !scene.decided(); ++t) {
        const TickCommands commands = scripted(t, lineUp.people);
        scene.tick(commands);
        replay.ticks.push_back(Replay::pack(commands));
    }
    replay.finalHash = scene.stateHash();
    return replay;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder(argv[1]);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "record_rounds: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const LineUp lineUp{2 + level % 3, 1 + level % 3};
        const Replay replay = play(level, 4242u + static_cast<uint32_t>(level) * 977u, lineUp);
        const fs::path file = folder / ("level" + std::to_string(level + 1) + Replay::EXTENSION);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << encodeReplay(replay);
        out.close();
        if (!out) {
            std::fprintf(stderr, "record_rounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s: level %d, %d people and %d computers, %zu ticks\n", file.c_str(), level + 1, lineUp.people,
                    lineUp.computers, replay.ticks.size());
    }
    return 0;
}
