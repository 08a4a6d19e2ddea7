// The eight steering keys as slots in the order orbivex.ini lists them:
// player 1 left, player 1 right, player 2 left ... player 4 right. The
// CONTROLS screen rebinds them one slot at a time.
#pragma once

#include <string>
#include <vector>

class Settings;
enum class Setting;

namespace keyslots {

constexpr int COUNT = 8;

int player(int slot); // 0..3
bool isRight(int slot);
// The setting behind the slot.
Setting setting(int slot);
// The other slot holding key, or -1.
int holder(const Settings& settings, int key, int except);
// Keys the game itself answers to in play and in the menus (Escape, Return,
// Space, F3), which would do two things at once as a turn key, and key 0, which
// SDL gives keys it has no code for.
bool reserved(int key);
// Keys to hand a slot whose key cannot be used: letters, digits, the keypad's.
const std::vector<int>& spareKeys();
// "player 2's left", for the refusal hint.
std::string describe(int slot);

} // namespace keyslots
