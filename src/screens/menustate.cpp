#include "screens/menustate.h"

#include <GL/glew.h>

#include "audio/soundmanager.h"
#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/texture2d.h"
#include "render/bitmapfont.h"
#include "render/textlayer.h"
#include "res/settings.h"
#include "res/textures.h"
#include "scene/wormpalette.h"
#include "screens/sprite.h"

namespace {

// The menus' text colours: the plain look, and a high-contrast one.
struct MenuLook {
    vec4 selected;
    vec4 item;
    vec4 noAction;
    vec4 disabled;
    bool outlined;
};
const vec4 TITLE_COLOUR(1.0f, 0.33f, 0.2f, 1.0f);
const MenuLook STANDARD_LOOK = {vec4(0.5f, 0.5f, 0.2f, 1.0f), vec4(1.0f, 0.5f, 0.5f, 1.0f),
                                vec4(1.0f, 0.22f, 0.0f, 1.0f), vec4(0.3f, 0.3f, 0.3f, 1.0f), false};
// The selected item is the brightest text on the screen, a warm near-white
// well apart from the items' pink and the disabled items' grey; every text
// has a dark outline.
const MenuLook HIGH_CONTRAST_LOOK = {vec4(1.3f, 1.2f, 0.65f, 1.0f), vec4(1.0f, 0.5f, 0.5f, 1.0f),
                                     vec4(1.0f, 0.22f, 0.0f, 1.0f), vec4(0.42f, 0.42f, 0.42f, 1.0f), true};
const vec4 OUTLINE_COLOUR(0.02f, 0.01f, 0.03f, 1.0f);
// Outline width as a share of the text size.
constexpr float OUTLINE = 0.045f;

vec4 withAlpha(vec4 colour, float alpha) { return vec4(colour.x, colour.y, colour.z, alpha); }

// A tinted item, selected: half-way to white, so it stands out from its
// neighbours in their own colours.
vec4 brightened(vec4 colour)
{
    return vec4(0.5f + 0.5f * colour.x, 0.5f + 0.5f * colour.y, 0.5f + 0.5f * colour.z, colour.w);
}

} // namespace

MenuState::MenuState(std::string title, GameContext& context, std::vector<MenuItem> items)
    : State(context), list_(std::move(items)), title_(std::move(title))
{
    Textures* pool = context.textures();
    monsters_.push_back(std::make_unique<Monster>(context, Monster::LEFT, pool ? &pool->left() : nullptr,
                                                  vec2(-0.89f, 0.2f), 0.7f, pool ? &pool->leftCover() : nullptr));
    monsters_.push_back(std::make_unique<Monster>(context, Monster::BOTTOM, pool ? &pool->bottom() : nullptr,
                                                  vec2(-0.1f, -0.7f), 0.4f, pool ? &pool->bottomCover() : nullptr));
    monsters_.push_back(std::make_unique<Monster>(context, Monster::RIGHT, pool ? &pool->right() : nullptr,
                                                  vec2(0.9f, 0.1f), 0.6f, pool ? &pool->rightCover() : nullptr));
    eyeTexture_ = pool ? &pool->eye() : nullptr;
}

MenuState::~MenuState() = default;

void MenuState::select(int i)
{
    if (i != list_.selected() && soundManager())
        soundManager()->playEffect(MENU);
    list_.select(i);
}

MenuList::TextWidth MenuState::textWidth() const
{
    BitmapFont* f = font();
    return [f](const std::string& text) { return f->textWidth(text); };
}

MenuBox MenuState::itemBox(int i) const { return list_.itemBox(i, textWidth(), font()->cellHeight()); }

int MenuState::itemAt(vec2 p) const { return list_.itemAt(p, textWidth(), font()->cellHeight()); }

void MenuState::update(double, double frameTime, float)
{
    for (auto& monster : monsters_)
        monster->update(static_cast<float>(frameTime));
}

