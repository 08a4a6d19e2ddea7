#include "screens/hud.h"

#include <GL/glew.h>

#include <algorithm>

#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "render/bitmapfont.h"
#include "res/settings.h"
#include "scene/wormpalette.h"
#include "sdl/sdl.h"
#include "screens/menuaction.h"

namespace {

// From the view's edges to the text, in the view's own units: clear of the
// border's bands and of the glow in their inner corners.
constexpr float INSET = 0.17f;
// A view shrinking away takes its text with it instead of cutting it.
constexpr float MAX_VIEW_SHARE = 0.16f;
// The scoreboard's outline, as a share of its text size.
constexpr float BOARD_OUTLINE = 0.05f;

// bright: the text's colour; a dark copy beneath it keeps it readable over
// the bright parts of the scene.
void drawLeftAligned(BitmapFont& font, const std::string& text, float left, float y, float size, vec4 bright)
{
    if (text.empty())
        return;
    const float scale = size / static_cast<float>(font.cellHeight());
    const float x = left + 0.5f * static_cast<float>(font.textWidth(text)) * scale;
    const float shadow = size * 0.06f;
    font.draw(text, x + shadow, y - shadow, size, vec4(0.0f, 0.0f, 0.0f, 0.8f * bright.w));
    font.draw(text, x, y, size, bright);
}

} // namespace

Hud::Lines Hud::lines(const Settings& settings, int playerIndex, int wins, double roundTime, bool decided)
{
    Lines l;
    l.score = "Wins: " + std::to_string(wins);
    if (decided)
        l.hint = "Return: next round";
    else if (roundTime < KEYS_SHOWN_FOR && playerIndex >= 0 && playerIndex < 4)
        l.hint = "Keys: " + show::key(SDL::instance().keyName(settings.get(Settings::leftKey(playerIndex)))) + " / "
               + show::key(SDL::instance().keyName(settings.get(Settings::rightKey(playerIndex))));
    return l;
}

float Hud::textSize(box2 view) const
{
    const float share = static_cast<float>(context_->viewport().height()) / static_cast<float>(view.height());
    return std::min(TEXT_SIZE * share, MAX_VIEW_SHARE);
}

void Hud::draw(box2 view, int playerIndex, const Lines& lines, float alpha) const
{
    BitmapFont* font = context_->font();
    if (!font || view.height() <= 0 || view.width() <= 0)
        return;
    const float aspect = static_cast<float>(view.aspectRatio());
    RenderPass pass;
    pass.viewport(view).screenSpace(aspect).overlay();

    const float size = textSize(view);
    const float left = -aspect + INSET;
    const float top = 1.0f - INSET - 0.5f * size;
    const float bottom = -1.0f + INSET + 0.5f * size;

    const bool safe = context_->hasSettings() && context_->settings().colourBlindSafe();
    const vec4 c = shownPlayerColour(playerIndex, safe);
    drawLeftAligned(*font, lines.score, left, top, size, vec4(c.x * 1.2f, c.y * 1.2f, c.z * 1.2f, alpha));
    drawLeftAligned(*font, lines.hint, left, bottom, size, vec4(1.0f, 1.0f, 1.0f, alpha));
    currentGLState().check();
}

void Hud::drawCaption(box2 view, const std::string& text, vec4 colour, float alpha, Row row, float scale) const
{
    BitmapFont* font = context_->font();
    if (!font || text.empty() || view.height() <= 0 || view.width() <= 0)
        return;
    const float aspect = static_cast<float>(view.aspectRatio());
    RenderPass pass;
    pass.viewport(view).screenSpace(aspect).overlay();
    const float size = textSize(view) * scale;
    const float y = row == Row::TOP ? 1.0f - INSET - 2.0f * size : row == Row::BOTTOM ? INSET + 2.0f * size - 1.0f : 0.0f;
    const float perPixel = size / static_cast<float>(font->cellHeight());
    const float left = -0.5f * static_cast<float>(font->textWidth(text)) * perPixel;
    drawLeftAligned(*font, text, left, y, size, vec4(colour.x, colour.y, colour.z, alpha));
    currentGLState().check();
}

void Hud::drawBoard(box2 area, const std::vector<std::pair<std::string, vec4>>& lines, float alpha) const
{
    BitmapFont* font = context_->font();
    if (!font || lines.empty() || area.height() <= 0 || area.width() <= 0)
        return;
    const float aspect = static_cast<float>(area.aspectRatio());
    RenderPass pass;
    pass.viewport(area).screenSpace(aspect).overlay();
    const float size = 1.4f * TEXT_SIZE;
    const float gap = 1.5f * size;
    const float top = 0.5f * gap * static_cast<float>(lines.size() - 1);
    // Each line over a dark outline of its own: the board stays up over
    // the round, and a darker colour (teal, violet) would sink into the
    // level's blue. One batch.
    size_t used = 0;
    const vec4 outline(0.0f, 0.0f, 0.0f, 0.85f * alpha);
    const auto offsets = outlineOffsets(BOARD_OUTLINE * size);
    for (size_t i = 0; i < lines.size(); ++i) {
        const vec2 centre(0.0f, top - gap * static_cast<float>(i));
        for (const vec2& o : offsets)
            setRun(boardRuns_, used, lines[i].first, centre + o, size, outline);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const vec4& c = lines[i].second;
        setRun(boardRuns_, used, lines[i].first, vec2(0.0f, top - gap * static_cast<float>(i)), size,
               vec4(c.x, c.y, c.z, alpha));
    }
    boardRuns_.resize(used);
    font->draw(boardRuns_);
    currentGLState().check();
}
