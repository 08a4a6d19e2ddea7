// What a menu item does. Navigation actions only tell the Game what to do
// when the item is activated; value actions step one setting in place (with
// wrap-around) and describe it for the item's text. The Game tells them apart
// by class and plays the sounds.
#pragma once

#include <string>

class State;
class SoundManager;

class MenuAction {
public:
    virtual ~MenuAction() = default;
    // Appended to the item's label.
    virtual std::string text() const { return std::string(); }
};

class StartAGameAction : public MenuAction {};

class ExitGameAction : public MenuAction {};

class GotoMenuAction : public MenuAction {
public:
    explicit GotoMenuAction(State* target) : target_(target) {}
    State* target() const { return target_; }

private:
    State* target_ = nullptr;
};

// "Back" while nothing that needs a new window changed, "Apply" (which ends
// the program with a restart request) once something did.
class GotoMenuActionOrRestartApp : public MenuAction {
public:
    explicit GotoMenuActionOrRestartApp(State* target) : target_(target) {}
    State* target() const { return target_; }
    std::string text() const override;
    // Resolution, full-screen mode or HDR differ from what this run started with.
    static bool restartNeeded();

private:
    State* target_ = nullptr;
};

class ChangeValueAction : public MenuAction {
public:
    std::string text() const override = 0;
    virtual void previous() = 0;
    virtual void next() = 0;
};

class ChangeResolutionSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangeFullscreenSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangePlayersSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangeMusicVolumeSettingsAction : public ChangeValueAction {
public:
    explicit ChangeMusicVolumeSettingsAction(SoundManager* soundManager) : soundManager_(soundManager) {}
    std::string text() const override;
    void previous() override;
    void next() override;

private:
    void apply();
    SoundManager* soundManager_ = nullptr;
};

class ChangeFXVolumeSettingsAction : public ChangeValueAction {
public:
    // The effects read the volume when they play: nothing to tell the manager.
    explicit ChangeFXVolumeSettingsAction(SoundManager* soundManager) : soundManager_(soundManager) {}
    std::string text() const override;
    void previous() override;
    void next() override;
    SoundManager* soundManager() const { return soundManager_; }

private:
    SoundManager* soundManager_ = nullptr;
};

class ChangeHDRSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangePostProcessingSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangeBlurQualitySettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};

class ChangeGammaSettingsAction : public ChangeValueAction {
public:
    std::string text() const override;
    void previous() override;
    void next() override;
};