void MenuState::draw(double, float alpha)
{
    // A menu faded out behind the next screen shows nothing, yet every one
    // of its pixels would still be shaded; and its easing below is a no-op.
    if (alpha <= 0.0f)
        return;
    RenderPass pass;
    useScreenSpace(pass, context(), screenBox());
    for (auto& monster : monsters_)
        monster->draw(alpha);
    collectTexts(alpha);
    // Settled, the texts come from a layer drawn once; while the screen
    // fades in or out every layer of the outline carries the fading weight,
    // so they are drawn directly (and the layer's memory is given back).
    const box2 screen = screenBox();
    if (alpha >= 1.0f && context().shaderPool()) {
        if (!sharedTextLayer_ && !textLayer_)
            textLayer_ = std::make_unique<TextLayer>(*context().shaderPool(), *font());
        TextLayer& layer = sharedTextLayer_ ? *sharedTextLayer_ : *textLayer_;
        layer.draw(texts_, screen.width(), screen.height(), static_cast<float>(context().viewport().aspectRatio()));
    } else {
        textLayer_.reset();
        font()->draw(texts_);
    }
    drawPointer(alpha);
}

std::optional<State::LookWish> MenuState::postLook(double, float alpha) const
{
    // The post-processing eases towards the menu's look while it is visible.
    if (alpha <= 0.0f)
        return std::nullopt;
    PostLook menu;
    menu.hfAmount = 2.5f;
    menu.ppAmount = 0.5f;
    menu.blurAmount = 1.0f;
    return LookWish{menu, alpha};
}

void MenuState::collectTexts(float alpha)
{
    const bool highContrast = context().hasSettings() && context().settings().highContrastMenus();
    const bool safeColours = context().hasSettings() && context().settings().colourBlindSafe();
    const MenuLook& look = highContrast ? HIGH_CONTRAST_LOOK : STANDARD_LOOK;
    textCount_ = 0;
    addText(title_, vec2(0.0f, 0.8f), MenuList::TEXT_SIZE, withAlpha(TITLE_COLOUR, alpha), look.outlined);
    for (int i = 0; i < list_.count(); ++i) {
        const MenuItem& it = list_.item(i);
        vec4 colour = i == list_.selected() ? look.selected : look.item;
        if (it.tintPlayer() >= 0) {
            const vec4 tint = shownPlayerColour(it.tintPlayer(), safeColours);
            colour = i == list_.selected() ? brightened(tint) : tint;
        }
        if (!it.action())
            colour = look.noAction;
        if (!it.enabled())
            colour = look.disabled;
        addText(list_.itemText(i), list_.itemPosition(i), MenuList::TEXT_SIZE * it.scale(), withAlpha(colour, alpha),
                look.outlined);
    }
    texts_.resize(textCount_);
}

// The creatures drift behind the texts, eyes, horns and all: in the
// high-contrast look a dark outline of eight offset copies keeps every
// letter readable over whatever passes behind it.
void MenuState::addText(const std::string& text, vec2 p, float size, vec4 colour, bool outlined)
{
    if (!outlined) {
        addRun(text, p, size, colour);
        return;
    }
    const vec4 outline = withAlpha(OUTLINE_COLOUR, colour.w);
    for (const vec2& o : outlineOffsets(OUTLINE * size))
        addRun(text, vec2(p.x + o.x, p.y + o.y), size, outline);
    addRun(text, p, size, colour);
}

void MenuState::addRun(const std::string& text, vec2 centre, float size, vec4 colour)
{
    setRun(texts_, textCount_, text, centre, size, colour);
}

void MenuState::drawPointer(float alpha)
{
    const bool held = context().mouseDown();
    const vec2 mouse = mousePosition();
    const float aspect = static_cast<float>(context().viewport().aspectRatio());
    // The picture's tip sits a little above its centre.
    const vec2 p(mouse.x * aspect, mouse.y - 0.068f);
    Texture2D& picture = held ? textures()->mouse2() : textures()->mouse1();
    Sprite(context(), picture).drawImage(p, vec2(0.17f, 0.17f), vec4(1.0f, 1.0f, held ? 1.4f : 1.0f, alpha));

    // Its eye, and a pupil that lags behind quick moves.
    const vec2 e = p + vec2(-0.0085f, -0.0765f);
    Sprite eye(context(), *eyeTexture_);
    eye.draw(e, 0.017f, vec4(1.0f, 1.0f, 1.0f, alpha));
    eye.draw(e + context().mouseVelocity(), 0.0102f, vec4(-0.1f, -0.1f, -0.1f, alpha));
}
