#pragma once

namespace eng {

// Picks the scene's render scale from how long frames take: lower while frames run over the budget,
// higher again while they run well under it, never above the player's own scale nor below the least.
// Frames are judged in windows of a few, so one slow frame (a load, a hitch) moves nothing; a change
// of scale is about the share of pixels the budget allows. With vsync a frame never shows headroom
// below the refresh, so the scale holds where it keeps the frame rate.
class DynamicResolution {
public:
    static constexpr float kLeast = 0.5f;
    static constexpr int kWindow = 20;  // frames judged together

    // `budgetMs` <= 0 switches it off: the scale is the player's.
    void Configure(float budgetMs, float playerScale);
    // The time since the previous frame; returns the scale for the next one.
    float Frame(double frameMs);
    float Scale() const { return m_Scale; }

private:
    float m_BudgetMs = 0;
    float m_Most = 1;
    float m_Scale = 1;
    double m_Sum = 0;
    int m_Count = 0;
};

}  // namespace eng
