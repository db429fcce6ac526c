/*
 * Sets the opacity of each row that has a UiGroup once per late update, from the row's depth below
 * or above the panel's origin, and lets it take raycasts only while some of it shows.
 */
#include "leaderboard/LeaderboardRowFader.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiGroup.h"

#include <algorithm>
#include <cmath>

namespace Tavel::UI::Leaderboard {

void LeaderboardRowFader::OnLateUpdate() {
    const orbisk::Transform* panel = scrollPanel.Get();
    if (!panel) return;
    const float offset = panel->LocalPosition().y;
    for (orbisk::Transform* row : panel->Children()) {
        orbisk::UiGroup* group = row->Object().GetComponent<orbisk::UiGroup>();
        if (!group) continue;
        const float depth = std::fabs(offset + row->LocalPosition().y);
        // With halfWindow 600 and fadeDepth 90, depth 555 gives 45 / 90 = 0.5, and a row at 510 or
        // nearer is fully opaque.
        const float fade =
            fadeDepth > 0 ? (halfWindow - depth) / fadeDepth : (depth <= halfWindow ? 1.0f : 0.0f);
        group->alpha = std::clamp(fade, 0.0f, 1.0f);
        group->blocksRaycasts = group->alpha > 0;
    }
}

} // namespace Tavel::UI::Leaderboard
