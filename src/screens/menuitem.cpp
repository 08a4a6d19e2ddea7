/*
 * Joins a label to an optional, exclusively owned action, which supplies the changing part of the
 * text.
 */
#include "screens/menuitem.h"

#include "res/settings.h"

MenuItem::MenuItem(std::string label, std::unique_ptr<MenuAction> action, float scale,
                   const Settings* needsPostProcessingOf)
    : action_(std::move(action)), label_(std::move(label)), scale_(scale),
      needsPostProcessingOf_(needsPostProcessingOf)
{
}

// Built anew on each call, so a changed setting shows at once.
std::string MenuItem::text() const { return action_ ? label_ + action_->text() : label_; }
MenuAction* MenuItem::action() const { return action_.get(); }
void MenuItem::setAction(std::unique_ptr<MenuAction> action) { action_ = std::move(action); }
// Without a settings pointer the item is always enabled.
bool MenuItem::enabled() const { return !needsPostProcessingOf_ || needsPostProcessingOf_->usePostProcessing(); }
float MenuItem::scale() const { return scale_; }
void MenuItem::setScale(float scale) { scale_ = scale; }
