#include "engine/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace eng {

void DynamicResolution::Configure(float budgetMs, float playerScale) {
    const float budget = std::isfinite(budgetMs) ? std::max(0.0f, budgetMs) : 0.0f;
    m_Most = std::clamp(std::isfinite(playerScale) ? playerScale : 1.0f, kLeast, 1.0f);
    // Another setting changing keeps what the frames found; a new budget starts from the player's.
    m_Scale = budget == m_BudgetMs ? std::min(m_Scale, m_Most) : m_Most;
    m_BudgetMs = budget;
    m_Sum = 0;
    m_Count = 0;
}

float DynamicResolution::Frame(double frameMs) {
    if (m_BudgetMs <= 0) return m_Scale = m_Most;
    // A frame far over any budget is a load or a pause, not the drawing's cost.
    if (!(frameMs > 0) || frameMs > 250) return m_Scale;
    m_Sum += frameMs;
    if (++m_Count < kWindow) return m_Scale;
    const double mean = m_Sum / m_Count;
    m_Sum = 0;
    m_Count = 0;
    const double budget = m_BudgetMs;
    if (mean > budget * 1.1) {
        // The drawing's cost goes with the pixels, the square of the scale; at most a quarter less.
        const float fit = m_Scale * static_cast<float>(std::sqrt(budget / mean));
        m_Scale = std::max({kLeast, fit, m_Scale - 0.25f});
    } else if (mean < budget * 0.8) {
        m_Scale = std::min(m_Most, m_Scale + 0.05f);
    }
    return m_Scale;
}

}  // namespace eng
